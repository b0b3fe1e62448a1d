#pragma once

#include <windows.h>

namespace vcl {

// Counts the GDI objects (regions, device contexts, bitmaps, fonts) that the class library and
// the program create and free, so that leaks show up where the system does not report them
// (Wine's GetGuiResources always answers 0). A region handed to a window as its shape is the
// window's from then on and leaves the count at that moment.
class GdiCounter {
public:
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
    // Gives the region to the window as its shape; the region must not be used afterwards.
    static void HandToWindow(HWND window, HRGN region, bool redraw) {
        if (region) --live_;
        SetWindowRgn(window, region, redraw ? TRUE : FALSE);
    }
    static long Live() { return live_; }

private:
    static inline long live_ = 0;
};

}  // namespace vcl
