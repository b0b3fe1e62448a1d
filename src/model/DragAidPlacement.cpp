#include "model/DragAidPlacement.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace model {

using vcl::Point;
using vcl::Rect;
using vcl::Size;

namespace {

// Where a window's span starts on one axis when its nearer edge lies `gap` off the cursor's
// coordinate `c`, after it (`side` +1) or before it (-1). In 64 bits: beside a cursor near the
// ends of the coordinate range the span may lie beyond them.
int64_t Start(int32_t c, int side, int64_t gap, int64_t extent) { return side > 0 ? c + gap : c - gap - extent; }

// The window of `size` whose corner nearer the cursor lies `gapX`, `gapY` off it towards
// (sideX, sideY), when it lies wholly inside `area`.
std::optional<Rect> Inside(Point cursor, int sideX, int sideY, int64_t gapX, int64_t gapY, Size size,
                           const Rect& area) {
    const int64_t left = Start(cursor.x, sideX, gapX, size.width), top = Start(cursor.y, sideY, gapY, size.height);
    if (left < area.left || top < area.top || left + size.width > area.right || top + size.height > area.bottom)
        return std::nullopt;
    return Rect::Sized(int32_t(left), int32_t(top), size.width, size.height);
}

// That window moved inside the area as far as its size allows, its top-left corner first.
Rect Clamped(Point cursor, int sideX, int sideY, int64_t gapX, int64_t gapY, Size size, const Rect& area) {
    int64_t left = Start(cursor.x, sideX, gapX, size.width), top = Start(cursor.y, sideY, gapY, size.height);
    left = std::max<int64_t>(std::min<int64_t>(left, int64_t(area.right) - size.width), area.left);
    top = std::max<int64_t>(std::min<int64_t>(top, int64_t(area.bottom) - size.height), area.top);
    return Rect{int32_t(left), int32_t(top), int32_t(left + size.width), int32_t(top + size.height)};
}

}  // namespace

std::string DragAidPlacement::SizeText(const Rect& capture) {
    const int64_t w = std::max<int64_t>(capture.Width(), 0), h = std::max<int64_t>(capture.Height(), 0);
    return std::to_string(w) + " x " + std::to_string(h);
}

DragAidPlacement::Spots DragAidPlacement::Place(Point cursor, Point anchor, Size readout, Size magnifier,
                                                const Rect& workArea) {
    const Size text{std::max(readout.width, 0), std::max(readout.height, 0)};
    const Size glass{std::max(magnifier.width, 0), std::max(magnifier.height, 0)};
    const int64_t stackedGap = int64_t(kGap) + text.height + kSpacing,
                  besideGap = int64_t(kGap) + text.width + kSpacing;
    // Away from the anchor on each axis (on the anchor's row or column: right of it, below it).
    const int outX = cursor.x >= anchor.x ? 1 : -1, outY = cursor.y >= anchor.y ? 1 : -1;
    const int quarters[4][2] = {{outX, outY}, {-outX, outY}, {outX, -outY}, {-outX, -outY}};
    for (const auto& q : quarters) {
        const int sx = q[0], sy = q[1];
        const std::optional<Rect> shown = Inside(cursor, sx, sy, kGap, kGap, text, workArea);
        if (!shown) continue;
        // The magnifier beyond the read-out, away from the cursor's row (stacked) or its column
        // (side by side); else in the first other quarter that holds it.
        if (const std::optional<Rect> stacked = Inside(cursor, sx, sy, kGap, stackedGap, glass, workArea))
            return Spots{*shown, *stacked};
        if (const std::optional<Rect> beside = Inside(cursor, sx, sy, besideGap, kGap, glass, workArea))
            return Spots{*shown, *beside};
        for (const auto& other : quarters) {
            if (&other == &q) continue;
            if (const std::optional<Rect> alone = Inside(cursor, other[0], other[1], kGap, kGap, glass, workArea))
                return Spots{*shown, *alone};
        }
    }
    // A work area too small for both: each as far inside as it fits.
    return Spots{Clamped(cursor, outX, outY, kGap, kGap, text, workArea),
                 Clamped(cursor, outX, outY, kGap, stackedGap, glass, workArea)};
}

}  // namespace model
