/*
 * Links each control to its window through the window's user data, so that FromHandle can get back
 * from an HWND to its object. The link is cleared before the window is destroyed.
 */
#include "vcl/win32/TWinControl.h"

namespace vcl {

TWinControl::~TWinControl() { DestroyHandle(); }

void TWinControl::SetHandle(HWND handle) {
    DestroyHandle();
    handle_ = handle;
    if (handle_) SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TWinControl::DestroyHandle() {
    if (handle_ && IsWindow(handle_)) {
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
    handle_ = nullptr;
}

TWinControl* TWinControl::FromHandle(HWND child) {
    if (!child || !IsWindow(child)) return nullptr;
    auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(child, GWLP_USERDATA));
    // The window must also be the control's current one.
    return control && control->handle_ == child ? control : nullptr;
}

bool TWinControl::ParentMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

}  // namespace vcl
