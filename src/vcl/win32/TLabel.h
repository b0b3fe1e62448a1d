#pragma once

#include <string>

#include "vcl/gdi/DibSurface.h"
#include "vcl/gdi/GdiObject.h"
#include "vcl/win32/TControl.h"

namespace vcl {

// A line of text without a window of its own: its caption on its colour, in the form's font and
// font colour, aligned left, right or centred and centred top to bottom. The text is drawn once
// for each new caption or size and kept, so that repainting it costs one copy.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner) : TControl(owner) {}

    const std::string& Caption() const { return caption_; }
    // Shows the caption (Windows-1252); the same caption again repaints nothing.
    void SetCaption(const std::string& caption);
    TColor Color() const { return color_; }
    TAlignment Alignment() const { return alignment_; }

    void SetBounds(int left, int top, int width, int height) override;
    void Paint(PixelBuffer& buffer) override;
    void ApplyProperty(const PropertySetting& setting) override;

private:
    // Draws the caption by GDI into the label's own picture; false when it cannot.
    bool Render();

    std::string caption_;
    TColor color_ = clBtnFace;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool rendered_ = false;  // the picture shows the caption at the label's size
    DibSurface picture_;
    GdiFont font_;
};

}  // namespace vcl
