#pragma once

#include <vector>

#include "model/EdgeHold.h"
#include "model/EdgeSnap.h"
#include "vcl/Vcl.h"
#include "vcl/gdi/DibSurface.h"

// Where a corner goes while Ctrl is held: onto the edges on the screen near it (model::EdgeSnap),
// from the screen's pixels as they are, read in one block copy, the program's own windows over
// them left out; and held there until the hand pulls it farther than the reach (model::EdgeHold).
// Serves the drag's far corner and the selector tile moved by its background, one at a time.
class EdgeFinder {
public:
    EdgeFinder() = default;
    EdgeFinder(const EdgeFinder&) = delete;
    EdgeFinder& operator=(const EdgeFinder&) = delete;

    // The far corner of a drag from `anchor` for the cursor at `cursor`: on each axis the edge
    // within reach that takes the most of a border in on the anchor's side, else the cursor's.
    // `own` are the program's windows on the screen there.
    model::EdgeSnap::Result FarCorner(vcl::Point cursor, vcl::Point anchor, const std::vector<vcl::Rect>& own);
    // Where the tile `tile` goes when the hand asks for `wanted` (its top-left corner): on each
    // axis the nearest edge found beyond one of its corners (what is wanted lies outside the tile,
    // a corner of it on the tile's), else `wanted`. `own` are the program's windows on the screen.
    vcl::Point Tile(vcl::Point wanted, vcl::Size tile, const std::vector<vcl::Rect>& own);
    // Ctrl let go, or the corner put by the keys: the corner leaves the edges it held.
    void Let();

private:
    // The screen's pixels in `area` into block_; false when they cannot be read.
    bool Read(const vcl::Rect& area);
    model::EdgeSnap::Patch Patch(const std::vector<vcl::Rect>& own) const;

    vcl::DibSurface block_;
    vcl::Rect blockArea_;
    std::vector<vcl::Rect> monitors_;  // read at the first snap after a Let
    model::EdgeHold holdX_, holdY_;
};
