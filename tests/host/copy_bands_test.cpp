// The blocks a capture copies: the part on the screens, in bands of rows under the block size.
#include <gtest/gtest.h>

#include <string>

#include "model/CopyBands.h"

using model::CopyBands;
using vcl::Rect;

// Runs CopyBands::Of on each row of the table and walks the returned bands in order. A band's top
// must equal the bottom of the one before, and its sides those of the covered part, so the bands
// leave no gap and copy no row twice.
TEST(CopyBands, TheBandsTileThePartOnTheScreensAndStayUnderTheBlockSize) {
    const Rect screen = Rect::Sized(0, 0, 1920, 1080);
    const Rect twoMonitors = Rect{-1280, -200, 1920, 1080};
    struct Row {
        const char* what;
        Rect capture, screens;
        // At four bytes a pixel a 10-pixel row takes 40 bytes, so 400 bytes hold all ten rows,
        // while 399 hold only nine and force a second band.
        int64_t bandBytes;
        Rect covered;  // what the bands cover together
        size_t bands;
    } rows[] = {
        {"a whole 1080p screen in 6 MiB blocks", screen, screen, 6 << 20, screen, 2},
        {"a small region in one block", Rect::Sized(100, 100, 300, 200), screen, 6 << 20,
         Rect::Sized(100, 100, 300, 200), 1},
        {"a block of exactly the region", Rect::Sized(0, 0, 10, 10), screen, 400, Rect::Sized(0, 0, 10, 10), 1},
        {"a block one byte short: two bands", Rect::Sized(0, 0, 10, 10), screen, 399, Rect::Sized(0, 0, 10, 10), 2},
        {"a row wider than the block: one row a band", Rect::Sized(0, 0, 1920, 3), screen, 100,
         Rect::Sized(0, 0, 1920, 3), 3},
        {"clipped at the screens' right and bottom", Rect::Sized(1900, 1000, 100, 200), screen, 6 << 20,
         Rect{1900, 1000, 1920, 1080}, 1},
        {"left of and above the primary monitor", Rect{-1300, -300, -1000, 0}, twoMonitors, 6 << 20,
         Rect{-1280, -200, -1000, 0}, 1},
        {"across the seam of two monitors", Rect{-100, 0, 100, 50}, twoMonitors, 800, Rect{-100, 0, 100, 50}, 50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<Rect> bands = CopyBands::Of(r.capture, r.screens, r.bandBytes);
        ASSERT_EQ(bands.size(), r.bands);
        int32_t next = r.covered.top;
        for (const Rect& band : bands) {
            EXPECT_EQ(band.left, r.covered.left);
            EXPECT_EQ(band.right, r.covered.right);
            EXPECT_EQ(band.top, next) << "the bands follow each other, top first";
            EXPECT_GT(band.Height(), 0);
            // A single row may exceed the block, since a band can't be thinner: 1920 pixels take
            // 7680 bytes against a limit of 100.
            EXPECT_TRUE(band.Height() == 1 || band.Width() * band.Height() * 4 <= r.bandBytes)
                << band.Height() << " rows";
            next = band.bottom;
        }
        // Catches bands that stop short of the bottom.
        EXPECT_EQ(next, r.covered.bottom);
    }
}

TEST(CopyBands, ARectangleOffTheScreensCopiesNothing) {
    const Rect screen = Rect::Sized(0, 0, 1920, 1080);
    // The first three only touch the screen's edge or corner, and far edges are excluded, so they
    // share no pixel with it; the last lies on the screen but has no width.
    for (const Rect& off : {Rect::Sized(1920, 0, 50, 50), Rect::Sized(-50, -50, 50, 50), Rect::Sized(0, 1080, 10, 1),
                            Rect::Sized(10, 10, 0, 10)})
        EXPECT_TRUE(CopyBands::Of(off, screen, 6 << 20).empty()) << off.left << "," << off.top;
}
