#pragma once

#include <windows.h>

namespace vcl {

// Counts the GDI objects (regions, device contexts, bitmaps, fonts) that the class library and
// the program create or borrow and free, so that leaks show up where the system does not report
// them (Wine's GetGuiResources always answers 0). The scope classes (GdiObject, PaintDC,
// WindowDC, MemoryDC) count through it. A region handed to a window as its shape is the window's
// from then on and leaves the count once the window took it.
class GdiCounter {
public:
    // Counts a handle just made or borrowed (a null handle counts nothing).
    template <class Handle>
    static Handle Track(Handle handle) {
        if (handle) ++live_;
        return handle;
    }
    static void Delete(HGDIOBJ object) {
        if (object && DeleteObject(object)) --live_;
    }
    static void DeleteDC(HDC dc) {
        if (dc && ::DeleteDC(dc)) --live_;
    }
    // Gives a device context borrowed with GetDC or GetWindowDC back.
    static void ReleaseDC(HWND window, HDC dc) {
        if (dc && ::ReleaseDC(window, dc)) --live_;
    }
    // Ends a paint begun with BeginPaint.
    static void EndPaint(HWND window, const PAINTSTRUCT& paint) {
        if (paint.hdc) {
            ::EndPaint(window, &paint);
            --live_;
        }
    }
    // Gives the region to the window as its shape. True when the window took it: the region is
    // then the window's and must not be used or deleted; otherwise it is still the caller's.
    static bool HandToWindow(HWND window, HRGN region, bool redraw) {
        if (!region || !SetWindowRgn(window, region, redraw ? TRUE : FALSE)) return false;
        --live_;
        return true;
    }
    static long Live() { return live_; }

private:
    static inline long live_ = 0;
};

}  // namespace vcl
