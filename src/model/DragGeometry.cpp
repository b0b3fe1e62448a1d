#include "model/DragGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace model {

using vcl::Point;
using vcl::Rect;

namespace {

// One axis of the frame: its first and its end coordinate (exclusive) for an anchor coordinate
// `a` and a sample `s`, with `lead` the offset before the anchor (sample beyond it) and `trail`
// the offset before the sample (sample at or before it).
void FrameAxis(int64_t a, int64_t s, int64_t lead, int64_t trail, int32_t& start, int32_t& end) {
    const int64_t first = a < s ? a - lead : s - trail;
    const int64_t extent = a < s ? s - a + 2 : a - s + 2;
    start = int32_t(first);
    end = int32_t(first + extent);
}

}  // namespace

DragGeometry::Result DragGeometry::Of(Point anchor, Point sample) {
    Result r;
    FrameAxis(anchor.y, sample.y, 2, 1, r.frame.top, r.frame.bottom);
    FrameAxis(anchor.x, sample.x, 1, 2, r.frame.left, r.frame.right);
    r.capture = Rect{std::min(anchor.x, sample.x), std::min(anchor.y, sample.y), std::max(anchor.x, sample.x),
                     std::max(anchor.y, sample.y)};
    return r;
}

Point DragGeometry::KeepOnScreen(Point wanted, const std::vector<Rect>& monitors, const Rect& reach) {
    auto into = [](Point p, const Rect& r) {
        if (r.Empty()) return p;
        return Point{std::clamp(p.x, r.left, r.right - 1), std::clamp(p.y, r.top, r.bottom - 1)};
    };
    Point best = wanted;
    int64_t bestDistance = -1;
    for (const Rect& m : monitors) {
        if (m.Empty()) continue;
        const Point on = into(wanted, m);
        const int64_t d = std::abs(int64_t(on.x) - wanted.x) + std::abs(int64_t(on.y) - wanted.y);
        if (bestDistance < 0 || d < bestDistance) {
            best = on;
            bestDistance = d;
        }
    }
    return into(best, reach);
}

}  // namespace model
