#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vcl {

// A kind of window of the class library: the name its window class is registered under, and
// the system cursor it shows (none when null).
// A window class of the library: its name is the program's (TWindow::SetProgramName) followed
// by `name`, so that the program's windows are told apart from any other's.
struct TWindowClass {
    const wchar_t* name;
    LPCWSTR cursor = nullptr;
};

// One window of the class library and the object that handles its messages. Every window is
// made the same way: its class is registered on first use, the object travels through
// CreateWindowExW and is bound to the window at its first message (WM_NCCREATE), every message
// runs the object's handler inside the application's exception display, and the object destroys
// its window, or learns at WM_NCDESTROY that the system did. A window may put work on its window
// off (Defer): it is done when the outermost handler returns, and before the next message.
class TWindow {
    static std::wstring& ProgramName() {
        static std::wstring name;
        return name;
    }

public:
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The window, or nullptr while there is none.
    HWND WindowHandle() const { return hwnd_; }

    // Does the work every window has put off, now, even inside a handler.
    static void ApplyAllDeferred();

protected:
    TWindow() = default;
    virtual ~TWindow();

    // Creates the window, bound to this object; an Exception naming `what` when it cannot.
    // The program's name, which begins the name of every class the library registers; set once,
    // before the first window.
    static void SetProgramName(const std::wstring& name) { ProgramName() = name; }
    void CreateWindowHandle(const TWindowClass& windowClass, DWORD exStyle, const wchar_t* title, DWORD style, int left,
                            int top, int width, int height, HWND parent, const std::string& what);
    // Unbinds the window, then destroys it: no handler of this object runs while it goes.
    void DestroyWindowHandle();
    // Runs for every message of the window while it is bound; the default is the system's.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Asks for ApplyDeferred to run before the next message is handled.
    void Defer();
    // Runs this window's deferred work now, if it has any.
    void ApplyDeferredNow();
    // Does the work put off with Defer.
    virtual void ApplyDeferred() {}
    LRESULT DefaultHandling(UINT msg, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd_, msg, wParam, lParam);
    }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    static inline std::vector<TWindow*> deferred_;  // windows with work put off, oldest first
    static inline int depth_ = 0;                   // handlers running, nested ones included
};

}  // namespace vcl
