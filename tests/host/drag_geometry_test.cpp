// The frame and the capture rectangle of a corner drag, for every side of the anchor and for the
// sample on the anchor's row or column.

#include <gtest/gtest.h>

#include "model/DragGeometry.h"

using model::DragGeometry;
using vcl::Rect;

namespace vcl {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Rect's namespace;
// failures then show a corner and a size, the form the table's rows use.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ") " << r.Width() << " x " << r.Height();
}
}  // namespace vcl

// The frame is two pixels wider and higher than the capture, and the side of the anchor decides
// where they go. Rightward, one lies on each side; leftward, both lie on the left. Upward, one
// lies above and one below; downward, both lie above. A zero offset counts as left or up.
TEST(DragGeometry, FrameAndCaptureForEverySideOfTheAnchor) {
    struct Row {
        const char* name;
        int ax, ay, sx, sy;
        Rect frame, capture;
    } rows[] = {
        // A selector at (100, 100): de_ab's anchor is (153, 153), iz_ar's (100, 100).
        {"de_ab, down and right", 153, 153, 300, 250, Rect::Sized(152, 151, 149, 99), Rect::Sized(153, 153, 147, 97)},
        {"iz_ar, up and left", 100, 100, 40, 60, Rect::Sized(38, 59, 62, 42), Rect::Sized(40, 60, 60, 40)},
        {"up and right", 100, 100, 160, 40, Rect::Sized(99, 39, 62, 62), Rect::Sized(100, 40, 60, 60)},
        {"down and left", 100, 100, 40, 160, Rect::Sized(38, 98, 62, 62), Rect::Sized(40, 100, 60, 60)},
        {"on the anchor", 100, 100, 100, 100, Rect::Sized(98, 99, 2, 2), Rect::Sized(100, 100, 0, 0)},
        {"on the anchor's row, right of it", 100, 100, 130, 100, Rect::Sized(99, 99, 32, 2),
         Rect::Sized(100, 100, 30, 0)},
        {"on the anchor's column, below it", 100, 100, 100, 130, Rect::Sized(98, 98, 2, 32),
         Rect::Sized(100, 100, 0, 30)},
        {"one pixel down and right", 100, 100, 101, 101, Rect::Sized(99, 98, 3, 3), Rect::Sized(100, 100, 1, 1)},
        {"one pixel up and left", 100, 100, 99, 99, Rect::Sized(97, 98, 3, 3), Rect::Sized(99, 99, 1, 1)},
        {"negative coordinates", -600, -400, -700, -300, Rect::Sized(-702, -402, 102, 102),
         Rect::Sized(-700, -400, 100, 100)},
    };
    for (const Row& r : rows) {
        // The anchor goes first: swapping the points would keep the capture but shift the frame,
        // whose extra pixels depend on the sample's side.
        const DragGeometry::Result g = DragGeometry::Of({r.ax, r.ay}, {r.sx, r.sy});
        EXPECT_EQ(g.frame, r.frame) << r.name;
        EXPECT_EQ(g.capture, r.capture) << r.name;
    }
}
