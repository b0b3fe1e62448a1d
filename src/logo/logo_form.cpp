/*
 * Fills the logo window from its layout, then ties both image fields to it by name.
 */
#include "logo/logo_form.h"

#include "vcl/layout/LayoutLoader.h"

using namespace vcl;

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* owner) : TForm(owner) {
    vcl::LayoutLoader::Load(*this, "TForm4");
    BindControl(Fondo, "Fondo");
    BindControl(Logo, "Logo");
}
