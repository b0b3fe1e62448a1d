#include "vcl/win32/ControlPainter.h"

#include "vcl/gdi/GdiObject.h"
#include "vcl/win32/Graphics.h"
#include "vcl/gdi/PaintDC.h"
#include "vcl/core/PixelBuffer.h"
#include "vcl/win32/TControl.h"
#include "vcl/gdi/TopDown32.h"

namespace vcl {

void ControlPainter::Paint(HWND window, TColor background, const std::vector<TControl*>& controls) {
    // Only the rectangles that need it are composed, so that a large ring-shaped window costs
    // no more than its ring.
    GdiRegion update(CreateRectRgn(0, 0, 0, 0));
    // Copied before the PaintDC is made, because BeginPaint validates the window and the region
    // would then read as empty.
    GetUpdateRgn(window, update.Get(), FALSE);
    PaintDC dc(window);
    const DWORD size = GetRegionData(update.Get(), 0, nullptr);
    // The sizing call returns 0 on failure; the spare RGNDATA then only keeps the vector from
    // being empty.
    std::vector<char> data(size ? size : sizeof(RGNDATA));
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    if (size && GetRegionData(update.Get(), size, region)) {
        const RECT* rects = reinterpret_cast<const RECT*>(region->Buffer);
        for (DWORD i = 0; i < region->rdh.nCount; ++i) PaintRect(dc.Handle(), rects[i], background, controls);
    } else {
        // Without the region's list, the one rectangle of the paint DC is composed whole, so the
        // window is still painted.
        PaintRect(dc.Handle(), dc.PaintRect(), background, controls);
    }
}

void ControlPainter::PaintRect(HDC dc, const RECT& r, TColor background, const std::vector<TControl*>& controls) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), graphics::ColorToPixel(background));
    PixelBuffer buffer(pixels_.data(), w, h, r.left, r.top);
    for (TControl* c : controls)
        if (c->Visible() && !c->HasOwnWindow()) c->Paint(buffer);
    const BITMAPINFO info = graphics::TopDown32(w, h);
    SetDIBitsToDevice(dc, r.left, r.top, w, h, 0, 0, 0, h, pixels_.data(), &info, DIB_RGB_COLORS);
}

}  // namespace vcl
