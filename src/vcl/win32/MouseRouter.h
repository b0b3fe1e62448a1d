#pragma once

#include <windows.h>

namespace vcl {

class TControl;
class TWindow;
class THintTracker;

// What the router needs of the window whose mouse it routes: the control at a point of it.
class TControlFinder {
public:
    // The topmost visible control at a point of the client area, or nullptr.
    virtual TControl* ControlAt(int x, int y) const = 0;

protected:
    ~TControlFinder() = default;
};

// Delivers a form's mouse messages to its controls: to the control under the mouse, or, from a
// left-button press to its release, to the control the press captured the mouse to (other
// buttons capture nothing). It also reports the control under the mouse for hints, notices the
// mouse leaving the window, and shows each control's cursor.
class MouseRouter {
public:
    // `hints` hears what the mouse does for the hints; nullptr for a window without any.
    MouseRouter(const TWindow& window, const TControlFinder& controls, THintTracker* hints)
        : window_(window), controls_(controls), hints_(hints) {}
    MouseRouter(const MouseRouter&) = delete;
    MouseRouter& operator=(const MouseRouter&) = delete;

    // Runs for WM_MOUSEMOVE.
    void Move(WPARAM wParam, LPARAM lParam);
    // Runs for the presses and releases of the left, right and middle buttons.
    void Button(UINT msg, WPARAM wParam, LPARAM lParam);
    // Runs for WM_MOUSELEAVE.
    void Leave();
    // Runs for WM_CAPTURECHANGED: a capture taken by another window ends the press. The leave
    // tracking, which a capture ends, is asked for again by ApplyDeferred: the release that
    // ended the capture may run a command first (a copy of the screen), which waits for none of it.
    void CaptureChanged(HWND newCapture);
    // Runs for WM_SETCURSOR over the client area: the cursor of the control under the mouse.
    // False when the cursor position cannot be read.
    bool SetControlCursor();
    // Asks again for the leave tracking a capture ended; run once the handler is done.
    void ApplyDeferred();
    bool LeaveWanted() const { return leaveWanted_; }
    // Forgets the press and the leave tracking, for a window that goes.
    void Reset();

private:
    // Asks for WM_MOUSELEAVE when the mouse leaves the window, unless already asked.
    void TrackLeave();

    const TWindow& window_;
    const TControlFinder& controls_;
    THintTracker* hints_;
    TControl* captured_ = nullptr;  // the control a left-button press captured the mouse to
    TControl* pressed_ = nullptr;   // the control the left button went down on, for its click
    bool trackingLeave_ = false;
    bool leaveWanted_ = false;  // a capture ended: leave tracking to be asked for again
};

}  // namespace vcl
