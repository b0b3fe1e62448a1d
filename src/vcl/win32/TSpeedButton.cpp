/*
 * Draws a windowless push button into the form's pixel buffer and turns left-button events into
 * its raised or sunk look. Painting lays down the face, then the caption, then the edges. The
 * mouse handlers keep two flags, one for a press that began here and one for the sunk look, and
 * repaint when the look changes. They then pass the event on to TControl.
 */
#include "vcl/win32/TSpeedButton.h"

#include <windows.h>

#include <algorithm>

#include "vcl/gdi/GdiObject.h"
#include "vcl/win32/Graphics.h"
#include "vcl/core/LayoutSchema.h"
#include "vcl/gdi/MemoryDC.h"
#include "vcl/core/PixelBuffer.h"
#include "vcl/gdi/SelectedObject.h"
#include "vcl/win32/Win32Text.h"
#include "vcl/gdi/TopDown32.h"

namespace vcl {

void TSpeedButton::Paint(PixelBuffer& b) {
    using graphics::ColorToPixel;
    // r and bt lie one past the button: at Left 10 and Width 20, r is 30 and the last column is r
    // - 1 = 29.
    const int l = Left(), t = Top(), r = Left() + Width(), bt = Top() + Height();
    b.FillRect(l, t, r, bt, ColorToPixel(clBtnFace));
    PaintCaption(b);
    // A flat button gets its edges only while pressed; the face and caption are already drawn by
    // now.
    if (flat_ && !down_) return;
    const uint32_t light = ColorToPixel(clBtnHighlight);
    const uint32_t dark = ColorToPixel(cl3DDkShadow);
    const uint32_t shadow = ColorToPixel(clBtnShadow);
    const uint32_t topLeft = down_ ? dark : light;
    const uint32_t bottomRight = down_ ? light : dark;
    b.HLine(l, r, t, topLeft);
    b.VLine(l, t, bt, topLeft);
    // Drawn after the top and left edges, so the two shared corners take the bottomRight colour.
    b.HLine(l, r, bt - 1, bottomRight);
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

void TSpeedButton::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    // Reached only for a new text, so setting the same caption again costs no redraw.
    Invalidate();
}

// The caption is drawn by GDI into a bitmap of the button's size filled with the face colour;
// the pixels the text changed are then copied into the form's buffer.
void TSpeedButton::PaintCaption(PixelBuffer& b) {
    const int w = Width(), h = Height();
    // The font comes from the parent, so a button without one draws no caption.
    if (caption_.empty() || w <= 0 || h <= 0 || !Parent()) return;
    const uint32_t face = graphics::ColorToPixel(clBtnFace);
    const BITMAPINFO info = graphics::TopDown32(w, h);
    void* bits = nullptr;
    const MemoryDC dc;
    const GdiBitmap bitmap(CreateDIBSection(dc.Handle(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const GdiFont font(graphics::MakeFont(Parent()->FontName(), Parent()->FontHeight()));
    if (!dc.Handle() || !bitmap || !bits || !font) return;
    auto* pixels = static_cast<uint32_t*>(bits);
    // 32-bit rows need no padding, so the bitmap is exactly w * h values.
    std::fill(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h), face);
    {
        const SelectedObject selectedBitmap(dc.Handle(), bitmap.Get());
        const SelectedObject selectedFont(dc.Handle(), font.Get());
        SetBkMode(dc.Handle(), TRANSPARENT);
        SetTextColor(dc.Handle(), graphics::ColorToRGB(Parent()->FontColor()));
        RECT r{0, 0, w, h};
        if (down_) OffsetRect(&r, 1, 1);  // a pressed button's caption sinks with it
        const auto text = win32_text::Widen(caption_);
        DrawTextW(dc.Handle(), text.c_str(), text.size(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // GDI may batch the text drawing; the flush completes it before the pixels are read
        // directly.
        GdiFlush();
    }
    b.Draw(Left(), Top(), pixels, w, h, Left(), Top(), Left() + w, Top() + h, true, face);
}

void TSpeedButton::SetDown(bool down) {
    // MouseMove calls this on each move of a held button, so an unchanged state must not repaint.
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
    // Dragging off a held button raises it and dragging back sinks it; at Width 20, x = 19 is
    // inside and x = 20 outside.
    if (held_) SetDown(x >= 0 && y >= 0 && x < Width() && y < Height());
    TControl::MouseMove(shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        // Cleared before the base class sees the release, so code it runs finds the button up.
        held_ = false;
        SetDown(false);
    }
    TControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::ApplyProperty(const PropertySetting& s) {
    if (!s.Is<SpeedButtonProperty>()) return TControl::ApplyProperty(s);
    switch (s.Id<SpeedButtonProperty>()) {
        case SpeedButtonProperty::Caption: caption_ = s.Text(); return;
        case SpeedButtonProperty::Flat: flat_ = s.Bool(); return;
    }
}

}  // namespace vcl
