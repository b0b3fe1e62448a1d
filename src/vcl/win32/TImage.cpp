/*
 * Draws one picture into the form's pixel buffer; a change reported by the picture marks the
 * control for repainting through a callback set in the constructor.
 */
#include "vcl/win32/TImage.h"

#include "vcl/core/LayoutSchema.h"
#include "vcl/core/PixelBuffer.h"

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
    // The control's bounds go along as the limits, while the picture keeps its own width and
    // height.
    buffer.Draw(Left(), Top(), picture_.Pixels(), picture_.Width(), picture_.Height(), Left(), Top(), Left() + Width(),
                Top() + Height(), transparent_, picture_.BottomLeft());
}

void TImage::ApplyProperty(const PropertySetting& s) {
    if (!s.Is<ImageProperty>()) return TControl::ApplyProperty(s);
    switch (s.Id<ImageProperty>()) {
        case ImageProperty::Picture: picture_.LoadFromResource(s.Text()); return;
        // Sets the field alone, without the repaint SetTransparent makes.
        case ImageProperty::Transparent: transparent_ = s.Bool(); return;
    }
}

}  // namespace vcl
