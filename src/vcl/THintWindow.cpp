/*
 * Shows one line of text in a small popup window near the mouse, creating the window at the first
 * showing and reusing it afterwards. ShowAt stores the text, measures it in the font that Paint
 * also uses, has HintPlacement choose the spot and shows the window without activating it. The
 * drawing follows when WM_PAINT reaches WindowProc, which finds the object through the pointer
 * kept in the window's user data.
 */
#include "vcl/THintWindow.h"

#include "vcl/HintPlacement.h"
#include "vcl/Win32Text.h"

namespace vcl {

namespace {
const wchar_t kClassName[] = L"RecorteHint";
constexpr int kPadding = 3;

HFONT HintFont() {
    // A stock font belongs to the system, so nobody has to delete it.
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}
}  // namespace

THintWindow::~THintWindow() {
    if (handle_) DestroyWindow(handle_);
}

void THintWindow::ShowAt(const std::string& text, int x, int y) {
    if (!handle_) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        // For a second hint window the class already exists; the call then fails, and the creation
        // below uses the registered class.
        RegisterClassW(&wc);
        handle_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, L"",
                                  WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!handle_) return;
        // Messages sent during the creation arrive before this pointer is set, which is why
        // WindowProc checks for null.
        SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    text_ = text;
    wide_ = win32_text::Widen(text);
    SetWindowTextW(handle_, wide_.c_str());  // also names the window for accessibility tools
    HDC dc = GetDC(handle_);
    HGDIOBJ old = SelectObject(dc, HintFont());
    RECT r{0, 0, 400, 0};
    // DT_CALCRECT only measures: for a single line it moves r.right to the end of the text, so the
    // 400 is no limit. DT_NOPREFIX keeps an ampersand as a plain character.
    DrawTextW(dc, wide_.c_str(), wide_.size(), &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(handle_, dc);
    // The text, its padding and the one-pixel border on each side, both ways.
    const int w = r.right + 2 * kPadding + 2, h = r.bottom + 2 * kPadding + 2;
    // On the monitor under the cursor, inside its work area (whatever its coordinates).
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in; the primary screen's full area is then
    // used.
    monitor.cbSize = sizeof monitor;
    ScreenRect work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &monitor))
        work = ScreenRect{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
    // A text measuring 100 by 13 gives a window of 108 by 21.
    const HintPlacement::Spot spot = HintPlacement::Place(x, y, w, h, work);
    SetWindowPos(handle_, HWND_TOPMOST, spot.left, spot.top, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A window already showing at the same place and size would otherwise keep the old text.
    InvalidateRect(handle_, nullptr, TRUE);
    showing_ = true;
}

void THintWindow::Hide() {
    if (handle_ && showing_) ShowWindow(handle_, SW_HIDE);
    showing_ = false;
}

void THintWindow::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(handle_, &ps);
    RECT r;
    GetClientRect(handle_, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
    HGDIOBJ old = SelectObject(dc, HintFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    // Undoes the padding added in ShowAt: a client area of 106 by 19 leaves 100 by 13 for the
    // text.
    InflateRect(&r, -kPadding, -kPadding);
    DrawTextW(dc, wide_.c_str(), wide_.size(), &r, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, old);
    EndPaint(handle_, &ps);
}

// Runs for every message of the hint window: it paints itself and never takes the mouse.
LRESULT CALLBACK THintWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<THintWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
        case WM_PAINT:
            if (self) {
                self->Paint();
                return 0;
            }
            break;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace vcl
