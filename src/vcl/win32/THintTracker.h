#pragma once

namespace vcl {

class TControl;

// Where a form reports what the mouse does for the hints: the control under it, a press that
// captures it and its release. The application shows the hints; the forms only report.
class THintTracker {
public:
    // The control under the mouse on every move (nullptr when it leaves the form).
    virtual void HintMouseMove(TControl* control) = 0;
    // A button press hides the hint until the mouse moves to another control.
    virtual void CancelHint() = 0;
    // A left-button press that captures the mouse to `control`: no hint shows until
    // ReleaseHints, whatever the mouse passes over.
    virtual void HoldHints(TControl* control) = 0;
    virtual void ReleaseHints() = 0;

protected:
    ~THintTracker() = default;
};

}  // namespace vcl
