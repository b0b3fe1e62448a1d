#pragma once

// The fourth byte of 32-bit pixels copied from a screen of 24-bit colour. The screen stores each
// pixel in 32 bits and leaves that byte to whatever drew the pixel (0 over most desktops, 0xFF
// inside many programs' windows), and programs that read a 32-bit BMP's fourth byte as alpha
// show the pixels with 0 there as see-through. With 0xFF there every pixel reads as opaque,
// whether a reader takes the byte as alpha or ignores it. Platform-free.

#include <cstddef>
#include <cstdint>

namespace vcl {

// Sets the fourth byte (bits 24 to 31) of `count` pixels to 0xFF, leaving their colour alone.
void MakeOpaque(uint32_t* pixels, size_t count);

}  // namespace vcl
