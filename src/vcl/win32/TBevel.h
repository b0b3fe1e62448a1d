#pragma once

#include "vcl/win32/TControl.h"

namespace vcl {

// A bevel: light and dark lines along its edges that make a box or a frame look raised or lowered.
class TBevel : public TControl {
public:
    explicit TBevel(TComponent* owner) : TControl(owner) {}

    TBevelShape Shape() const { return shape_; }
    TBevelStyle Style() const { return style_; }

    void Paint(PixelBuffer& buffer) override;
    void ApplyProperty(const PropertySetting& setting) override;

private:
    TBevelShape shape_ = TBevelShape::bsBox;
    TBevelStyle style_ = TBevelStyle::bsLowered;
};

}  // namespace vcl
