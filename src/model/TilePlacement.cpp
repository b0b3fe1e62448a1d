#include "model/TilePlacement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace model {

using vcl::Point;
using vcl::Rect;
using vcl::Size;

namespace {

// What is left of `pieces` once `cut` is taken out of each, as rectangles.
std::vector<Rect> Subtract(const std::vector<Rect>& pieces, const Rect& cut) {
    std::vector<Rect> left;
    for (const Rect& p : pieces) {
        const Rect in{std::max(p.left, cut.left), std::max(p.top, cut.top), std::min(p.right, cut.right),
                      std::min(p.bottom, cut.bottom)};
        if (in.Empty()) {
            left.push_back(p);
            continue;
        }
        // The bands above and below the overlap, then the parts left and right of it.
        if (p.top < in.top) left.push_back({p.left, p.top, p.right, in.top});
        if (in.bottom < p.bottom) left.push_back({p.left, in.bottom, p.right, p.bottom});
        if (p.left < in.left) left.push_back({p.left, in.top, in.left, in.bottom});
        if (in.right < p.right) left.push_back({in.right, in.top, p.right, in.bottom});
    }
    return left;
}

// The start on one axis that brings [start, start + size) inside [low, high), as little moved as
// possible; a span too small for it gets the start at `low`.
int32_t Inside(int32_t start, int32_t size, int32_t low, int32_t high) {
    if (int64_t(start) + size > high) start = int32_t(int64_t(high) - size);
    return std::max(start, low);
}

}  // namespace

bool TilePlacement::Covered(const Rect& rect, const std::vector<Rect>& workAreas) {
    if (rect.Empty()) return true;
    std::vector<Rect> uncovered{rect};
    for (const Rect& area : workAreas) {
        if (area.Empty()) continue;
        uncovered = Subtract(uncovered, area);
        if (uncovered.empty()) return true;
    }
    return uncovered.empty();
}

Point TilePlacement::Keep(Point wanted, Size size, const std::vector<Rect>& workAreas) {
    // The tile's rectangle at a spot, its far edges summed in 64 bits: a spot asked for near the
    // ends of the coordinate range overflows nothing.
    auto rectAt = [&](const Point& p) {
        return Rect{p.x, p.y, int32_t(int64_t(p.x) + size.width), int32_t(int64_t(p.y) + size.height)};
    };
    if (Covered(rectAt(wanted), workAreas)) return wanted;
    // Candidates in order: one axis brought inside an area (the other as asked), then both.
    std::vector<Point> candidates;
    for (const Rect& a : workAreas) {
        if (a.Empty()) continue;
        candidates.push_back({wanted.x, Inside(wanted.y, size.height, a.top, a.bottom)});
        candidates.push_back({Inside(wanted.x, size.width, a.left, a.right), wanted.y});
    }
    for (const Rect& a : workAreas) {
        if (a.Empty()) continue;
        candidates.push_back(
            {Inside(wanted.x, size.width, a.left, a.right), Inside(wanted.y, size.height, a.top, a.bottom)});
    }
    bool found = false;
    Point best = wanted;
    int64_t bestDistance = 0;
    for (const Point& c : candidates) {
        if (!Covered(rectAt(c), workAreas)) continue;
        const int64_t d = std::llabs(int64_t(c.x) - wanted.x) + std::llabs(int64_t(c.y) - wanted.y);
        if (!found || d < bestDistance) {
            found = true;
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace model
