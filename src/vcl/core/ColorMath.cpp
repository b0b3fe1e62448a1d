/*
 * Resolves colours to 0x00BBGGRR first, then swaps red and blue for pixels.
 */
#include "vcl/core/ColorMath.h"

namespace vcl::color_math {

uint32_t ToRGB(TColor color, SystemColorFn systemColor) {
    // The low byte is the index; the result's top byte is cleared.
    if (IsSystemColor(color)) return systemColor(static_cast<int>(color & 0xFF)) & 0xFFFFFF;
    return color & 0xFFFFFF;
}

uint32_t ToPixel(TColor color, SystemColorFn systemColor) { return RGBToPixel(ToRGB(color, systemColor)); }

}  // namespace vcl::color_math
