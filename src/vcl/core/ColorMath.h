#pragma once

// The arithmetic of colours between the class library's TColor, Win32's 0x00BBGGRR and the
// 0x00RRGGBB pixels of PixelBuffer; platform-free, the system's colours are asked for through
// a function.

#include <cstdint>

#include "vcl/core/Types.h"

namespace vcl::color_math {

// The 0x00BBGGRR value of a system colour's index (COLOR_BTNFACE and so on).
using SystemColorFn = uint32_t (*)(int index);

constexpr bool IsSystemColor(TColor color) { return (color & clSystemColor) == clSystemColor; }
// The colour as 0x00BBGGRR, a system colour resolved through `systemColor`.
uint32_t ToRGB(TColor color, SystemColorFn systemColor);
// 0x00BBGGRR as a buffer pixel, 0x00RRGGBB, and back (the same swap).
constexpr uint32_t RGBToPixel(uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }
constexpr uint32_t PixelToRGB(uint32_t pixel) { return RGBToPixel(pixel); }
// The colour as a buffer pixel.
uint32_t ToPixel(TColor color, SystemColorFn systemColor);

}  // namespace vcl::color_math
