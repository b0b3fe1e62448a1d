#include "vcl/win32/TWindow.h"

#include <algorithm>

#include "vcl/win32/Exceptions.h"
#include "vcl/win32/ExceptionGuard.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

TWindow::~TWindow() {
    deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), this), deferred_.end());
    DestroyWindowHandle();
}

void TWindow::Defer() {
    if (std::find(deferred_.begin(), deferred_.end(), this) == deferred_.end()) deferred_.push_back(this);
}

void TWindow::ApplyDeferredNow() {
    auto it = std::find(deferred_.begin(), deferred_.end(), this);
    if (it == deferred_.end()) return;
    deferred_.erase(it);
    ApplyDeferred();
}

void TWindow::ApplyAllDeferred() {
    while (!deferred_.empty()) {
        TWindow* next = deferred_.front();
        deferred_.erase(deferred_.begin());
        next->ApplyDeferred();
    }
}

void TWindow::CreateWindowHandle(const TWindowClass& windowClass, DWORD exStyle, const wchar_t* title, DWORD style,
                                 int left, int top, int width, int height, HWND parent, const std::string& what) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring className = ProgramName() + windowClass.name;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(instance, className.c_str(), &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &TWindow::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = windowClass.cursor ? LoadCursorW(nullptr, windowClass.cursor) : nullptr;
        wc.lpszClassName = className.c_str();
        if (!RegisterClassExW(&wc))
            throw Exception("Cannot register the window class of " + what + ": " +
                            win32_text::ErrorText(GetLastError()));
    }
    HWND made = CreateWindowExW(exStyle, className.c_str(), title, style, left, top, width, height, parent, nullptr,
                                instance, this);
    if (!made) throw Exception("Cannot create the window of " + what + ": " + win32_text::ErrorText(GetLastError()));
}

void TWindow::DestroyWindowHandle() {
    if (!hwnd_) return;
    HWND old = hwnd_;
    hwnd_ = nullptr;
    SetWindowLongPtrW(old, GWLP_USERDATA, 0);
    DestroyWindow(old);
}

LRESULT TWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return DefaultHandling(msg, wParam, lParam); }

// Runs for every message of every window of the class library: binds the window to the object
// that made it at the first message, then hands each message to that object's handler inside
// the exception display, and unbinds at the last. Work put off is done before a message from
// the loop is handled, and once the outermost handler is done; a message sent while a handler
// runs does not apply it.
LRESULT CALLBACK TWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (depth_ == 0 && !deferred_.empty()) ExceptionGuard::Run(&TWindow::ApplyAllDeferred);
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    bool handled = false;
    ++depth_;
    ExceptionGuard::Run([&] {
        result = self->HandleMessage(msg, wParam, lParam);
        handled = true;
    });
    --depth_;
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    if (depth_ == 0 && !deferred_.empty()) ExceptionGuard::Run(&TWindow::ApplyAllDeferred);
    return handled ? result : 0;
}

}  // namespace vcl
