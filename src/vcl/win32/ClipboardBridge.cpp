#include "vcl/win32/ClipboardBridge.h"

namespace vcl {

bool ClipboardBridge::Find() {
    window_ = FindWindowExW(HWND_MESSAGE, nullptr, class_, nullptr);
    return window_ != nullptr;
}

bool ClipboardBridge::Wake() {
    if (window_ && !PostMessageW(window_, WM_NULL, 0, 0)) window_ = nullptr;
    return window_ != nullptr;
}

}  // namespace vcl
