/*
 * Ties a Win32 window to the object that handles its messages. CreateWindowHandle registers the
 * class if needed and passes the object to CreateWindowExW; WindowProc picks it up at WM_NCCREATE,
 * stores it in the window's user data and from then on calls its HandleMessage. The link is cut by
 * DestroyWindowHandle, or at WM_NCDESTROY when the window is destroyed some other way.
 */
#include "vcl/TWindow.h"

#include "vcl/Exceptions.h"
#include "vcl/TApplication.h"
#include "vcl/Win32Text.h"

namespace vcl {

TWindow::~TWindow() { DestroyWindowHandle(); }

void TWindow::CreateWindowHandle(const TWindowClass& windowClass, DWORD exStyle, const wchar_t* title,
                                 DWORD style, int left, int top, int width, int height, HWND parent,
                                 const std::string& what) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A class that exists already is used as it stands, with the cursor and icon of its first
    // registration.
    if (!GetClassInfoExW(instance, windowClass.name, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &TWindow::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = windowClass.cursor ? LoadCursorW(nullptr, windowClass.cursor) : nullptr;
        wc.hIcon = windowClass.icon ? LoadIconW(instance, windowClass.icon) : nullptr;
        wc.lpszClassName = windowClass.name;
        if (!RegisterClassExW(&wc))
            throw Exception("Cannot register the window class of " + what + ": " +
                            win32_text::ErrorText(GetLastError()));
    }
    HWND made = CreateWindowExW(exStyle, windowClass.name, title, style, left, top, width, height, parent,
                                nullptr, instance, this);
    // The handle is only tested here, since WindowProc has set hwnd_ during the call.
    if (!made) throw Exception("Cannot create the window of " + what + ": " + win32_text::ErrorText(GetLastError()));
}

void TWindow::DestroyWindowHandle() {
    if (!hwnd_) return;
    HWND old = hwnd_;
    hwnd_ = nullptr;
    // The link goes first, so that the messages DestroyWindow sends get default handling; in the
    // destructor the derived part of the object is already gone.
    SetWindowLongPtrW(old, GWLP_USERDATA, 0);
    DestroyWindow(old);
}

LRESULT TWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return DefaultHandling(msg, wParam, lParam); }

// Runs for every message of every window of the class library: binds the window to the object
// that made it at the first message, then hands each message to that object's handler inside
// the exception display, and unbinds at the last.
LRESULT CALLBACK TWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A top-level window can get messages such as WM_GETMINMAXINFO before WM_NCCREATE, when no
    // object is bound yet.
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    bool handled = false;
    TApplication::Guard([&] {
        result = self->HandleMessage(msg, wParam, lParam);
        // Not reached when the handler throws, and the message is then answered with 0.
        handled = true;
    });
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return handled ? result : 0;
}

}  // namespace vcl
