// The pixel buffer forms paint into: fills and picture copies clipped to the buffer, wherever its
// origin lies on the form; and the colour arithmetic between TColor, COLORREF and pixels.
#include "vcl/core/ColorMath.h"
#include "vcl/core/PixelBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// A 4 x 3 buffer at a form position, drawn as rows of characters: '.' for 0, 'x' for 0xAA,
// digits for the pixel values 1 to 9.
struct Buffer {
    // The view is built on this vector's data and the tests read its writes back from here, so the
    // vector must be declared first: members are initialised in declaration order.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(12, 0);
    PixelBuffer view;
    Buffer(int originX, int originY) : view(pixels.data(), 4, 3, originX, originY) {}
    // Reads the vector directly instead of going through the view, so a fill or draw is checked
    // without relying on At.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows(3, std::string(4, '?'));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // Rows lie one after another with the top row first, four pixels to a row: column
                // 1 of row 2 is index 9.
                const uint32_t p = pixels[y * 4 + x];
                // Any other value prints as '?', which no expected grid contains, so a stray pixel
                // fails the comparison.
                rows[y][x] = p == 0 ? '.' : p == 0xAA ? 'x' : p < 10 ? static_cast<char>('0' + p) : '?';
            }
        return rows;
    }
};

using Grid = std::vector<std::string>;

