// Where the selector may go and where a far corner moved by keys may go, on one screen, beside a
// taskbar, and on four monitors with negative coordinates and corners that no monitor shows.

#include <gtest/gtest.h>

#include "model/DragGeometry.h"
#include "model/TilePlacement.h"

using model::DragGeometry;
using model::TilePlacement;
using vcl::Point;
using vcl::Rect;

namespace vcl {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in Point's own namespace;
// a failed comparison then shows coordinates.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace vcl

namespace {

// A rectangle is left, top, right, bottom, with the last two exclusive: the last pixel here is
// (1023, 767).
const std::vector<Rect> kOneScreen = {{0, 0, 1024, 768}};
const std::vector<Rect> kTaskbar = {{0, 0, 1024, 728}};
// The test rig's four monitors: the primary, one right of it, one left of it, one above it.
const std::vector<Rect> kFour = {{0, 0, 640, 480}, {640, 0, 1280, 480}, {-640, 0, 0, 480}, {0, -480, 640, 0}};

}  // namespace

TEST(TilePlacement, TheTileStaysWhollyOnTheWorkAreas) {
    struct Row {
        const char* name;
        // The last row binds this reference to a temporary empty list. Brace initialisation of an
        // aggregate keeps that list alive as long as rows; giving Row a constructor would leave
        // the reference dangling.
        const std::vector<Rect>& areas;
        Point wanted, kept;
    } rows[] = {
        {"inside", kOneScreen, {100, 100}, {100, 100}},
        {"at the bottom-right corner", kOneScreen, {971, 715}, {971, 715}},
        {"150 x Shift+Down from the middle", kOneScreen, {454, 1856}, {454, 715}},
        {"one pixel past the bottom", kOneScreen, {454, 716}, {454, 715}},
        {"past the left edge", kOneScreen, {-30, 100}, {0, 100}},
        {"past the top edge", kOneScreen, {300, -1}, {300, 0}},
        {"past the right edge", kOneScreen, {1000, 300}, {971, 300}},
        {"past the bottom-right corner", kOneScreen, {1000, 750}, {971, 715}},
        {"far off", kOneScreen, {-100000, 100000}, {0, 715}},
        {"onto a taskbar", kTaskbar, {454, 700}, {454, 675}},
        {"across the seam of two monitors side by side", kFour, {620, 100}, {620, 100}},
        {"across the seam of a monitor above", kFour, {100, -20}, {100, -20}},
        {"above the left monitor, where none is", kFour, {-100, -10}, {-100, 0}},
        {"into the corner no monitor shows, from the seam", kFour, {-20, -5}, {-20, 0}},
        {"right of the monitor above, where none is", kFour, {630, -30}, {630, 0}},
        {"further right of the monitor above", kFour, {600, -100}, {587, -100}},
        {"below the right monitor", kFour, {900, 470}, {900, 427}},
        {"far off, down and right", kFour, {5000, 5000}, {1227, 427}},
        {"past the left monitor's left edge", kFour, {-700, 200}, {-640, 200}},
        {"no monitor at all", {}, {50, 60}, {50, 60}},
    };
    for (const Row& r : rows) {
        // The tile is 53 x 53, so on one screen its corner can go no further than 1024 - 53 = 971
        // and 768 - 53 = 715. Where there are several ways back, the rows expect the shorter one:
        // from (600, -100) it is 13 pixels left to 587 rather than 100 down, but from (630, -30)
        // it is 30 down rather than 43 left.
        const Point kept = TilePlacement::Keep(r.wanted, {53, 53}, r.areas);
        EXPECT_EQ(kept, r.kept) << r.name;
        // Without any work area nothing can be covered, and Keep is expected to hand the wanted
        // point back unchanged.
        if (!r.areas.empty()) {
            EXPECT_TRUE(TilePlacement::Covered(Rect::At(kept, {53, 53}), r.areas)) << r.name;
        }
    }
}

// The areas count together: columns 600 to 700 need both the primary and the right monitor, and
// neither holds them alone. The rectangle across three monitors fails because its part left of 0
// and above 0 is on none of them. Bottom is exclusive, so 479 to 481 includes row 480, one past
// the last.
TEST(TilePlacement, CoveredMeansEveryPixelOnSomeWorkArea) {
    struct Row {
        const char* name;
        Rect rect;
        bool covered;
    } rows[] = {
        {"inside the primary", {10, 10, 63, 63}, true},
        {"across three monitors' seams", {-20, -20, 33, 33}, false},
        {"across the primary and the right one", {600, 400, 700, 480}, true},
        {"one row below every monitor", {0, 479, 53, 481}, false},
        {"in the corner above the right monitor", {700, -60, 753, -7}, false},
        {"the whole middle row", {-640, 0, 1280, 480}, true},
    };
    for (const Row& r : rows) EXPECT_EQ(TilePlacement::Covered(r.rect, kFour), r.covered) << r.name;
}

TEST(DragGeometry, AFarCornerMovedByKeysStaysOnTheScreens) {
    // The pointer's reach: the virtual screen less its last column.
    const Rect oneReach{0, 0, 1023, 768}, fourReach{-640, -480, 1279, 480};
    // The reach is a limit of its own beside the monitors, also with exclusive right and bottom:
    // column 1023 is on the screen, but a reach ending at 1023 allows 1022 at most. Being inside
    // the reach is not enough either, since on four monitors it spans corners that none of them
    // shows.
    struct Row {
        const char* name;
        const std::vector<Rect>& monitors;
        const Rect& reach;
        Point wanted, kept;
    } rows[] = {
        {"on the screen", kOneScreen, oneReach, {500, 400}, {500, 400}},
        {"Shift+Left at the left edge", kOneScreen, oneReach, {-10, 400}, {0, 400}},
        {"past the top", kOneScreen, oneReach, {500, -3}, {500, 0}},
        {"onto the last column", kOneScreen, oneReach, {1023, 400}, {1022, 400}},
        {"past the bottom-right corner", kOneScreen, oneReach, {1100, 900}, {1022, 767}},
        {"on a monitor left of the primary", kFour, fourReach, {-300, 200}, {-300, 200}},
        {"above the left monitor, where none is", kFour, fourReach, {-100, -40}, {-100, 0}},
        {"right of the monitor above, where none is", kFour, fourReach, {700, -10}, {700, 0}},
        {"far up and right of every monitor", kFour, fourReach, {2000, -2000}, {1278, 0}},
    };
    // A single point is kept here, not a tile, so it may sit on a monitor's last row, 767. In the
    // last row of the table the reach's nearest corner is (1278, -480), which no monitor shows;
    // from there the right monitor is 480 pixels down and the upper one 639 to the left, and
    // (1278, 0) is expected.
    for (const Row& r : rows) EXPECT_EQ(DragGeometry::KeepOnScreen(r.wanted, r.monitors, r.reach), r.kept) << r.name;
}
