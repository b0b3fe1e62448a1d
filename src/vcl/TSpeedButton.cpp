/*
 * Draws a button and makes it follow the mouse. A left press sets both held_ and down_, moves
 * while held change only down_, and the release clears both. Each mouse handler updates this state
 * first and then passes the event on to TControl.
 */
#include "vcl/TSpeedButton.h"

#include "vcl/Graphics.h"
#include "vcl/LayoutValues.h"
#include "vcl/PixelBuffer.h"

namespace vcl {

void TSpeedButton::Paint(PixelBuffer& b) {
    using graphics::ColorToPixel;
    const int l = Left(), t = Top(), r = Left() + Width(), bt = Top() + Height();
    b.FillRect(l, t, r, bt, ColorToPixel(clBtnFace));
    // A flat button shows edges only while it is sunk.
    if (flat_ && !down_) return;
    const uint32_t light = ColorToPixel(clBtnHighlight);
    const uint32_t dark = ColorToPixel(cl3DDkShadow);
    const uint32_t shadow = ColorToPixel(clBtnShadow);
    const uint32_t topLeft = down_ ? dark : light;
    const uint32_t bottomRight = down_ ? light : dark;
    b.HLine(l, r, t, topLeft);
    b.VLine(l, t, bt, topLeft);
    b.HLine(l, r, bt - 1, bottomRight);
    // Right and bottom are exclusive: with Left 10 and Width 20, r is 30 and the last column is
    // 29.
    b.VLine(r - 1, t, bt, bottomRight);
    if (Width() > 4 && Height() > 4) {  // the inner shadow line of a raised button
        if (!down_) {
            b.HLine(l + 1, r - 1, bt - 2, shadow);
            b.VLine(r - 2, t + 1, bt - 1, shadow);
        } else {
            b.HLine(l + 1, r - 1, t + 1, shadow);
            b.VLine(l + 1, t + 1, bt - 1, shadow);
        }
    }
}

void TSpeedButton::SetDown(bool down) {
    // Keeps a drag from repainting at every mouse move; only crossing the edge changes the state.
    if (down == down_) return;
    down_ = down;
    Repaint();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        held_ = true;
        SetDown(true);
    }
    TControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    // The point is relative to the button: at Width 20, x from 0 to 19 is inside. Leaving raises
    // the button, and coming back sinks it again because held_ stays set.
    if (held_) SetDown(x >= 0 && y >= 0 && x < Width() && y < Height());
    TControl::MouseMove(shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        held_ = false;
        SetDown(false);
    }
    TControl::MouseUp(button, shift, x, y);
}

bool TSpeedButton::ApplyProperty(const LayoutProperty& p) {
    if (p.name == "Flat") flat_ = layout_values::Bool(p);
    else return TControl::ApplyProperty(p);
    return true;
}

}  // namespace vcl
