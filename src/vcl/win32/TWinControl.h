#pragma once

#include <windows.h>

#include "vcl/win32/TControl.h"

namespace vcl {

// A control with a window of its own, a child of its form's window. The
// form hands it the messages its window sends to the parent about itself (its colours), found
// from the child window.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner) : TControl(owner) {}
    ~TWinControl() override;

    bool HasOwnWindow() const override { return true; }
    HWND Handle() const { return handle_; }
    // Creates the control's window inside the form's window; the form calls it when its own
    // window is made, or, when it is made to be shown, once it is on screen.
    virtual void CreateHandle(HWND parent, HFONT font) = 0;
    void DestroyHandle();
    // The control whose window `child` is, or nullptr.
    static TWinControl* FromHandle(HWND child);
    // Runs when the control's window asks its parent something about itself (WM_CTLCOLOR*);
    // true when the control answered, with `result` the answer.
    virtual bool ParentMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    // Takes the window just made for this control (replacing any earlier one).
    void SetHandle(HWND handle);

private:
    HWND handle_ = nullptr;
};

}  // namespace vcl
