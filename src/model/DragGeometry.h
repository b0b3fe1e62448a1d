// What a corner drag outlines and captures: from the anchor corner and one cursor sample, the
// frame window's bounds and the capture rectangle. Platform-free, so that the rules, their
// asymmetric offsets and their equality branches are held by native tests.
#pragma once

#include <vector>

#include "vcl/core/Geometry.h"

namespace model {

// The geometry of a corner drag between an anchor and a cursor sample.
class DragGeometry {
public:
    struct Result {
        // The frame window: a 2-pixel ring just outside the captured pixels, starting 2 pixels
        // above and 1 left of the anchor when the cursor is below and right of it, 1 above and
        // 2 left of the cursor when it is above and left; equal coordinates take the second way.
        vcl::Rect frame;
        // The captured rectangle: from the smaller to the larger coordinate on each axis, the
        // far edge excluded (zero wide or high on the anchor's column or row).
        vcl::Rect capture;
    };

    static Result Of(vcl::Point anchor, vcl::Point sample);

    // Where a far corner moved by keys may go: on a pixel of a monitor (of the nearest one when
    // the point is on none) and inside `reach`, so that the capture rectangle holds only what is
    // on the screens and the pointer can be put there.
    static vcl::Point KeepOnScreen(vcl::Point wanted, const std::vector<vcl::Rect>& monitors, const vcl::Rect& reach);
};

}  // namespace model
