#pragma once

#include <windows.h>

#include <atomic>

namespace vcl {

// The bridge between the Windows clipboard and another one, where a platform runs one in a
// thread of its own: under Wine, the desktop process's thread that answers X programs'
// requests for the clipboard, behind a message-only window. That thread can leave its answer
// to a request unsent (in Xlib's output buffer) until it wakes for something else, so a paste
// into an X program (a browser page, a GTK program) hangs for seconds. Woken with a message
// that does nothing, it sends what waits. The waking comes from a thread of its own, every
// interval while it is on: the program's own thread may be busy meanwhile (the capture's file,
// starting Paint), and an answer must not wait for it. (After waiting for a rendered format,
// the same thread sleeps where no message wakes it: ClipboardPlacer keeps it from ever having
// to.) On Windows there is no such window, and nothing is done.
class ClipboardBridge {
public:
    // The class of Wine's clipboard window.
    static constexpr const wchar_t* kWineClass = L"__wine_clipboard_manager";

    explicit ClipboardBridge(const wchar_t* windowClass, DWORD intervalMs);
    // Stops the waking thread and waits for it to end.
    ~ClipboardBridge();
    ClipboardBridge(const ClipboardBridge&) = delete;
    ClipboardBridge& operator=(const ClipboardBridge&) = delete;

    // Whether the platform has the bridge (its window is there).
    bool Present() const { return FindWindowExW(HWND_MESSAGE, nullptr, class_, nullptr) != nullptr; }
    // Looks for the bridge's window and, when there is one, wakes it every interval from now
    // on; false when there is none.
    bool Start();
    // No more waking.
    void Stop();
    // Whether the bridge is being woken (a window that has gone ends it).
    bool Waking() const { return waking_; }

private:
    // The waking thread: waits for a change, or an interval while waking is on.
    static DWORD WINAPI Run(void* self);

    const wchar_t* class_;
    const DWORD intervalMs_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<bool> waking_{false};
    std::atomic<bool> quit_{false};
    HANDLE changed_ = nullptr;  // set at a start, a stop and the end
    HANDLE thread_ = nullptr;
};

}  // namespace vcl
