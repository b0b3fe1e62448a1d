#include "vcl/Graphics.h"

#include <windows.h>

namespace vcl::graphics {

uint32_t ColorToRGB(TColor color) {
    if ((color & clSystemColor) == clSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0xFFFFFF;
}

uint32_t ColorToPixel(TColor color) {
    const uint32_t bgr = ColorToRGB(color);
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

}  // namespace vcl::graphics
