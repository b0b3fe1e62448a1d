#pragma once

#include "vcl/TControl.h"

namespace vcl {

// A bevel: light and dark lines along its edges that make a box or a frame look raised or lowered.
class TBevel : public TControl {
public:
    explicit TBevel(TComponent* owner) : TControl(owner) {}

    void Paint(PixelBuffer& buffer) override;
    bool ApplyProperty(const LayoutProperty& property) override;

private:
    TBevelShape shape_ = TBevelShape::bsBox;
    TBevelStyle style_ = TBevelStyle::bsLowered;
};

}  // namespace vcl
