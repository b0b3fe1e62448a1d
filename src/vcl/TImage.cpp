/*
 * Draws a picture as a control: a change of the picture invalidates the control, and Paint then
 * draws the pixels at its top left corner, passing its bounds along.
 */
#include "vcl/TImage.h"

#include "vcl/LayoutValues.h"
#include "vcl/PixelBuffer.h"

namespace vcl {

TImage::TImage(TComponent* owner) : TControl(owner) {
    picture_.OnChange = [this] { Invalidate(); };
}

void TImage::SetTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    Repaint();
}

void TImage::Paint(PixelBuffer& buffer) {
    if (picture_.Empty()) return;
    buffer.Draw(Left(), Top(), picture_.Pixels(), picture_.Width(), picture_.Height(), Left(), Top(),
                Left() + Width(), Top() + Height(), transparent_, picture_.BottomLeft());
}

// Sets transparent_ directly, without the Repaint that SetTransparent does; names not handled here
// go to TControl.
bool TImage::ApplyProperty(const LayoutProperty& p) {
    if (p.name == "Picture") picture_.LoadFromResource(layout_values::Text(p));
    else if (p.name == "Transparent") transparent_ = layout_values::Bool(p);
    else return TControl::ApplyProperty(p);
    return true;
}

}  // namespace vcl
