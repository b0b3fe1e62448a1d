#include "vcl/win32/ScreenPatch.h"

#include <algorithm>

#include "vcl/gdi/DibSurface.h"
#include "vcl/gdi/WindowDC.h"

namespace vcl {

ScreenPatch ScreenPatch::Of(const RECT& area) {
    ScreenPatch patch;
    patch.area_ = area;
    patch.pixels_ = Read(area);
    return patch;
}

// Two failed reads would compare equal, so an empty patch is ruled out first.
bool ScreenPatch::StillShown() const { return !pixels_.empty() && Read(area_) == pixels_; }

namespace {

// The colour alone: a copy of the screen leaves the fourth byte to whatever drew the pixel.
bool SameColour(uint32_t a, uint32_t b) { return ((a ^ b) & 0x00FFFFFFu) == 0; }

}  // namespace

bool ScreenPatch::ShownIn(const uint32_t* picture, int width, int height, int left, int top) const {
    if (pixels_.empty() || !picture) return false;
    const int patchLeft = int(area_.left), patchTop = int(area_.top);
    const int patchWidth = int(area_.right) - patchLeft;
    // The part of the patch inside the picture, in the picture's coordinates.
    const int x0 = std::max(patchLeft - left, 0), x1 = std::min(int(area_.right) - left, width);
    const int y0 = std::max(patchTop - top, 0), y1 = std::min(int(area_.bottom) - top, height);
    if (x0 >= x1 || y0 >= y1) return false;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = picture + size_t(height - 1 - y) * size_t(width);
        const uint32_t* patchRow = pixels_.data() + size_t(y + top - patchTop) * size_t(patchWidth);
        if (!std::equal(row + x0, row + x1, patchRow + (x0 + left - patchLeft), SameColour)) return false;
    }
    return true;
}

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
