// Where a hint window goes: under the cursor, inside the work area of the monitor the cursor is
// on. Platform-free, so that every monitor layout can be checked natively.
#pragma once

#include <cstdint>

namespace vcl {

// A rectangle of the virtual screen, right and bottom exclusive; coordinates may be negative
// (monitors left of or above the primary one).
struct ScreenRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Places a hint of `width` x `height` for the cursor at (cursorX, cursorY) inside `workArea`.
class HintPlacement {
public:
    static constexpr int kBelowCursor = 20;  // gap from the cursor's hot spot to the hint's top
    static constexpr int kAboveCursor = 4;   // gap from the hint's bottom to the hot spot, when above

    struct Spot {
        int32_t left = 0, top = 0;
    };

    // The hint's top-left corner: its left edge at the cursor and its top kBelowCursor below it;
    // moved left as far as the work area's right edge needs, never past its left edge; above the
    // cursor when there is no room below, and never above the work area's top.
    static Spot Place(int32_t cursorX, int32_t cursorY, int32_t width, int32_t height, const ScreenRect& workArea);
};

}  // namespace vcl
