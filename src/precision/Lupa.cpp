#include "precision/Lupa.h"

#include "vcl/layout/LayoutLoader.h"

using namespace vcl;

TForm6* Form6 = nullptr;

TForm6::TForm6(TComponent* owner) : TForm(owner) {
    ActivateOnShow = false;  // beside the cursor of a drag the selector holds: never the focus
    TakesMouse = false;
    vcl::LayoutLoader::Load(*this, "TForm6");
    BindControl(Magnifier1, "Magnifier1");
}

void TForm6::ShowAround(Point cursor, const Rect& capture, Point topLeft, unsigned onEdges) {
    // The pixels are copied where the window is not: placed first, then copied, then painted.
    SetBounds(topLeft.x, topLeft.y, Width(), Height());
    Show();
    Magnifier1->Look(cursor, capture, onEdges);
    Update();
}

void TForm6::Refresh() {
    if (Visible() && Magnifier1->Relook()) Update();
}
