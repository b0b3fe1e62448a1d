// Where a small window may go so that it stays wholly on the screens: every pixel of it inside
// the work area of some monitor. Platform-free, so that every monitor layout is checked natively.
#pragma once

#include <vector>

#include "vcl/core/Geometry.h"

namespace model {

// Keeps a tile (the selector) reachable wherever keys or a drag ask it to go.
class TilePlacement {
public:
    // Whether the rectangle lies wholly on the union of the work areas (it may span the seam of
    // two monitors side by side).
    static bool Covered(const vcl::Rect& rect, const std::vector<vcl::Rect>& workAreas);

    // The top-left corner for a tile of `size` asked to go to `wanted`: `wanted` itself when the
    // tile lies wholly on the work areas there; otherwise the nearest spot (fewest pixels moved,
    // along one axis where that is enough) where it does, found among the spots that bring it
    // inside one work area on one axis or on both. With no work area, `wanted`.
    static vcl::Point Keep(vcl::Point wanted, vcl::Size size, const std::vector<vcl::Rect>& workAreas);
};

}  // namespace model
