#pragma once

#include <string>

#include "vcl/win32/TControl.h"

namespace vcl {

// A button without a window of its own: drawn raised, drawn sunk while the left button holds it
// down with the cursor over it, and clicked by a left-button release over it. Its caption is
// drawn centred in the form's font and font colour.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner) : TControl(owner) {}

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Flat() const { return flat_; }

    void Paint(PixelBuffer& buffer) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void ApplyProperty(const PropertySetting& setting) override;

private:
    void SetDown(bool down);
    void PaintCaption(PixelBuffer& buffer);

    std::string caption_;
    bool held_ = false;  // the left button went down on this button and is still down
    bool down_ = false;  // drawn sunk
    bool flat_ = false;
};

}  // namespace vcl
