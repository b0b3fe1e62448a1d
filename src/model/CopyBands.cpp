/*
 * Clips the capture to the screens, then cuts the rest into full-width bands.
 */
#include "model/CopyBands.h"

#include <algorithm>

namespace model {

std::vector<vcl::Rect> CopyBands::Of(const vcl::Rect& capture, const vcl::Rect& screens, int64_t bandBytes) {
    const int32_t l = std::max(capture.left, screens.left), t = std::max(capture.top, screens.top);
    const int32_t r = std::min(capture.right, screens.right), b = std::min(capture.bottom, screens.bottom);
    std::vector<vcl::Rect> bands;
    if (r <= l || b <= t) return bands;
    const int64_t rowBytes = (int64_t(r) - l) * 4;
    // A row 1000 pixels wide takes 4000 bytes, so 10000 bytes give 2 rows; without the minimum of
    // 1 the loop would never advance.
    const int64_t rows = std::max<int64_t>(1, bandBytes / rowBytes);
    for (int64_t y = t; y < b; y += rows)
        bands.push_back(vcl::Rect{l, int32_t(y), r, int32_t(std::min<int64_t>(b, y + rows))});
    return bands;
}

}  // namespace model
