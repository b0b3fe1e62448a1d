#pragma once

// Colour conversions between the class library's TColor, Win32's COLORREF and buffer pixels,
// system colours as the system shows them (the arithmetic is ColorMath's), and the font the class library draws with.

#include <windows.h>

#include <cstdint>
#include <string>

#include "vcl/core/Types.h"

namespace vcl::graphics {

// The colour as Win32's 0x00BBGGRR, system colours resolved.
uint32_t ColorToRGB(TColor color);
// The colour as a buffer pixel, 0x00RRGGBB.
uint32_t ColorToPixel(TColor color);

// A new font of that face and height (negative: the character height in pixels), owned by the
// caller; null when the system cannot make one.
HFONT MakeFont(const std::string& name, int height);

}  // namespace vcl::graphics
