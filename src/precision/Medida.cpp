#include "precision/Medida.h"

#include "vcl/win32/Win32Text.h"
#include "vcl/layout/LayoutLoader.h"

using namespace vcl;

TForm5* Form5 = nullptr;

TForm5::TForm5(TComponent* owner) : TForm(owner) {
    ActivateOnShow = false;  // beside the cursor of a drag the selector holds: never the focus
    TakesMouse = false;
    vcl::LayoutLoader::Load(*this, "TForm5");
    BindControl(Label1, "Label1");
    BindControl(Bevel1, "Bevel1");
}

void TForm5::ShowText(const std::string& text, Point topLeft) {
    if (text != Label1->Caption()) {
        Label1->SetCaption(text);
        // The window's title is the text too, for tools that read windows rather than pixels.
        SetWindowTextW(Handle(), win32_text::Widen(text).c_str());
    }
    SetBounds(topLeft.x, topLeft.y, Width(), Height());
    Show();
}
