/*
 * Copies a block of screen pixels around a point and paints it enlarged. Look sets the point and
 * the marked rectangle and takes the first copy; Relook repeats the copy and asks for a repaint
 * only when something differs. Paint never reads the screen: it works from the kept block, which
 * must match the current spans.
 */
#include "vcl/win32/TMagnifier.h"

#include <windows.h>

#include <algorithm>

#include "vcl/core/LayoutSchema.h"
#include "vcl/core/PixelBuffer.h"
#include "vcl/gdi/WindowDC.h"

namespace vcl {

namespace {

constexpr uint32_t kBorder = 0x000000;

// The span for an inside of `inside` pixels: whole squares only, an odd number, at least one.
int Span(int inside, int zoom) {
    // An even count drops by one to leave a middle square: 98 pixels at zoom 8 hold 12 squares, so
    // 11 are used. The zoom divides here and must not be zero.
    const int n = std::max(inside / zoom, 1);
    return n % 2 ? n : n - 1 > 0 ? n - 1 : 1;
}

// A line's colour over a pixel: black on light pixels, white on dark ones.
uint32_t Contrast(uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The weights add up to 1000, so the threshold is a brightness of 128: pure green (149685)
    // gets black lines, pure red (76245) white ones.
    return r * 299 + g * 587 + b * 114 >= 128000 ? 0x000000 : 0xFFFFFF;
}

}  // namespace

int TMagnifier::SpanX() const { return Span(Width() - 2, zoom_); }
int TMagnifier::SpanY() const { return Span(Height() - 2, zoom_); }

void TMagnifier::Look(Point at, const Rect& marked, unsigned onEdges) {
    at_ = at;
    marked_ = marked;
    onEdges_ = onEdges;
    looked_ = Copy();
    Invalidate();
}

bool TMagnifier::Relook() {
    if (!looked_) return false;
    const size_t count = static_cast<size_t>(block_.Width()) * static_cast<size_t>(block_.Height());
    // Saved first, because Copy overwrites the block in place.
    shown_.assign(block_.Bits(), block_.Bits() + count);
    looked_ = Copy();
    // The count is compared before the pixels so that std::equal stays within the new block. A
    // failed copy counts as a change: the repaint then shows black alone, and Relook does nothing
    // until Look succeeds.
    if (looked_ && block_.Width() * block_.Height() == static_cast<int>(count) &&
        std::equal(shown_.begin(), shown_.end(), block_.Bits()))
        return false;
    Invalidate();
    return true;
}

bool TMagnifier::Copy() {
    const int n = SpanX(), m = SpanY();
    if (!block_.Resize(n, m)) return false;
    std::fill(block_.Bits(), block_.Bits() + static_cast<size_t>(n) * static_cast<size_t>(m), 0u);
    // Only the part on the (virtual) screen is copied: the rest stays black.
    const int vl = GetSystemMetrics(SM_XVIRTUALSCREEN), vt = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int vr = vl + GetSystemMetrics(SM_CXVIRTUALSCREEN), vb = vt + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // With n = 11 and the point at x = 100, the block covers columns 95 to 105, five on each side.
    const int left = at_.x - n / 2, top = at_.y - m / 2;
    const int cl = std::max(left, vl), ct = std::max(top, vt);
    const int cr = std::min(left + n, vr), cb = std::min(top + m, vb);
    // The destination shifts by what was cut off: for a screen starting at 0, a point at x = 2
    // with n = 11 gives left = -3, so 8 columns land at block column 3.
    if (cl < cr && ct < cb) {
        const WindowDC screen = WindowDC::OfClient(nullptr);
        if (!screen.Handle()) return false;
        BitBlt(block_.Dc(), cl - left, ct - top, cr - cl, cb - ct, screen.Handle(), cl, ct, SRCCOPY);
        GdiFlush();
    }
    return true;
}

void TMagnifier::Paint(PixelBuffer& b) {
    const int l = Left(), t = Top(), w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    b.FillRect(l, t, l + w, t + h, kBorder);
    // A resize or new zoom since the last copy can change the spans; indexing the old block by
    // them would read wrong pixels, so the control stays black until the next copy.
    if (!looked_ || block_.Width() != SpanX() || block_.Height() != SpanY()) return;
    // Pixels left over by whole squares widen the black border: 98 inside less 11 * 8 leaves 10,
    // five on each side.
    const int n = SpanX(), m = SpanY(), z = zoom_;
    // The squares, centred inside the border.
    const int ox = l + 1 + (w - 2 - n * z) / 2, oy = t + 1 + (h - 2 - m * z) / 2;
    const uint32_t* px = block_.Bits();
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i)
            b.FillRect(ox + i * z, oy + j * z, ox + (i + 1) * z, oy + (j + 1) * z, px[j * n + i] & 0xFFFFFF);
    auto at = [&](int i, int j) { return px[j * n + i] & 0xFFFFFF; };
    // The point's pixel: its square outlined.
    const int ci = n / 2, cj = m / 2;
    const uint32_t c = Contrast(at(ci, cj));
    const int sx = ox + ci * z, sy = oy + cj * z;
    b.HLine(sx, sx + z, sy, c);
    b.HLine(sx, sx + z, sy + z - 1, c);
    b.VLine(sx, sy, sy + z, c);
    b.VLine(sx + z - 1, sy, sy + z, c);
    // The marked rectangle's edges, on the squares just inside it, where they are in view.
    const int64_t left = at_.x - n / 2, top = at_.y - m / 2;  // the block's first screen pixel
    if (marked_.Empty()) return;
    // Clipped to the block for the loops; 64-bit arithmetic keeps far-off rectangle coordinates
    // from overflowing the subtraction.
    const int64_t i0 = std::max<int64_t>(marked_.left - left, 0), i1 = std::min<int64_t>(marked_.right - left, n);
    const int64_t j0 = std::max<int64_t>(marked_.top - top, 0), j1 = std::min<int64_t>(marked_.bottom - top, m);
    if (i0 >= i1 || j0 >= j1) return;
    // Left unclipped, so an edge out of view falls outside the block and is skipped below, not
    // drawn at the rim. Right and bottom are exclusive: a block starting at 95 and a rectangle
    // from 98 to 103 give columns 3 and 7.
    const int64_t firstCol = marked_.left - left, lastCol = marked_.right - 1 - left;
    const int64_t firstRow = marked_.top - top, lastRow = marked_.bottom - 1 - top;
    // A side on an edge is two pixels wide, in kEdgeColour; the others one, in contrast.
    const auto colour = [this](unsigned side, uint32_t under) {
        return onEdges_ & side ? kEdgeColour : Contrast(under);
    };
    const auto width = [this](unsigned side) { return onEdges_ & side ? 2 : 1; };
    for (int j = int(j0); j < int(j1); ++j) {
        const int y0 = oy + j * z;
        for (int k = 0; k < width(kLeft) && firstCol >= 0 && firstCol < n; ++k)
            b.VLine(ox + int(firstCol) * z + k, y0, y0 + z, colour(kLeft, at(int(firstCol), j)));
        // Counts inward from the square's right side, keeping a second line inside the rectangle.
        for (int k = 0; k < width(kRight) && lastCol >= 0 && lastCol < n; ++k)
            b.VLine(ox + int(lastCol) * z + z - 1 - k, y0, y0 + z, colour(kRight, at(int(lastCol), j)));
    }
    // Drawn after the sides, so the top and bottom colours win where lines cross in a corner
    // square.
    for (int i = int(i0); i < int(i1); ++i) {
        const int x0 = ox + i * z;
        for (int k = 0; k < width(kTop) && firstRow >= 0 && firstRow < m; ++k)
            b.HLine(x0, x0 + z, oy + int(firstRow) * z + k, colour(kTop, at(i, int(firstRow))));
        for (int k = 0; k < width(kBottom) && lastRow >= 0 && lastRow < m; ++k)
            b.HLine(x0, x0 + z, oy + int(lastRow) * z + z - 1 - k, colour(kBottom, at(i, int(lastRow))));
    }
}

void TMagnifier::ApplyProperty(const PropertySetting& s) {
    if (!s.Is<MagnifierProperty>()) return TControl::ApplyProperty(s);
    switch (s.Id<MagnifierProperty>()) {
        case MagnifierProperty::Zoom: zoom_ = s.Int(); return;
    }
}

}  // namespace vcl
