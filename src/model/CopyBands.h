// What a capture copies from the screen, block by block. Platform-free, so that every
// rectangle, on the screens or off them, is checked natively.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/core/Geometry.h"

namespace model {

// Splits what a capture copies into the blocks it copies one by one: the part of the capture
// rectangle that lies on the screens, in bands of whole rows, each of at most `bandBytes` of
// 32-bit pixels (one row at least). The platform holds a picture of each block it copies on the
// way, which then stays small beside the capture's own bitmap.
class CopyBands {
public:
    // The bands, top first, in screen pixels; none when the rectangle misses the screens.
    static std::vector<vcl::Rect> Of(const vcl::Rect& capture, const vcl::Rect& screens, int64_t bandBytes);
};

}  // namespace model
