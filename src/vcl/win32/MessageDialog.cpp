#include "vcl/win32/MessageDialog.h"

#include "vcl/win32/TWindow.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

namespace {

// The gap left between a box placed beside the main form and the form.
constexpr int kGap = 8;

// The rectangle the box must leave uncovered while it is up, on this thread only.
thread_local RECT keepClear{};
thread_local HHOOK placingHook = nullptr;

bool Overlaps(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

// Where a box of w x h goes inside the work area `area` so that it leaves `tile` uncovered:
// centred when that is clear of it; otherwise centred across below the tile, above it, to its
// right or to its left, the first that fits; centred as a last resort.
POINT PlaceBeside(const RECT& area, const RECT& tile, int w, int h) {
    const int cx = area.left + (area.right - area.left - w) / 2;
    const int cy = area.top + (area.bottom - area.top - h) / 2;
    const RECT centred{cx, cy, cx + w, cy + h};
    if (!Overlaps(centred, tile)) return {cx, cy};
    const POINT tries[] = {
        {cx, tile.bottom + kGap},
        {cx, tile.top - kGap - h},
        {tile.right + kGap, cy},
        {tile.left - kGap - w, cy},
    };
    for (const POINT& p : tries) {
        const RECT r{p.x, p.y, p.x + w, p.y + h};
        if (r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom &&
            !Overlaps(r, tile))
            return p;
    }
    return {cx, cy};
}

// Runs after each message a window of this thread has handled; once the box has laid itself
// out (WM_INITDIALOG, before it is first shown), moves it clear of the main form and takes the
// hook away, so no other window is ever moved by it.
LRESULT CALLBACK PlaceBox(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = placingHook;
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    wchar_t cls[8] = {};
    if (code == HC_ACTION && message->message == WM_INITDIALOG && GetClassNameW(message->hwnd, cls, 8) &&
        lstrcmpW(cls, L"#32770") == 0) {
        UnhookWindowsHookEx(hook);
        placingHook = nullptr;
        // On the monitor that shows the main form, inside its work area.
        RECT r;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetWindowRect(message->hwnd, &r) &&
            GetMonitorInfoW(MonitorFromRect(&keepClear, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
            const POINT p = PlaceBeside(monitor.rcWork, keepClear, r.right - r.left, r.bottom - r.top);
            SetWindowPos(message->hwnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void MessageDialog(const std::string& text, const std::string& title, unsigned icon, HWND mainWindow) {
    // The screen as the handler left it so far, windows it hid gone, before the box waits.
    TWindow::ApplyAllDeferred();
    HWND owner = mainWindow;
    // Owned by the visible main form, the box is modal to it and stays above it, as owned
    // windows do; without one it is top-most and modal to the whole thread.
    UINT flags = MB_OK | MB_TOPMOST | MB_SETFOREGROUND | icon;
    flags |= owner ? MB_APPLMODAL : MB_TASKMODAL;
    keepClear = RECT{};
    if (owner) GetWindowRect(owner, &keepClear);
    const bool placed = !IsRectEmpty(&keepClear);
    if (placed) placingHook = SetWindowsHookExW(WH_CALLWNDPROCRET, PlaceBox, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, win32_text::Widen(text).c_str(), win32_text::Widen(title).c_str(), flags);
    if (placingHook) {
        UnhookWindowsHookEx(placingHook);
        placingHook = nullptr;
    }
}

}  // namespace vcl
