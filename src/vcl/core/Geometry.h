// The one point, size and rectangle of the program and its class library, in pixels (screen or
// client coordinates, any sign: monitors left of or above the primary one are negative).
#pragma once

#include <cstdint>

namespace vcl {

struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int32_t width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle by its edges, right and bottom exclusive, as Win32's RECT. Its width and height are
// 64-bit, so that one spanning the whole coordinate range cannot overflow them.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;

    // The rectangle of `width` x `height` whose top-left pixel is (left, top).
    static constexpr Rect Sized(int32_t left, int32_t top, int32_t width, int32_t height) {
        return Rect{left, top, left + width, top + height};
    }
    static constexpr Rect At(Point origin, Size size) { return Sized(origin.x, origin.y, size.width, size.height); }
    constexpr int64_t Width() const { return int64_t(right) - left; }
    constexpr int64_t Height() const { return int64_t(bottom) - top; }
    constexpr Point Origin() const { return Point{left, top}; }
    constexpr bool Empty() const { return right <= left || bottom <= top; }
    // Whether the pixel at `p` lies inside.
    constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

}  // namespace vcl
