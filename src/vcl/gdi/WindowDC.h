#pragma once

#include <windows.h>

#include "vcl/gdi/GdiCounter.h"

namespace vcl {

// A device context borrowed from a window or the screen (GetDC or GetWindowDC), counted, and
// given back with ReleaseDC when the scope ends.
class WindowDC {
public:
    // The client area's context (GetDC); the screen's for a null window.
    static WindowDC OfClient(HWND window) { return WindowDC(window, GetDC(window)); }
    // The whole window's context, non-client area included (GetWindowDC); the screen's for a
    // null window.
    static WindowDC OfWindow(HWND window) { return WindowDC(window, GetWindowDC(window)); }
    ~WindowDC() { GdiCounter::ReleaseDC(window_, dc_); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    // Moved, the context goes with it.
    WindowDC(WindowDC&& other) noexcept : window_(other.window_), dc_(other.dc_) { other.dc_ = nullptr; }

    // Null when the system had no context to give.
    HDC Handle() const { return dc_; }

private:
    WindowDC(HWND window, HDC dc) : window_(window), dc_(GdiCounter::Track(dc)) {}

    HWND window_;
    HDC dc_;
};

}  // namespace vcl
