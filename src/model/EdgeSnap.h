// Where a corner of the capture rectangle goes while Ctrl is held: on each axis on its own, onto
// the nearest strong edge (a window's or a panel's border, or the screen's own edge) a few pixels
// from the cursor, so that the capture takes the border's pixels in. Platform-free, so that the
// rule is held against drawn pictures by native tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vcl/core/Geometry.h"

namespace model {

// Moves one corner (a drag's far corner, or a corner of the selector tile) onto the strong edges
// found in a small patch of screen pixels around it.
//
// A corner's x is a boundary between two columns (x-1 and x), its y one between two rows, and the
// capture's inside lies on one side of it on each axis (`inward`). An edge is a boundary where the
// colour jumps by at least kStep in red, green or blue on each of kRun or more consecutive rows
// (columns, for the y axis), one of which is within kReach of the corner's row, while on at least
// one side of the boundary the colour holds (no more than kDrift from one row to the next). The
// boundary between a pixel on a monitor and one on none is an edge too. An edge with another 1 to
// kLine pixels further out (away from the inside) is the inner side of a thin border, a 1- or
// 2-pixel line or the steps of a bevel, and the corner goes on to the border's outer edge, so that
// it takes the border in whole. Of the edges within kReach the nearest wins; of two equally near,
// the outer one, which takes more in.
class EdgeSnap {
public:
    // The farthest a corner moves; also the most rows by which an edge's run may stop short of the
    // corner's row (as it does with the cursor just past a window's corner).
    static constexpr int32_t kReach = 6;
    // The widest line, in pixels, whose two sides make one border.
    static constexpr int32_t kLine = 2;
    // The fewest consecutive rows an edge runs: more than a glyph's stem at the sizes text is read
    // on screen, fewer than the side of a check box.
    static constexpr int32_t kRun = 12;
    // The least jump of one channel across an edge: more than a steep gradient's step.
    static constexpr int kStep = 40;
    // The most one channel changes from a row to the next along an edge's steady side.
    static constexpr int kDrift = 8;

    // Screen pixels as 0x00RRGGBB (the fourth byte is ignored), row by row, covering `area`.
    // Pixels outside `area`, those inside `hidden` (where the program's own windows stand over
    // the screen: the tile, the frame's ring) and, when `known` is given (a byte a pixel, row by
    // row), those whose byte is 0 are unknown to the rule and make no edge.
    struct Patch {
        vcl::Rect area;
        const uint32_t* pixels = nullptr;
        std::span<const vcl::Rect> hidden;
        const uint8_t* known = nullptr;
    };

    // One axis of a corner: where it goes, and whether that is on an edge.
    struct Axis {
        int32_t value = 0;
        bool snapped = false;
        bool operator==(const Axis&) const = default;
    };
    struct Result {
        Axis x, y;
    };

    // The pixels Snap reads for a corner at `corner`: 49 x 49 around it (what it reads is the cross
    // of 49 rows by 18 columns and 18 rows by 49 columns in it).
    static vcl::Rect Needed(vcl::Point corner);

    // Where the corner at `corner` goes. `inwardX` and `inwardY` (+1 or -1) say on which side of
    // it the capture's inside lies: for a drag's far corner, toward the anchor; for a tile's
    // corner, away from the tile (what is wanted lies beyond the corner the drag starts from). `monitors` are the
    // monitors' rectangles: a pixel on none of them is off the screen, whatever the patch holds there. The patch should
    // cover Needed(corner).
    static Result Snap(const Patch& patch, const std::vector<vcl::Rect>& monitors, vcl::Point corner, int inwardX,
                       int inwardY);
};

}  // namespace model
