#pragma once

#include "vcl/TControl.h"

namespace vcl {

// A button without a window of its own: drawn raised, drawn sunk while the left button holds it
// down with the cursor over it, and clicked by a left-button release over it.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner) : TControl(owner) {}

    void Paint(PixelBuffer& buffer) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool ApplyProperty(const LayoutProperty& property) override;

private:
    void SetDown(bool down);

    bool held_ = false;  // the left button went down on this button and is still down
    bool down_ = false;  // drawn sunk
    bool flat_ = false;
};

}  // namespace vcl
