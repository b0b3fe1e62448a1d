#include "vcl/core/HintPlacement.h"

#include <algorithm>

namespace vcl {

HintPlacement::Spot HintPlacement::Place(int32_t cursorX, int32_t cursorY, int32_t width, int32_t height,
                                         const ScreenRect& workArea) {
    // 64-bit sums: a work area near the ends of the coordinate range cannot overflow them.
    const int64_t w = std::max<int32_t>(width, 0), h = std::max<int32_t>(height, 0);
    int64_t left = std::min<int64_t>(cursorX, int64_t(workArea.right) - w);
    left = std::max<int64_t>(left, workArea.left);
    int64_t top = int64_t(cursorY) + kBelowCursor;
    if (top + h > workArea.bottom) top = int64_t(cursorY) - kAboveCursor - h;  // no room below: above
    top = std::max<int64_t>(top, workArea.top);
    return Spot{int32_t(left), int32_t(top)};
}

}  // namespace vcl
