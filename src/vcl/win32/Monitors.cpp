#include "vcl/win32/Monitors.h"

#include <windows.h>

namespace vcl {

namespace {

Rect Of(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

Rect PrimaryScreen() { return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

struct Listing {
    bool work;
    std::vector<Rect> rects;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* l = reinterpret_cast<Listing*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) l->rects.push_back(Of(l->work ? info.rcWork : info.rcMonitor));
    return TRUE;
}

std::vector<Rect> List(bool work) {
    Listing listing{work, {}};
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&listing));
    if (listing.rects.empty()) {
        RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (work) SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
        listing.rects.push_back(Of(r));
    }
    return listing.rects;
}

}  // namespace

std::vector<Rect> Monitors::Bounds() { return List(false); }

std::vector<Rect> Monitors::WorkAreas() { return List(true); }

Rect Monitors::WorkAreaAt(Point p) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromPoint(POINT{p.x, p.y}, MONITOR_DEFAULTTONEAREST), &monitor))
        return Of(monitor.rcWork);
    return PrimaryScreen();
}

Rect Monitors::PointerReach() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return Rect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1, y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace vcl
