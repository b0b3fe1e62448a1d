#include "model/DragGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace model {

namespace {

// One axis of the frame: its start and extent for an anchor coordinate `a` and a sample `s`,
// with `lead` the offset before the anchor (sample beyond it) and `trail` the offset before the
// sample (sample at or before it).
void FrameAxis(int64_t a, int64_t s, int64_t lead, int64_t trail, int32_t& start, int32_t& extent) {
    if (a < s) {
        start = int32_t(a - lead);
        extent = int32_t(s - a + 2);
    } else {
        start = int32_t(s - trail);
        extent = int32_t(a - s + 2);
    }
}

}  // namespace

DragGeometry::Result DragGeometry::Of(int32_t anchorX, int32_t anchorY, int32_t sampleX, int32_t sampleY) {
    Result r;
    FrameAxis(anchorY, sampleY, 2, 1, r.frame.top, r.frame.height);
    FrameAxis(anchorX, sampleX, 1, 2, r.frame.left, r.frame.width);
    r.capture.left = std::min(anchorX, sampleX);
    r.capture.top = std::min(anchorY, sampleY);
    r.capture.width = int32_t(std::abs(int64_t(sampleX) - anchorX));
    r.capture.height = int32_t(std::abs(int64_t(sampleY) - anchorY));
    return r;
}

DragGeometry::Point DragGeometry::KeepOnScreen(Point wanted, const std::vector<ScreenRect>& monitors,
                                               const ScreenRect& reach) {
    auto into = [](Point p, const ScreenRect& r) {
        if (r.left >= r.right || r.top >= r.bottom) return p;
        return Point{std::clamp(p.x, r.left, r.right - 1), std::clamp(p.y, r.top, r.bottom - 1)};
    };
    Point best = wanted;
    int64_t bestDistance = -1;
    for (const ScreenRect& m : monitors) {
        if (m.left >= m.right || m.top >= m.bottom) continue;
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
