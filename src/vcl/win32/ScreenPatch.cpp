#include "vcl/win32/ScreenPatch.h"

#include "vcl/gdi/DibSurface.h"
#include "vcl/gdi/WindowDC.h"

namespace vcl {

ScreenPatch ScreenPatch::Of(const RECT& area) {
    ScreenPatch patch;
    patch.area_ = area;
    patch.pixels_ = Read(area);
    return patch;
}

bool ScreenPatch::StillShown() const { return !pixels_.empty() && Read(area_) == pixels_; }

std::vector<uint32_t> ScreenPatch::Read(const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return {};
    DibSurface surface;
    if (!surface.Resize(width, height)) return {};
    const WindowDC screen = WindowDC::OfWindow(nullptr);
    if (!screen.Handle() || !BitBlt(surface.Dc(), 0, 0, width, height, screen.Handle(), area.left, area.top, SRCCOPY))
        return {};
    GdiFlush();
    return std::vector<uint32_t>(surface.Bits(), surface.Bits() + size_t(width) * size_t(height));
}

}  // namespace vcl
