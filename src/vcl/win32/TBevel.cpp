#include "vcl/win32/TBevel.h"

#include "vcl/win32/Graphics.h"
#include "vcl/core/LayoutSchema.h"
#include "vcl/core/PixelBuffer.h"

namespace vcl {

namespace {

// One rectangle of lines: `topLeft` along the top and left edges, `bottomRight` along the others.
void Frame(PixelBuffer& b, int l, int t, int r, int bt, uint32_t topLeft, uint32_t bottomRight) {
    if (r <= l || bt <= t) return;
    b.HLine(l, r, t, topLeft);
    b.VLine(l, t, bt, topLeft);
    b.HLine(l, r, bt - 1, bottomRight);
    b.VLine(r - 1, t, bt, bottomRight);
}

}  // namespace

void TBevel::Paint(PixelBuffer& b) {
    const uint32_t light = graphics::ColorToPixel(clBtnHighlight);
    const uint32_t dark = graphics::ColorToPixel(clBtnShadow);
    const bool raised = style_ == TBevelStyle::bsRaised;
    const int l = Left(), t = Top(), r = Left() + Width(), bt = Top() + Height();
    if (shape_ == TBevelShape::bsFrame) {
        // A ridge (raised) or a groove (lowered): two nested rectangles of opposite shading.
        Frame(b, l, t, r, bt, raised ? light : dark, raised ? dark : light);
        Frame(b, l + 1, t + 1, r - 1, bt - 1, raised ? dark : light, raised ? light : dark);
    } else {
        Frame(b, l, t, r, bt, raised ? light : dark, raised ? dark : light);
    }
}

void TBevel::ApplyProperty(const PropertySetting& s) {
    if (!s.Is<BevelProperty>()) return TControl::ApplyProperty(s);
    switch (s.Id<BevelProperty>()) {
        case BevelProperty::Shape: shape_ = s.Enum<TBevelShape>(); return;
        case BevelProperty::Style: style_ = s.Enum<TBevelStyle>(); return;
    }
}

}  // namespace vcl
