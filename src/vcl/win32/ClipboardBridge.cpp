#include "vcl/win32/ClipboardBridge.h"

namespace vcl {

ClipboardBridge::ClipboardBridge(const wchar_t* windowClass, DWORD intervalMs)
    : class_(windowClass), intervalMs_(intervalMs) {}

ClipboardBridge::~ClipboardBridge() {
    if (!thread_) return;
    quit_ = true;
    SetEvent(changed_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(changed_);
}

bool ClipboardBridge::Start() {
    HWND window = FindWindowExW(HWND_MESSAGE, nullptr, class_, nullptr);
    if (!window) {
        Stop();
        return false;
    }
    if (!thread_) {
        changed_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (!changed_) return false;
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        if (!thread_) {
            CloseHandle(changed_);
            changed_ = nullptr;
            return false;
        }
    }
    window_ = window;
    waking_ = true;
    SetEvent(changed_);
    return true;
}

void ClipboardBridge::Stop() {
    if (!waking_) return;
    waking_ = false;
    SetEvent(changed_);
}

DWORD WINAPI ClipboardBridge::Run(void* self) {
    auto& bridge = *static_cast<ClipboardBridge*>(self);
    for (;;) {
        WaitForSingleObject(bridge.changed_, bridge.waking_ ? bridge.intervalMs_ : INFINITE);
        if (bridge.quit_) return 0;
        // Sent, not posted: posted wakes were seen to wait unread in the bridge's queue for
        // seconds, most likely while its thread sleeps on a mask left from a message it sent
        // itself while answering (Wine's nested wait for WM_RENDERFORMAT's reply), which lets
        // only sent messages through.
        if (bridge.waking_ && !SendNotifyMessageW(bridge.window_, WM_NULL, 0, 0)) bridge.waking_ = false;
    }
}

}  // namespace vcl
