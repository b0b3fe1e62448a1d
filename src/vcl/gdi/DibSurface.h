#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "vcl/gdi/GdiObject.h"
#include "vcl/gdi/MemoryDC.h"
#include "vcl/gdi/SelectedObject.h"

namespace vcl {

// A 32-bit top-down picture (a DIB section of 0x00RRGGBB pixels) kept selected into a memory
// context of its own, for GDI to draw or copy into and for the program to read: made once and
// made anew only when its size changes, so that redrawing it costs no GDI objects.
class DibSurface {
public:
    DibSurface() = default;
    ~DibSurface() { Release(); }
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // Makes the picture width x height (both at least 1); false when the system cannot.
    bool Resize(int width, int height);
    // The context the picture is selected into, null before a successful Resize.
    HDC Dc() const { return bits_ ? dc_->Handle() : nullptr; }
    uint32_t* Bits() const { return bits_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Release();

    std::unique_ptr<MemoryDC> dc_;
    GdiBitmap bitmap_;
    std::unique_ptr<SelectedObject> selected_;  // freed before the bitmap, which it selects
    uint32_t* bits_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace vcl
