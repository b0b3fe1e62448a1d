#include "vcl/win32/THintWindow.h"

#include "vcl/core/HintPlacement.h"
#include "vcl/gdi/PaintDC.h"
#include "vcl/gdi/SelectedObject.h"
#include "vcl/gdi/WindowDC.h"
#include "vcl/win32/Monitors.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

namespace {
const TWindowClass kHintClass{L"Hint", MAKEINTRESOURCEW(32512) /* IDC_ARROW */};
constexpr int kPadding = 3;

HFONT HintFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
}  // namespace

void THintWindow::ShowAt(const std::string& text, int x, int y) {
    if (!WindowHandle())
        CreateWindowHandle(kHintClass, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"", WS_POPUP | WS_BORDER,
                           0, 0, 0, 0, nullptr, "the hint");
    HWND handle = WindowHandle();
    text_ = text;
    wide_ = win32_text::Widen(text);
    SetWindowTextW(handle, wide_.c_str());  // also names the window for accessibility tools
    RECT r{0, 0, 400, 0};
    {
        const WindowDC dc = WindowDC::OfClient(handle);
        const SelectedObject font(dc.Handle(), HintFont());
        DrawTextW(dc.Handle(), wide_.c_str(), wide_.size(), &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    }
    // The text, its padding and the one-pixel border on each side, both ways.
    const int w = r.right + 2 * kPadding + 2, h = r.bottom + 2 * kPadding + 2;
    // On the monitor under the cursor, inside its work area (whatever its coordinates).
    const Point cursor{x, y};
    const Point at = HintPlacement::Place(cursor, Size{w, h}, Monitors::WorkAreaAt(cursor));
    SetWindowPos(handle, HWND_TOPMOST, at.x, at.y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(handle, nullptr, TRUE);
    showing_ = true;
}

void THintWindow::Hide() {
    if (WindowHandle() && showing_) ShowWindow(WindowHandle(), SW_HIDE);
    showing_ = false;
}

void THintWindow::Paint() {
    const PaintDC dc(WindowHandle());
    RECT r;
    GetClientRect(WindowHandle(), &r);
    FillRect(dc.Handle(), &r, GetSysColorBrush(COLOR_INFOBK));
    const SelectedObject font(dc.Handle(), HintFont());
    SetBkMode(dc.Handle(), TRANSPARENT);
    SetTextColor(dc.Handle(), GetSysColor(COLOR_INFOTEXT));
    InflateRect(&r, -kPadding, -kPadding);
    DrawTextW(dc.Handle(), wide_.c_str(), wide_.size(), &r, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

LRESULT THintWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: Paint(); return 0;
        case WM_NCHITTEST:
            // The mouse has come onto the hint, on its way to what lies under it: the hint goes
            // at once, so that the press that follows reaches that window. (A hint that only
            // answered HTTRANSPARENT would still take the press where each top-level window is
            // a window of the display server of its own, as under Wine.)
            Hide();
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        default: return DefaultHandling(msg, wParam, lParam);
    }
}

}  // namespace vcl
