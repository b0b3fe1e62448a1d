#include "vcl/core/HintPlacement.h"

#include <algorithm>

namespace vcl {

Point HintPlacement::Place(Point cursor, Size hint, const Rect& workArea) {
    // 64-bit sums: a work area near the ends of the coordinate range cannot overflow them.
    const int64_t w = std::max<int32_t>(hint.width, 0), h = std::max<int32_t>(hint.height, 0);
    int64_t left = std::min<int64_t>(cursor.x, int64_t(workArea.right) - w);
    left = std::max<int64_t>(left, workArea.left);
    int64_t top = int64_t(cursor.y) + kBelowCursor;
    if (top + h > workArea.bottom) top = int64_t(cursor.y) - kAboveCursor - h;  // no room below: above
    top = std::max<int64_t>(top, workArea.top);
    return Point{int32_t(left), int32_t(top)};
}

}  // namespace vcl
