/*
 * Hands ColorMath a plain function over GetSysColor, so that its conversions can look up the
 * system's colours.
 */
#include "vcl/Graphics.h"

#include <windows.h>

#include "vcl/ColorMath.h"

namespace vcl::graphics {

namespace {
uint32_t SystemColor(int index) { return GetSysColor(index); }
}  // namespace

uint32_t ColorToRGB(TColor color) { return color_math::ToRGB(color, SystemColor); }

uint32_t ColorToPixel(TColor color) { return color_math::ToPixel(color, SystemColor); }

}  // namespace vcl::graphics
