#include "model/DragAidPlacement.h"

#include <algorithm>

namespace model {

namespace {

// Rectangles in 64 bits: a work area near the ends of the coordinate range cannot overflow them.
struct Box {
    int64_t left, top, right, bottom;
};

bool Inside(const Box& b, const ScreenRect& area) {
    return b.left >= area.left && b.top >= area.top && b.right <= area.right && b.bottom <= area.bottom;
}

// The box of w x h whose corner nearer the cursor lies `dx`, `dy` off it towards (sx, sy).
Box Corner(int64_t x, int64_t y, int sx, int sy, int64_t dx, int64_t dy, int64_t w, int64_t h) {
    const int64_t left = sx > 0 ? x + dx : x - dx - w;
    const int64_t top = sy > 0 ? y + dy : y - dy - h;
    return Box{left, top, left + w, top + h};
}

// Moved inside the area as far as its size allows, its top-left corner first.
Box Clamp(Box b, const ScreenRect& area) {
    const int64_t w = b.right - b.left, h = b.bottom - b.top;
    b.left = std::max<int64_t>(std::min<int64_t>(b.left, int64_t(area.right) - w), area.left);
    b.top = std::max<int64_t>(std::min<int64_t>(b.top, int64_t(area.bottom) - h), area.top);
    return Box{b.left, b.top, b.left + w, b.top + h};
}

ScreenRect Narrow(const Box& b) {
    return ScreenRect{int32_t(b.left), int32_t(b.top), int32_t(b.right), int32_t(b.bottom)};
}

}  // namespace

std::string DragAidPlacement::SizeText(const ScreenRect& capture) {
    const int64_t w = std::max<int64_t>(int64_t(capture.right) - capture.left, 0);
    const int64_t h = std::max<int64_t>(int64_t(capture.bottom) - capture.top, 0);
    return std::to_string(w) + " x " + std::to_string(h);
}

DragAidPlacement::Spots DragAidPlacement::Place(Point cursor, Point anchor, Size readout, Size magnifier,
                                                const ScreenRect& workArea) {
    const int64_t x = cursor.x, y = cursor.y;
    const int64_t rw = std::max<int32_t>(readout.width, 0), rh = std::max<int32_t>(readout.height, 0);
    const int64_t mw = std::max<int32_t>(magnifier.width, 0), mh = std::max<int32_t>(magnifier.height, 0);
    // Away from the anchor on each axis (on the anchor's row or column: right of it, below it).
    const int outX = cursor.x >= anchor.x ? 1 : -1, outY = cursor.y >= anchor.y ? 1 : -1;
    const int quarters[4][2] = {{outX, outY}, {-outX, outY}, {outX, -outY}, {-outX, -outY}};
    for (const auto& q : quarters) {
        const int sx = q[0], sy = q[1];
        const Box text = Corner(x, y, sx, sy, kGap, kGap, rw, rh);
        if (!Inside(text, workArea)) continue;
        // The magnifier beyond the read-out, away from the cursor's row (stacked) or its column
        // (side by side); else in the first other quarter that holds it.
        const Box stacked = Corner(x, y, sx, sy, kGap, kGap + rh + kSpacing, mw, mh);
        if (Inside(stacked, workArea)) return Spots{Narrow(text), Narrow(stacked)};
        const Box beside = Corner(x, y, sx, sy, kGap + rw + kSpacing, kGap, mw, mh);
        if (Inside(beside, workArea)) return Spots{Narrow(text), Narrow(beside)};
        for (const auto& other : quarters) {
            if (&other == &q) continue;
            const Box alone = Corner(x, y, other[0], other[1], kGap, kGap, mw, mh);
            if (Inside(alone, workArea)) return Spots{Narrow(text), Narrow(alone)};
        }
    }
    // A work area too small for both: each as far inside as it fits.
    const Box text = Corner(x, y, outX, outY, kGap, kGap, rw, rh);
    const Box stacked = Corner(x, y, outX, outY, kGap, kGap + rh + kSpacing, mw, mh);
    return Spots{Narrow(Clamp(text, workArea)), Narrow(Clamp(stacked, workArea))};
}

}  // namespace model
