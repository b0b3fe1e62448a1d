#pragma once

#include <windows.h>

namespace vcl {

// The bridge between the Windows clipboard and another one, where a platform runs one in a
// thread of its own: under Wine, the desktop process's thread that answers X programs'
// requests for the clipboard, behind a message-only window. Under load that thread can leave
// a request unanswered until it wakes for something else, so a paste into an X program (a
// browser page) hangs for seconds or for good. Woken with a message that does nothing, it
// answers what waits. On Windows there is no such window, and nothing is done.
class ClipboardBridge {
public:
    // The class of Wine's clipboard window.
    static constexpr const wchar_t* kWineClass = L"__wine_clipboard_manager";

    explicit ClipboardBridge(const wchar_t* windowClass = kWineClass) : class_(windowClass) {}
    ClipboardBridge(const ClipboardBridge&) = delete;
    ClipboardBridge& operator=(const ClipboardBridge&) = delete;

    // Looks for the bridge's window; true when there is one.
    bool Find();
    // Wakes the bridge found last; false when there is none (a window that has gone is forgotten).
    bool Wake();

private:
    const wchar_t* class_;
    HWND window_ = nullptr;
};

}  // namespace vcl
