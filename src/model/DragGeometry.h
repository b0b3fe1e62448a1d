// What a corner drag outlines and captures: from the anchor corner and one cursor sample, the
// frame window's bounds and the capture rectangle. Platform-free, so that the rules, their
// asymmetric offsets and their equality branches are held by native tests.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/core/HintPlacement.h"

namespace model {

using vcl::ScreenRect;

// A rectangle as a position and a size, in screen pixels.
struct Bounds {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Bounds&) const = default;
};

// The geometry of a corner drag between an anchor and a cursor sample.
class DragGeometry {
public:
    struct Result {
        // The frame window: a 2-pixel ring just outside the captured pixels, starting 2 pixels
        // above and 1 left of the anchor when the cursor is below and right of it, 1 above and
        // 2 left of the cursor when it is above and left; equal coordinates take the second way.
        Bounds frame;
        // The captured rectangle: from the smaller to the larger coordinate on each axis, the
        // far edge excluded (zero wide or high on the anchor's column or row).
        Bounds capture;
    };

    static Result Of(int32_t anchorX, int32_t anchorY, int32_t sampleX, int32_t sampleY);

    struct Point {
        int32_t x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
    // Where a far corner moved by keys may go: on a pixel of a monitor (of the nearest one when
    // the point is on none) and inside `reach` (right and bottom exclusive), so that the capture
    // rectangle holds only what is on the screens and the pointer can be put there.
    static Point KeepOnScreen(Point wanted, const std::vector<ScreenRect>& monitors, const ScreenRect& reach);
};

}  // namespace model
