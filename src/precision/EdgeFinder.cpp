#include "precision/EdgeFinder.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "vcl/gdi/WindowDC.h"
#include "vcl/win32/Monitors.h"

using model::EdgeSnap;
using vcl::Point;
using vcl::Rect;

uint32_t& EdgeFinder::Seen(Point p) {
    const auto floorDiv = [](int32_t v) { return v >= 0 ? v / kSquare : -((-v + kSquare - 1) / kSquare); };
    const int32_t sx = floorDiv(p.x), sy = floorDiv(p.y);
    std::vector<uint32_t>& square = seen_[(uint64_t(uint32_t(sx)) << 32) | uint32_t(sy)];
    if (square.empty()) square.assign(size_t(kSquare) * kSquare, 0);
    return square[size_t(p.y - sy * kSquare) * kSquare + size_t(p.x - sx * kSquare)];
}

bool EdgeFinder::Read(const Rect& area, const std::vector<Rect>& own) {
    if (monitors_.empty()) monitors_ = vcl::Monitors::Bounds();
    const int w = int(area.Width()), h = int(area.Height());
    if (!block_.Resize(w, h)) return false;
    const vcl::WindowDC screen = vcl::WindowDC::OfWindow(nullptr);
    // Pixels off every screen come back as whatever the copy leaves: the monitors tell the rule
    // they are off the screen.
    if (!screen.Handle() || !BitBlt(block_.Dc(), 0, 0, w, h, screen.Handle(), area.left, area.top, SRCCOPY))
        return false;
    GdiFlush();
    area_ = area;
    pixels_.resize(size_t(w) * size_t(h));
    known_.resize(pixels_.size());
    const uint32_t* bits = block_.Bits();
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            const size_t i = size_t(y - area.top) * size_t(w) + size_t(x - area.left);
            const Point p{x, y};
            uint32_t& seen = Seen(p);
            if (std::none_of(own.begin(), own.end(), [p](const Rect& r) { return r.Contains(p); }))
                seen = 0xFF000000u | (bits[i] & 0xFFFFFFu);
            pixels_[i] = seen;
            known_[i] = seen != 0;
        }
    }
    return true;
}

EdgeSnap::Result EdgeFinder::FarCorner(Point cursor, Point anchor, const std::vector<Rect>& own) {
    const std::optional<int32_t> heldX = holdX_.For(cursor.x), heldY = holdY_.For(cursor.y);
    EdgeSnap::Result r{{cursor.x, false}, {cursor.y, false}};
    if (!(heldX && heldY) && Read(EdgeSnap::Needed(cursor), own)) {
        // The capture's inside lies toward the anchor; on the anchor's column or row either way
        // takes nothing in, and the second way is the one the frame takes there.
        r = EdgeSnap::Snap(Patch(), monitors_, cursor, anchor.x > cursor.x ? 1 : -1, anchor.y > cursor.y ? 1 : -1);
        if (!heldX) holdX_.Take(r.x);
        if (!heldY) holdY_.Take(r.y);
    }
    if (heldX) r.x = {*heldX, true};
    if (heldY) r.y = {*heldY, true};
    return r;
}

Point EdgeFinder::Tile(Point wanted, vcl::Size tile, const std::vector<Rect>& own) {
    const std::optional<int32_t> heldX = holdX_.For(wanted.x), heldY = holdY_.For(wanted.y);
    Point at = wanted;
    // What the rule needs around the top-left corner and around the bottom-right one, and all
    // between: the other two corners' needs lie inside.
    const Rect topLeft = EdgeSnap::Needed(wanted);
    const Rect bottomRight = EdgeSnap::Needed({wanted.x + tile.width, wanted.y + tile.height});
    const Rect cornersNeed{topLeft.left, topLeft.top, bottomRight.right, bottomRight.bottom};
    if (!(heldX && heldY) && Read(cornersNeed, own)) {
        // Each corner of the tile, with what is wanted beyond it; the nearest edge on each axis.
        EdgeSnap::Axis bestX{wanted.x, false}, bestY{wanted.y, false};
        for (const int32_t dx : {0, tile.width}) {
            for (const int32_t dy : {0, tile.height}) {
                const Point corner{wanted.x + dx, wanted.y + dy};
                const EdgeSnap::Result r = EdgeSnap::Snap(Patch(), monitors_, corner, dx ? 1 : -1, dy ? 1 : -1);
                const EdgeSnap::Axis x{r.x.value - dx, r.x.snapped}, y{r.y.value - dy, r.y.snapped};
                if (x.snapped && (!bestX.snapped || std::abs(x.value - wanted.x) < std::abs(bestX.value - wanted.x)))
                    bestX = x;
                if (y.snapped && (!bestY.snapped || std::abs(y.value - wanted.y) < std::abs(bestY.value - wanted.y)))
                    bestY = y;
            }
        }
        if (!heldX) holdX_.Take(bestX);
        if (!heldY) holdY_.Take(bestY);
        at = {bestX.value, bestY.value};
    }
    if (heldX) at.x = *heldX;
    if (heldY) at.y = *heldY;
    return at;
}

void EdgeFinder::Let() {
    holdX_.Let();
    holdY_.Let();
}

void EdgeFinder::Forget() {
    Let();
    monitors_.clear();
    seen_.clear();
}
