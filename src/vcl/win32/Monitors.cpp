/*
 * Lists the monitors through an enumeration callback that fills a Listing passed as its LPARAM,
 * falling back to the primary screen so that the list is never empty, and derives the pointer's
 * limits from the virtual screen.
 */
#include "vcl/win32/Monitors.h"

#include <windows.h>

namespace vcl {

namespace {

struct Listing {
    bool work;
    std::vector<ScreenRect> rects;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* l = reinterpret_cast<Listing*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = l->work ? info.rcWork : info.rcMonitor;
        l->rects.push_back(ScreenRect{r.left, r.top, r.right, r.bottom});
    }
    // TRUE keeps the enumeration going, so a monitor that cannot be queried is left out without
    // losing the rest.
    return TRUE;
}

std::vector<ScreenRect> List(bool work) {
    Listing listing{work, {}};
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&listing));
    if (listing.rects.empty()) {
        RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (work) SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
        listing.rects.push_back(ScreenRect{r.left, r.top, r.right, r.bottom});
    }
    return listing.rects;
}

}  // namespace

std::vector<ScreenRect> Monitors::Bounds() { return List(false); }

std::vector<ScreenRect> Monitors::WorkAreas() { return List(true); }

ScreenRect Monitors::PointerReach() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // A 1920 x 1080 desktop at 0,0 gives a right edge of 1919, exclusive, so the last column
    // within reach is 1918.
    return ScreenRect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1, y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace vcl
