#pragma once

#include <windows.h>

#include "vcl/gdi/GdiCounter.h"

namespace vcl {

// The device context of one WM_PAINT: BeginPaint when made, EndPaint when the scope ends, so
// that an exception while painting still validates the window and frees the context.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window) { GdiCounter::Track(BeginPaint(window_, &paint_)); }
    ~PaintDC() { GdiCounter::EndPaint(window_, paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    HDC Handle() const { return paint_.hdc; }
    // The rectangle that needs painting.
    const RECT& PaintRect() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

}  // namespace vcl
