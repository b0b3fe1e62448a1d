#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/EdgeHold.h"
#include "model/EdgeSnap.h"
#include "vcl/Vcl.h"
#include "vcl/gdi/DibSurface.h"

// Where a corner goes while Ctrl is held: onto the edges on the screen near it (model::EdgeSnap),
// from the screen's pixels as they are, read in one block copy; where the program's own windows
// stand over them (the frame's ring lies right on the edges a corner goes onto, the tile over its
// corner's), from what was last seen there while Ctrl is held, or else nothing. A corner stays on
// its edge until the hand pulls it farther than the reach (model::EdgeHold). Serves the drag's
// far corner and the selector tile moved by its background, one at a time.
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
    // A drag begins or ends: the edges held and every pixel remembered go.
    void Forget();

private:
    // The pixels of `area` for the rule: the screen's where none of `own` stands, what was seen
    // there before where one does; false when the screen cannot be read.
    bool Read(const vcl::Rect& area, const std::vector<vcl::Rect>& own);
    model::EdgeSnap::Patch Patch() const { return {area_, pixels_.data(), {}, known_.data()}; }
    // The remembered pixel at a point (0x00RRGGBB with 0xFF in the fourth byte), 0 when none.
    uint32_t& Seen(vcl::Point p);

    vcl::DibSurface block_;
    vcl::Rect area_;
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> known_;
    // What the screen showed, in squares of kSquare x kSquare pixels, since the last Forget.
    static constexpr int32_t kSquare = 64;
    std::unordered_map<uint64_t, std::vector<uint32_t>> seen_;
    std::vector<vcl::Rect> monitors_;  // read at the first snap after a Forget
    model::EdgeHold holdX_, holdY_;
};
