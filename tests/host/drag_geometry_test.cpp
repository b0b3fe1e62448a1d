// The frame and the capture rectangle of a corner drag, for every side of the anchor and for the
// sample on the anchor's row or column.

#include <gtest/gtest.h>

#include "model/DragGeometry.h"

using model::Bounds;
using model::DragGeometry;

namespace model {
void PrintTo(const Bounds& b, std::ostream* os) {
    *os << "(" << b.left << ", " << b.top << ") " << b.width << " x " << b.height;
}
}  // namespace model

TEST(DragGeometry, FrameAndCaptureForEverySideOfTheAnchor) {
    struct Row {
        const char* name;
        int ax, ay, sx, sy;
        Bounds frame, capture;  // left, top, width, height
    } rows[] = {
        // A selector at (100, 100): de_ab's anchor is (153, 153), iz_ar's (100, 100).
        {"de_ab, down and right", 153, 153, 300, 250, {152, 151, 149, 99}, {153, 153, 147, 97}},
        {"iz_ar, up and left", 100, 100, 40, 60, {38, 59, 62, 42}, {40, 60, 60, 40}},
        {"up and right", 100, 100, 160, 40, {99, 39, 62, 62}, {100, 40, 60, 60}},
        {"down and left", 100, 100, 40, 160, {38, 98, 62, 62}, {40, 100, 60, 60}},
        {"on the anchor", 100, 100, 100, 100, {98, 99, 2, 2}, {100, 100, 0, 0}},
        {"on the anchor's row, right of it", 100, 100, 130, 100, {99, 99, 32, 2}, {100, 100, 30, 0}},
        {"on the anchor's column, below it", 100, 100, 100, 130, {98, 98, 2, 32}, {100, 100, 0, 30}},
        {"one pixel down and right", 100, 100, 101, 101, {99, 98, 3, 3}, {100, 100, 1, 1}},
        {"one pixel up and left", 100, 100, 99, 99, {97, 98, 3, 3}, {99, 99, 1, 1}},
        {"negative coordinates", -600, -400, -700, -300, {-702, -402, 102, 102}, {-700, -400, 100, 100}},
    };
    for (const Row& r : rows) {
        const DragGeometry::Result g = DragGeometry::Of(r.ax, r.ay, r.sx, r.sy);
        EXPECT_EQ(g.frame, r.frame) << r.name;
        EXPECT_EQ(g.capture, r.capture) << r.name;
    }
}
