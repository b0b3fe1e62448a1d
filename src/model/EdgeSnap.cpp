#include "model/EdgeSnap.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace model {
namespace {

// How far along an edge the rule looks: a run of kRun that reaches a row kReach from the corner's.
constexpr int32_t kAlong = EdgeSnap::kReach + EdgeSnap::kRun - 1;
// The boundaries looked at across: those in reach, and a line's width beyond them, to tell an
// edge in reach that is the inner side of a line.
constexpr int32_t kAcross = EdgeSnap::kReach + EdgeSnap::kLine;

// What the rule knows of one pixel: its colour, that it is off the screen, or nothing.
enum class Seen : uint8_t { kColour, kOffScreen, kUnknown };

struct Sample {
    Seen seen = Seen::kUnknown;
    uint32_t rgb = 0;
};

// The largest difference between the two colours' red, green and blue (the fourth byte, which
// the screen leaves to whatever drew the pixel, is not looked at).
int ChannelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        gap = std::max(gap, std::abs(ca - cb));
    }
    return gap;
}

// Whether two neighbouring pixels across a boundary differ as an edge's do.
bool Jump(const Sample& a, const Sample& b) {
    if (a.seen == Seen::kColour && b.seen == Seen::kColour) return ChannelGap(a.rgb, b.rgb) >= EdgeSnap::kStep;
    // The screen's own edge.
    return (a.seen == Seen::kColour && b.seen == Seen::kOffScreen) ||
           (a.seen == Seen::kOffScreen && b.seen == Seen::kColour);
}

// Whether two neighbouring pixels along one side of a boundary hold its colour.
bool Holds(const Sample& a, const Sample& b) {
    if (a.seen == Seen::kColour && b.seen == Seen::kColour) return ChannelGap(a.rgb, b.rgb) <= EdgeSnap::kDrift;
    return a.seen == Seen::kOffScreen && b.seen == Seen::kOffScreen;
}

// The patch read along one axis: `across` is the coordinate the corner moves on (x for the x
// axis), `along` the other.
struct AxisView {
    const EdgeSnap::Patch& patch;
    const std::vector<vcl::Rect>& monitors;
    bool columns;  // the x axis: boundaries between columns, runs down rows
};

Sample At(const AxisView& view, int32_t across, int32_t along) {
    const vcl::Point p = view.columns ? vcl::Point{across, along} : vcl::Point{along, across};
    const vcl::Rect& area = view.patch.area;
    if (view.patch.pixels == nullptr || !area.Contains(p)) return {};
    for (const vcl::Rect& own : view.patch.hidden)
        if (own.Contains(p)) return {};
    if (std::none_of(view.monitors.begin(), view.monitors.end(), [p](const vcl::Rect& m) { return m.Contains(p); })) {
        return {Seen::kOffScreen, 0};
    }
    const int64_t index = (int64_t(p.y) - area.top) * area.Width() + (int64_t(p.x) - area.left);
    if (view.patch.known != nullptr && view.patch.known[index] == 0) return {};
    return {Seen::kColour, view.patch.pixels[index]};
}

// Whether the boundary before `boundary` (between it and boundary - 1) is an edge near the
// corner's row `middle`.
bool Edge(const AxisView& view, int32_t boundary, int32_t middle) {
    // A run that reaches the rows in reach jumps on one of them; most boundaries jump on none.
    bool jumpsInReach = false;
    for (int32_t along = middle - EdgeSnap::kReach; along <= middle + EdgeSnap::kReach && !jumpsInReach; ++along) {
        jumpsInReach = Jump(At(view, boundary - 1, along), At(view, boundary, along));
    }
    if (!jumpsInReach) return false;

    // The runs of jumps ending at each row, one with the near side holding its colour, one with
    // the far side holding its own.
    int32_t nearRun = 0, farRun = 0;
    Sample nearBefore, farBefore;
    for (int32_t along = middle - kAlong; along <= middle + kAlong; ++along) {
        const Sample nearSide = At(view, boundary - 1, along), farSide = At(view, boundary, along);
        if (Jump(nearSide, farSide)) {
            nearRun = nearRun > 0 && Holds(nearBefore, nearSide) ? nearRun + 1 : 1;
            farRun = farRun > 0 && Holds(farBefore, farSide) ? farRun + 1 : 1;
            // The run is rows along - run + 1 to along; as the rows end kAlong past the corner's,
            // it never begins past the rows in reach.
            if (std::max(nearRun, farRun) >= EdgeSnap::kRun && along >= middle - EdgeSnap::kReach) return true;
        } else {
            nearRun = farRun = 0;
        }
        nearBefore = nearSide;
        farBefore = farSide;
    }
    return false;
}

EdgeSnap::Axis SnapAxis(const AxisView& view, int32_t corner, int32_t middle, int inward) {
    const int32_t outward = inward < 0 ? 1 : -1;
    std::array<bool, 2 * kAcross + 1> edges{};
    for (int32_t offset = -kAcross; offset <= kAcross; ++offset) {
        edges[offset + kAcross] = Edge(view, corner + offset, middle);
    }
    // An edge with another at most a line's width further out is the inner side of a thin border
    // (or one step of a bevel): the corner goes on to the border's outer side.
    const auto outerEdge = [&edges, outward](int32_t offset) {
        if (!edges[offset + kAcross]) return false;
        for (int32_t step = 1; step <= EdgeSnap::kLine; ++step) {
            if (edges[offset + step * outward + kAcross]) return false;
        }
        return true;
    };
    // Nearest first; of two equally near, the outer one.
    for (int32_t distance = 0; distance <= EdgeSnap::kReach; ++distance) {
        if (outerEdge(distance * outward)) return {corner + distance * outward, true};
        if (outerEdge(-distance * outward)) return {corner - distance * outward, true};
    }
    return {corner, false};
}

}  // namespace

vcl::Rect EdgeSnap::Needed(vcl::Point corner) {
    // Across, the boundaries from corner - kAcross to corner + kAcross: the pixels one before the
    // first to the last. Along, kAlong either side of a row up to kReach + 1 from the corner's
    // (the row just inside the edge the corner goes onto on the other axis).
    const int32_t before = std::max(kAlong + kReach + 1, kAcross + 1), after = std::max(kAlong + kReach + 1, kAcross);
    return vcl::Rect{corner.x - before, corner.y - before, corner.x + after + 1, corner.y + after + 1};
}

EdgeSnap::Result EdgeSnap::Snap(const Patch& patch, const std::vector<vcl::Rect>& monitors, vcl::Point corner,
                                int inwardX, int inwardY) {
    const AxisView columns{patch, monitors, true}, rows{patch, monitors, false};
    Result r{SnapAxis(columns, corner.x, corner.y, inwardX), SnapAxis(rows, corner.y, corner.x, inwardY)};
    // At a window's corner one edge's run ends at the other edge, and the program's frame lies
    // along that one once the corner is on it: an axis that found nothing looks again from the
    // row (column) just inside the edge the other axis went onto.
    const auto inside = [](const Axis& a, int inward) { return inward < 0 ? a.value - 1 : a.value; };
    if (r.y.snapped && !r.x.snapped) r.x = SnapAxis(columns, corner.x, inside(r.y, inwardY), inwardX);
    if (r.x.snapped && !r.y.snapped) r.y = SnapAxis(rows, corner.y, inside(r.x, inwardX), inwardY);
    return r;
}

}  // namespace model