// Right and bottom are exclusive, and positions are on the form. With the origin at (10, 20), the
// rectangle 11, 21, 13, 22 covers columns 1 and 2 of row 1 only. A rectangle whose sides meet or
// are swapped paints nothing.
TEST(PixelBuffer, FillRectClipsToTheBuffer) {
    struct Row {
        const char* what;
        int originX, originY;
        int left, top, right, bottom;
        Grid expected;
    };
    // For the negative origin, -2 less -3 gives column 1 and 0 less -3 gives the exclusive end 3,
    // so two pixels of row 0 are painted. The rows that lie wholly outside start or end exactly on
    // the buffer's edge, where an off-by-one would show.
    const Row rows[] = {
        {"inside", 10, 20, 11, 21, 13, 22, {"....", ".xx.", "...."}},
        {"over the top-left corner", 10, 20, 8, 18, 11, 22, {"x...", "x...", "...."}},
        {"over the bottom-right corner", 10, 20, 12, 21, 99, 99, {"....", "..xx", "..xx"}},
        {"covering it all", 10, 20, -100, -100, 100, 100, {"xxxx", "xxxx", "xxxx"}},
        {"wholly right of it", 10, 20, 14, 20, 16, 23, {"....", "....", "...."}},
        {"wholly above it", 10, 20, 10, 10, 14, 20, {"....", "....", "...."}},
        {"zero width", 10, 20, 11, 20, 11, 23, {"....", "....", "...."}},
        {"zero height", 10, 20, 10, 22, 14, 22, {"....", "....", "...."}},
        {"right before left", 10, 20, 13, 20, 11, 23, {"....", "....", "...."}},
        {"bottom above top", 10, 20, 10, 22, 14, 21, {"....", "....", "...."}},
        {"negative origin", -3, -2, -2, -2, 0, -1, {".xx.", "....", "...."}},
        {"negative origin, clipped", -3, -2, -9, -9, -2, 0, {"x...", "x...", "...."}},
        {"a horizontal line", 0, 0, 1, 2, 3, 3, {"....", "....", ".xx."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Buffer b(row.originX, row.originY);
        b.view.FillRect(row.left, row.top, row.right, row.bottom, 0xAA);
        EXPECT_EQ(b.Rows(), row.expected);
    }
}

TEST(PixelBuffer, DrawClipsToTheBufferAndTheClipAndSkipsTheKey) {
    // Each value is different and below 10, so a printed grid tells which picture pixel landed
    // where. The rows are 1 2 3 and 4 5 6.
    const uint32_t picture[] = {1, 2, 3, 4, 5, 6};  // 3 x 2
    struct Row {
        const char* what;
        int originX, originY;
        int x, y, w, h;
        int clipLeft, clipTop, clipRight, clipBottom;
        bool useKey;
        Grid expected;
    };
    // When the picture starts outside the buffer, the copy must skip into the picture and not just
    // shorten it. At x = -4 with the origin at -2 the picture begins at column -2, so only its
    // third column, 3 and 6, is seen, at column 0. The clip's right and bottom are exclusive too:
    // 1 to 2 leaves a single column, and 2 to 1 leaves none.
    const Row rows[] = {
        {"at the origin", 0, 0, 0, 0, 3, 2, -99, -99, 99, 99, false, {"123.", "456.", "...."}},
        {"above and left of it", 0, 0, -1, -1, 3, 2, -99, -99, 99, 99, false, {"56..", "....", "...."}},
        {"over the bottom-right corner", 0, 0, 2, 2, 3, 2, -99, -99, 99, 99, false, {"....", "....", "..12"}},
        {"wholly right of it", 0, 0, 4, 0, 3, 2, -99, -99, 99, 99, false, {"....", "....", "...."}},
        {"wholly above it", 0, 0, 0, -2, 3, 2, -99, -99, 99, 99, false, {"....", "....", "...."}},
        {"clipped to one column", 0, 0, 0, 0, 3, 2, 1, 0, 2, 2, false, {".2..", ".5..", "...."}},
        {"clipped to nothing", 0, 0, 0, 0, 3, 2, 2, 0, 1, 2, false, {"....", "....", "...."}},
        {"clip wholly outside", 0, 0, 0, 0, 3, 2, 5, 5, 9, 9, false, {"....", "....", "...."}},
        {"keyed: 5 left out", 0, 0, 0, 0, 3, 2, -99, -99, 99, 99, true, {"123.", "4.6.", "...."}},
        {"buffer at 10, 20", 10, 20, 11, 21, 3, 2, -99, -99, 99, 99, false, {"....", ".123", ".456"}},
        {"negative origin", -2, -1, -2, -1, 3, 2, -99, -99, 99, 99, false, {"123.", "456.", "...."}},
        {"negative origin, picture left of it", -2, -1, -4, 0, 3, 2, -99, -99, 99, 99, false, {"....", "3...", "6..."}},
        {"zero width", 0, 0, 0, 0, 0, 2, -99, -99, 99, 99, false, {"....", "....", "...."}},
        {"zero height", 0, 0, 0, 0, 3, 0, -99, -99, 99, 99, false, {"....", "....", "...."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Buffer b(row.originX, row.originY);
        // The key 5 is passed for every row, so the rows with useKey false also prove that it is
        // then ignored: their 5 is still drawn.
        b.view.Draw(row.x, row.y, picture, row.w, row.h, row.clipLeft, row.clipTop, row.clipRight, row.clipBottom,
                    row.useKey, 5);
        EXPECT_EQ(b.Rows(), row.expected);
    }
}

TEST(PixelBuffer, AtReadsFormCoordinates) {
    Buffer b(-3, 7);
    // Fills the single form pixel (-2, 8), which with this origin is column 1 of row 1. Reading it
    // back by the same form position checks that At subtracts the origin as FillRect does.
    b.view.FillRect(-2, 8, -1, 9, 0xAA);
    EXPECT_EQ(b.view.At(-2, 8), 0xAAu);
    // The origin itself is the buffer's first pixel, which the fill must have left at 0.
    EXPECT_EQ(b.view.At(-3, 7), 0u);
}

// A stand-in for the system's colours: its index in every byte, and a stray high byte.
uint32_t FakeSystemColor(int index) { return 0xAB000000u | static_cast<uint32_t>(index) * 0x010101u; }

TEST(ColorMath, ResolvesSystemColoursAndSwapsToPixels) {
    struct Row {
        TColor color;
        uint32_t rgb;    // 0x00BBGGRR
        uint32_t pixel;  // 0x00RRGGBB
    };
    // Going to a pixel swaps the lowest and the third byte and keeps the middle one: 0x123456
    // becomes 0x563412. In the last row the index 0x18 gives 0xAB181818 from the fake lookup, and
    // the stray 0xAB must be gone from both results.
    const Row rows[] = {
        {clRed, 0x0000FF, 0xFF0000},
        {clGreen, 0x008000, 0x008000},
        {0x123456, 0x123456, 0x563412},
        {0x7F123456, 0x123456, 0x563412},  // not a system colour: the high byte is dropped
        {clBtnFace, 0x0F0F0F, 0x0F0F0F},   // COLOR_BTNFACE, 15
        {clSystemColor | 0x18, 0x181818, 0x181818},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.color);
        EXPECT_EQ(color_math::ToRGB(row.color, FakeSystemColor), row.rgb);
        EXPECT_EQ(color_math::ToPixel(row.color, FakeSystemColor), row.pixel);
        // The way back ends at the resolved colour and not at row.color, since a pixel no longer
        // tells which system index it came from.
        EXPECT_EQ(color_math::PixelToRGB(row.pixel), row.rgb);
    }
    EXPECT_TRUE(color_math::IsSystemColor(clInfoBk));
    // The top bit alone does not make a system colour: 0xFE has it set and is still refused.
    EXPECT_FALSE(color_math::IsSystemColor(0xFE000000u));
}

}  // namespace
