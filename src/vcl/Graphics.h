#pragma once

// Colour conversions between the class library's TColor, Win32's COLORREF and buffer pixels,
// system colours as the system shows them (the arithmetic is ColorMath's).

#include <cstdint>

#include "vcl/Types.h"

namespace vcl::graphics {

// The colour as Win32's 0x00BBGGRR, system colours resolved.
uint32_t ColorToRGB(TColor color);
// The colour as a buffer pixel, 0x00RRGGBB.
uint32_t ColorToPixel(TColor color);

}  // namespace vcl::graphics
