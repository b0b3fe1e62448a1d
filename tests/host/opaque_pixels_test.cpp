// The fourth byte of captured 32-bit pixels made opaque: whatever the screen left there becomes
// 0xFF, the colour bytes stay, and nothing past the pixels given is touched.

#include <gtest/gtest.h>

#include <vector>

#include "vcl/core/OpaquePixels.h"

TEST(OpaquePixels, TheFourthByteBecomesOpaqueAndTheColourStays) {
    struct Row {
        uint32_t before, after;
    } rows[] = {
        {0x00123456u, 0xFF123456u},                              // the desktop's pixels: 0 there
        {0xFF123456u, 0xFF123456u},                              // a window's pixels that already say opaque
        {0x7F000000u, 0xFF000000u},                              // black, half see-through
        {0x01FFFFFFu, 0xFFFFFFFFu}, {0x00000000u, 0xFF000000u},  // off the screens: black
    };
    std::vector<uint32_t> pixels;
    for (const Row& r : rows) pixels.push_back(r.before);
    pixels.push_back(0x00ABCDEFu);  // beyond the count: left alone
    vcl::MakeOpaque(pixels.data(), pixels.size() - 1);
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(pixels[i], rows[i].after) << i;
    EXPECT_EQ(pixels.back(), 0x00ABCDEFu);
}

TEST(OpaquePixels, NoPixelsNothingTouched) {
    uint32_t pixel = 0x00ABCDEFu;
    vcl::MakeOpaque(&pixel, 0);
    EXPECT_EQ(pixel, 0x00ABCDEFu);
}
