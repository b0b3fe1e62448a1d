// Where a hint window goes: under the cursor, inside the work area of the monitor the cursor is
// on. Platform-free, so that every monitor layout can be checked natively.
#pragma once

#include <cstdint>

#include "vcl/core/Geometry.h"

namespace vcl {

// Places a hint of a given size for the cursor inside a work area.
class HintPlacement {
public:
    static constexpr int kBelowCursor = 20;  // gap from the cursor's hot spot to the hint's top
    static constexpr int kAboveCursor = 4;   // gap from the hint's bottom to the hot spot, when above

    // The hint's top-left corner: its left edge at the cursor and its top kBelowCursor below it;
    // moved left as far as the work area's right edge needs, never past its left edge; above the
    // cursor when there is no room below, and never above the work area's top.
    static Point Place(Point cursor, Size hint, const Rect& workArea);
};

}  // namespace vcl
