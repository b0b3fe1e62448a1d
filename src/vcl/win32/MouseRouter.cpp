#include "vcl/win32/MouseRouter.h"

#include <windowsx.h>

#include "vcl/win32/THintTracker.h"
#include "vcl/win32/TControl.h"
#include "vcl/win32/TWindow.h"

namespace vcl {

namespace {

LPCWSTR CursorId(TCursor cursor) {
    switch (cursor) {
        case TCursor::crCross: return MAKEINTRESOURCEW(32515);      // IDC_CROSS
        case TCursor::crSizeAll: return MAKEINTRESOURCEW(32646);    // IDC_SIZEALL
        case TCursor::crHandPoint: return MAKEINTRESOURCEW(32649);  // IDC_HAND
        default: return MAKEINTRESOURCEW(32512);                    // IDC_ARROW
    }
}

TShiftState ShiftOf(WPARAM wParam) {
    TShiftState s;
    s.shift = (wParam & MK_SHIFT) != 0;
    s.ctrl = (wParam & MK_CONTROL) != 0;
    s.left = (wParam & MK_LBUTTON) != 0;
    s.right = (wParam & MK_RBUTTON) != 0;
    s.middle = (wParam & MK_MBUTTON) != 0;
    return s;
}

}  // namespace

void MouseRouter::Move(WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    TrackLeave();
    TControl* over = controls_.ControlAt(x, y);
    TControl* target = captured_ ? captured_ : over;
    // While a press holds the mouse, the hint stays with the control that has it: a window that
    // follows the mouse (the selector dragged by its background) reports moves over whatever
    // lies under the cursor before the window has caught up.
    if (hints_) hints_->HintMouseMove(target);
    if (target) target->MouseMove(ShiftOf(wParam), x - target->Left(), y - target->Top());
}

void MouseRouter::Button(UINT msg, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    const bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    const TMouseButton button = (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)   ? TMouseButton::mbLeft
                                : (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) ? TMouseButton::mbRight
                                                                                 : TMouseButton::mbMiddle;
    const TShiftState shift = ShiftOf(wParam);
    HWND window = window_.WindowHandle();
    if (down) {
        if (hints_) hints_->CancelHint();
        TControl* target = controls_.ControlAt(x, y);
        if (!target) return;
        if (button == TMouseButton::mbLeft) {
            // Only the left button captures the mouse: moves and the release then come to this
            // control wherever the cursor goes, and no hint shows until the release.
            captured_ = target;
            pressed_ = target;
            if (hints_) hints_->HoldHints(target);
            SetCapture(window);
        }
        target->MouseDown(button, shift, x - target->Left(), y - target->Top());
        return;
    }
    TControl* const over = controls_.ControlAt(x, y);
    TControl* target = over;
    bool click = false;
    if (button == TMouseButton::mbLeft) {
        // The press's capture is still the window's unless WM_CAPTURECHANGED said otherwise
        // (CaptureChanged): asking the platform would cost Wine a round trip to its server.
        const bool holding = captured_ != nullptr;
        if (captured_) target = captured_;
        click = pressed_ && pressed_ == target && target->ContainsPoint(x, y);
        if (captured_) {
            if (hints_) hints_->ReleaseHints();
            // Released off the window: the mouse has left the pressed control, so coming back
            // to it shows its hint again.
            if (!over && hints_) hints_->HintMouseMove(nullptr);
        }
        captured_ = nullptr;
        pressed_ = nullptr;
        if (holding) ReleaseCapture();
    }
    if (!target) return;
    if (click) target->Click();
    target->MouseUp(button, shift, x - target->Left(), y - target->Top());
}

void MouseRouter::Leave() {
    trackingLeave_ = false;
    if (hints_) hints_->HintMouseMove(nullptr);
}

void MouseRouter::CaptureChanged(HWND newCapture) {
    if (newCapture != window_.WindowHandle()) {
        if (captured_ && hints_) hints_->ReleaseHints();
        captured_ = nullptr;
        pressed_ = nullptr;
    }
    // Leave tracking does not outlive a capture: it is asked for again once the handler is done
    // (ApplyDeferred), so that a mouse that leaves straight after a drag still ends the hint of
    // the control it left.
    trackingLeave_ = false;
    leaveWanted_ = true;
}

void MouseRouter::ApplyDeferred() {
    if (!leaveWanted_) return;
    leaveWanted_ = false;
    TrackLeave();
}

void MouseRouter::TrackLeave() {
    HWND window = window_.WindowHandle();
    if (trackingLeave_ || !window) return;
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, window, 0};
    trackingLeave_ = TrackMouseEvent(&tme) != 0;
}

bool MouseRouter::SetControlCursor() {
    POINT p;
    HWND window = window_.WindowHandle();
    if (!GetCursorPos(&p) || !window) return false;
    ScreenToClient(window, &p);
    TControl* c = controls_.ControlAt(p.x, p.y);
    SetCursor(LoadCursorW(nullptr, CursorId(c ? c->Cursor() : TCursor::crDefault)));
    return true;
}

void MouseRouter::Reset() {
    leaveWanted_ = false;
    if (captured_ && hints_) hints_->ReleaseHints();
    captured_ = nullptr;
    pressed_ = nullptr;
    trackingLeave_ = false;
}

}  // namespace vcl
