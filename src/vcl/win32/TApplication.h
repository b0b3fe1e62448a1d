#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vcl/win32/ExceptionGuard.h"
#include "vcl/win32/Exceptions.h"
#include "vcl/win32/TComponent.h"
#include "vcl/win32/TFormHost.h"
#include "vcl/win32/TWindow.h"

namespace vcl {

class TControl;
class TForm;
class THintWindow;

// The program as a whole: creates the forms (the first is the main form), runs the message
// loop until the main form closes, shows hints, and displays every exception that escapes a handler.
// Its hidden, message-only window takes the loop's own messages and carries the hint timers.
class TApplication : public TComponent, public TWindow, public TFormHost {
public:
    TApplication();
    ~TApplication() override;

    // Prepares the process for the program named `programName` (the title of its boxes, the
    // start of its window classes' names): system libraries only from the system directory, the
    // hidden window that takes the loop's own messages and carries the hint timers.
    void Initialize(const std::string& programName);
    // Creates a form into `form`; the first one created becomes the main form. A form whose
    // layout says Visible is shown at once.
    template <class T>
    void CreateForm(T*& form) {
        form = new T(this);
        forms_.push_back(form);
        if (!mainForm_) mainForm_ = form;
        if (form->VisibleAtCreation()) form->Show();
    }
    // Creates a form into `form` once the message loop runs (OnLoop): a form nobody can reach
    // before the main form is on screen costs the start-up nothing.
    // One that cannot be built ends the program, as it would have before the loop.
    template <class T>
    void CreateFormOnLoop(T*& form) {
        OnLoop(this, [this, &form] {
            try {
                CreateForm(form);
            } catch (const std::exception& e) {
                ShowException(e);
                Terminate();
            }
        });
    }
    // Runs `work` as soon as the message loop takes messages: after what comes before the loop
    // (the main form shown), and before any input the loop takes, which waits behind it. `key`
    // is who asked; Forget(key) drops what it asked for that has not run yet.
    void OnLoop(const void* key, std::function<void()> work) override;
    void Forget(const void* key) override;
    // Shows the main form and runs the message loop until the main form is closed; then frees
    // the forms.
    void Run();
    void Terminate() override;

    TForm* MainForm() const override { return mainForm_; }
    HWND Handle();
    // The main form's window while it is on the screen, else nullptr: what a message box stands
    // in front of.
    HWND ShownMainWindow() const;
    // Before a copy of the area (screen pixels): every form hidden in this handler that still
    // shows over it leaves the screen now; the others go when the handler is done.
    void UncoverArea(int left, int top, int width, int height);
    const std::string& Title() const { return title_; }

    // The exception display: a message box with the exception's message.
    void ShowException(const std::exception& e);
    // Runs `fn`, showing any exception that escapes it instead of letting it leave the handler.
    template <class Fn>
    static void Guard(Fn&& fn) noexcept;

    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int ms) { hintHidePause_ = ms; }
    // Forms report the control under the mouse on every move (nullptr when it leaves them).
    void HintMouseMove(TControl* control) override;
    // A button press hides the hint until the mouse moves to another control; so does a
    // command that copies the screen.
    void CancelHint() override;
    // A left-button press that captures the mouse to `control`: the hint goes, and none shows
    // until ReleaseHints, whatever the mouse passes over; the hint then stays off until the
    // mouse goes to another control.
    void HoldHints(TControl* control) override;
    void ReleaseHints() override;
    // The hint now on screen, empty when none is shown.
    std::string ShownHint() const;

private:
    // Runs for every message of the hidden window: the hint timers, and a close request from
    // outside, which closes the main form.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnHintTimer(UINT_PTR id);
    // The hint timers, each killed only while it runs: a press, a release and every copy of the
    // screen stop them, and most of the time none runs.
    void StartHintTimer(UINT_PTR id, int ms);
    void StopHintTimer(UINT_PTR id);
    // Runs what OnLoop was asked, in the order asked (work that asks for more runs it too).
    void RunOnLoopWork();

    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
    bool terminated_ = false;
    std::string title_;
    int hintPause_ = 500;  // how long the mouse rests on a control before its hint shows
    int hintHidePause_ = 2500;
    TControl* hintControl_ = nullptr;
    bool hintsHeld_ = false;
    unsigned hintTimers_ = 0;  // bit n: hint timer n runs
    std::unique_ptr<THintWindow> hintWindow_;
    std::vector<std::pair<const void*, std::function<void()>>> onLoop_;
};

// The program's one application object.
extern TApplication* const Application;

template <class Fn>
void TApplication::Guard(Fn&& fn) noexcept {
    ExceptionGuard::Run(std::forward<Fn>(fn));
}

}  // namespace vcl
