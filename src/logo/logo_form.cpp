/*
 * Builds the logo form from its layout and ties its two images to their fields.
 */
#include "logo/logo_form.h"

using namespace vcl;

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* owner) : TForm(owner) {
    LoadLayout("TForm4");
    BindControl(Fondo, "Fondo");
    BindControl(Logo, "Logo");
}
