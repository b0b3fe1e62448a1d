#include "vcl/core/PixelBuffer.h"

#include <algorithm>

namespace vcl {

void PixelBuffer::FillRect(int left, int top, int right, int bottom, uint32_t rgb) {
    left = std::max(left - originX_, 0);
    top = std::max(top - originY_, 0);
    right = std::min(right - originX_, width_);
    bottom = std::min(bottom - originY_, height_);
    // A rectangle beside the buffer would otherwise give std::fill a reversed range; an empty
    // height needs no test, as the loop then never runs.
    if (left >= right) return;
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = pixels_ + static_cast<int64_t>(y) * width_;
        std::fill(row + left, row + right, rgb);
    }
}

void PixelBuffer::Draw(int x, int y, const uint32_t* src, int w, int h, int clipLeft, int clipTop, int clipRight,
                       int clipBottom, bool useKey, uint32_t key) {
    x -= originX_;
    y -= originY_;
    clipLeft -= originX_;
    clipRight -= originX_;
    clipTop -= originY_;
    clipBottom -= originY_;
    const int left = std::max({x, clipLeft, 0});
    const int top = std::max({y, clipTop, 0});
    const int right = std::min({x + w, clipRight, width_});
    const int bottom = std::min({y + h, clipBottom, height_});
    for (int row = top; row < bottom; ++row) {
        const uint32_t* in = src + static_cast<int64_t>(row - y) * w;
        uint32_t* out = pixels_ + static_cast<int64_t>(row) * width_;
        for (int col = left; col < right; ++col) {
            const uint32_t p = in[col - x];
            if (!useKey || p != key) out[col] = p;
        }
    }
}

}  // namespace vcl
