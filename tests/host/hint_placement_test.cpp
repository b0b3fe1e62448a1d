// Where a hint goes, on every monitor layout: under the cursor, inside the work area of the
// cursor's monitor, negative coordinates included.

#include <gtest/gtest.h>

#include "vcl/core/HintPlacement.h"

using vcl::HintPlacement;
using vcl::Rect;

// The expected corners follow one rule: the hint starts at the cursor's x and 20 below its y,
// shifts left until it fits, and goes above the cursor when it would cross the bottom edge. At x
// 1000 the left edge becomes 1024 - 150 = 874. At y 730 the hint would end at 770, past 738, so
// its top is 730 - 4 - 20 = 706.
TEST(HintPlacement, StaysUnderTheCursorInsideTheWorkArea) {
    struct Row {
        const char* name;
        Rect work;
        int x, y;       // the cursor
        int left, top;  // the hint, 150 x 20
    } rows[] = {
        {"primary, room everywhere", {0, 0, 1024, 738}, 300, 200, 300, 220},
        {"primary, at the right edge", {0, 0, 1024, 738}, 1000, 200, 874, 220},
        {"primary, at the bottom: above the cursor", {0, 0, 1024, 738}, 300, 730, 300, 706},
        {"primary, bottom right corner", {0, 0, 1024, 738}, 1023, 737, 874, 713},
        {"a monitor right of the primary", {1024, 0, 1824, 600}, 1709, 326, 1674, 346},
        {"a monitor left of the primary", {-800, 0, 0, 600}, -700, 100, -700, 120},
        {"left of the primary, at its right edge", {-800, 0, 0, 600}, -10, 100, -150, 120},
        {"left of the primary, at its left edge", {-800, 0, 0, 600}, -800, 580, -800, 556},
        {"a monitor above the primary", {0, -600, 800, 0}, 200, -300, 200, -280},
        {"above the primary, at its bottom", {0, -600, 800, 0}, 200, -5, 200, -29},
        {"above the primary, at its top", {0, -600, 800, 0}, 200, -600, 200, -580},
        {"left and above", {-1920, -1080, 0, 0}, -1900, -1070, -1900, -1050},
    };
    for (const Row& r : rows) {
        const vcl::Point spot = HintPlacement::Place({r.x, r.y}, {150, 20}, r.work);
        EXPECT_EQ(spot.x, r.left) << r.name;
        EXPECT_EQ(spot.y, r.top) << r.name;
        // These four bounds also check the table: an expected corner mistyped outside the work
        // area fails here even if Place returns it.
        EXPECT_GE(spot.x, r.work.left) << r.name;
        EXPECT_LE(spot.x + 150, r.work.right) << r.name;
        EXPECT_GE(spot.y, r.work.top) << r.name;
        EXPECT_LE(spot.y + 20, r.work.bottom) << r.name;
    }
}

TEST(HintPlacement, AHintLargerThanTheWorkAreaKeepsItsTopLeftCornerInside) {
    const Rect work{-200, -100, 0, 0};
    // Fitting the right edge alone would put the hint at 0 - 500 = -500, so the left and top
    // limits must win over the right and bottom ones.
    const vcl::Point spot = HintPlacement::Place({-50, -50}, {500, 300}, work);
    EXPECT_EQ(spot.x, -200);
    EXPECT_EQ(spot.y, -100);
    // At the ends of the coordinate range nothing wraps round.
    const Rect far{2147483000, 2147483000, 2147483647, 2147483647};
    // Below the cursor would be y 2147483660, more than a 32-bit int holds, yet the hint must
    // still flip above.
    const vcl::Point edge = HintPlacement::Place({2147483640, 2147483640}, {150, 20}, far);
    EXPECT_EQ(edge.x, 2147483647 - 150);
    EXPECT_EQ(edge.y, 2147483640 - 4 - 20);
}
