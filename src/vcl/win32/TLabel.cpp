/*
 * Keeps a drawn copy of the caption, so that painting normally only copies pixels. The setters
 * clear rendered_ when the copy no longer fits; the next Paint then has Render draw it anew with
 * GDI.
 */
#include "vcl/win32/TLabel.h"

#include <windows.h>

#include <algorithm>

#include "vcl/win32/Graphics.h"
#include "vcl/core/LayoutSchema.h"
#include "vcl/core/PixelBuffer.h"
#include "vcl/gdi/SelectedObject.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

void TLabel::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    rendered_ = false;
    Invalidate();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    // A pure move keeps the drawn text, since Paint copies it to wherever the label is.
    if (width != Width() || height != Height()) rendered_ = false;
    TControl::SetBounds(left, top, width, height);
}

bool TLabel::Render() {
    const int w = Width(), h = Height();
    // The parent supplies the font, so a label without one cannot render; the picture must have
    // its size before its DC and bits are used.
    if (w <= 0 || h <= 0 || !Parent() || !picture_.Resize(w, h)) return false;
    if (!font_) font_.Reset(graphics::MakeFont(Parent()->FontName(), Parent()->FontHeight()));
    HDC dc = picture_.Dc();
    std::fill(picture_.Bits(), picture_.Bits() + static_cast<size_t>(w) * static_cast<size_t>(h),
              graphics::ColorToPixel(color_));
    const SelectedObject font(dc, font_.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, graphics::ColorToRGB(Parent()->FontColor()));
    RECT r{0, 0, w, h};
    const UINT align = alignment_ == TAlignment::taCenter         ? DT_CENTER
                       : alignment_ == TAlignment::taRightJustify ? DT_RIGHT
                                                                  : DT_LEFT;
    const auto text = win32_text::Widen(caption_);
    DrawTextW(dc, text.c_str(), text.size(), &r, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // GDI may batch its drawing; the flush completes it before Paint reads the bits directly.
    GdiFlush();
    return true;
}

void TLabel::Paint(PixelBuffer& b) {
    const int l = Left(), t = Top(), w = Width(), h = Height();
    // A failed rendering leaves the flag false, so each later Paint tries again.
    if (!rendered_) rendered_ = Render();
    if (!rendered_) {
        b.FillRect(l, t, l + w, t + h, graphics::ColorToPixel(color_));  // no picture: the colour alone
        return;
    }
    b.Draw(l, t, picture_.Bits(), w, h, l, t, l + w, t + h, false, 0);
}

void TLabel::ApplyProperty(const PropertySetting& s) {
    if (!s.Is<LabelProperty>()) return TControl::ApplyProperty(s);
    // Cleared before the switch because all three properties change the drawn picture.
    rendered_ = false;
    switch (s.Id<LabelProperty>()) {
        case LabelProperty::Caption: caption_ = s.Text(); return;
        case LabelProperty::Color: color_ = s.Color(); return;
        case LabelProperty::Alignment: alignment_ = s.Enum<TAlignment>(); return;
    }
}

}  // namespace vcl
