#include "model/TilePlacement.h"

#include <algorithm>
#include <cstdlib>

namespace model {

namespace {

bool Empty(const ScreenRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// What is left of `pieces` once `cut` is taken out of each, as rectangles.
std::vector<ScreenRect> Subtract(const std::vector<ScreenRect>& pieces, const ScreenRect& cut) {
    std::vector<ScreenRect> left;
    for (const ScreenRect& p : pieces) {
        const ScreenRect in{std::max(p.left, cut.left), std::max(p.top, cut.top), std::min(p.right, cut.right),
                            std::min(p.bottom, cut.bottom)};
        if (Empty(in)) {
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

bool TilePlacement::Covered(const ScreenRect& rect, const std::vector<ScreenRect>& workAreas) {
    if (Empty(rect)) return true;
    std::vector<ScreenRect> uncovered{rect};
    for (const ScreenRect& area : workAreas) {
        if (Empty(area)) continue;
        uncovered = Subtract(uncovered, area);
        if (uncovered.empty()) return true;
    }
    return uncovered.empty();
}

TilePlacement::Spot TilePlacement::Keep(Spot wanted, int32_t width, int32_t height,
                                        const std::vector<ScreenRect>& workAreas) {
    auto rectAt = [&](const Spot& s) {
        return ScreenRect{s.left, s.top, int32_t(int64_t(s.left) + width), int32_t(int64_t(s.top) + height)};
    };
    if (Covered(rectAt(wanted), workAreas)) return wanted;
    // Candidates in order: one axis brought inside an area (the other as asked), then both.
    std::vector<Spot> candidates;
    for (const ScreenRect& a : workAreas) {
        if (Empty(a)) continue;
        candidates.push_back({wanted.left, Inside(wanted.top, height, a.top, a.bottom)});
        candidates.push_back({Inside(wanted.left, width, a.left, a.right), wanted.top});
    }
    for (const ScreenRect& a : workAreas) {
        if (Empty(a)) continue;
        candidates.push_back(
            {Inside(wanted.left, width, a.left, a.right), Inside(wanted.top, height, a.top, a.bottom)});
    }
    bool found = false;
    Spot best = wanted;
    int64_t bestDistance = 0;
    for (const Spot& c : candidates) {
        if (!Covered(rectAt(c), workAreas)) continue;
        const int64_t d = std::llabs(int64_t(c.left) - wanted.left) + std::llabs(int64_t(c.top) - wanted.top);
        if (!found || d < bestDistance) {
            found = true;
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace model
