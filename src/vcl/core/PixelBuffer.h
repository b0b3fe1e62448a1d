#pragma once

#include <cstdint>

namespace vcl {

// A view of 32-bit pixels (0x00RRGGBB, top-down rows) that forms compose their controls into
// before one block transfer to the window. The buffer covers the rectangle of the form that
// starts at (originX, originY); drawing calls take form coordinates and clip to the buffer.
class PixelBuffer {
public:
    PixelBuffer(uint32_t* pixels, int width, int height, int originX = 0, int originY = 0)
        : pixels_(pixels), width_(width), height_(height), originX_(originX), originY_(originY) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixel at form coordinates (x, y), which must lie in the buffer.
    uint32_t At(int x, int y) const { return pixels_[static_cast<int64_t>(y - originY_) * width_ + (x - originX_)]; }

    void FillRect(int left, int top, int right, int bottom, uint32_t rgb);
    void HLine(int x0, int x1, int y, uint32_t rgb) { FillRect(x0, y, x1, y + 1, rgb); }
    void VLine(int x, int y0, int y1, uint32_t rgb) { FillRect(x, y0, x + 1, y1, rgb); }
    // Copies a picture of w x h pixels to (x, y), clipped to the clip rectangle and the buffer.
    // With a key, pixels of exactly that colour are skipped.
    void Draw(int x, int y, const uint32_t* src, int w, int h, int clipLeft, int clipTop, int clipRight, int clipBottom,
              bool useKey, uint32_t key);

private:
    uint32_t* pixels_;
    int width_;
    int height_;
    int originX_;
    int originY_;
};

}  // namespace vcl
