#include "vcl/win32/TApplication.h"

#include "vcl/win32/MessageDialog.h"
#include "vcl/win32/TControl.h"
#include "vcl/win32/TForm.h"
#include "vcl/win32/THintWindow.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

namespace {

const TWindowClass kApplicationClass{L"Application"};
constexpr UINT_PTR kShowHintTimer = 1;
constexpr UINT_PTR kHideHintTimer = 2;
constexpr UINT kRunOnLoop = WM_APP;            // posted to the hidden window: OnLoop's work is waiting
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

TApplication& TheApplication() {
    static TApplication* app = new TApplication;  // lives until the process ends
    return *app;
}

}  // namespace

TApplication* const Application = &TheApplication();

void ExceptionGuard::Show(const std::exception& e) { Application->ShowException(e); }

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize(const std::string& programName) {
    title_ = programName;
    SetProgramName(win32_text::Widen(programName).c_str());
    // Libraries loaded from now on come from the system directory only: a DLL planted beside
    // the program or in the working directory is never picked up.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault) setDefault(kSearchSystem32);
    SetDllDirectoryW(L"");
    Handle();
}

HWND TApplication::Handle() {
    if (!WindowHandle())
        // A message-only window: it only receives the loop's own messages and the hints' timers,
        // so it never costs a window on the display.
        CreateWindowHandle(kApplicationClass, 0, win32_text::Widen(title_).c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                           "the application");
    return WindowHandle();
}

void TApplication::OnLoop(const void* key, std::function<void()> work) {
    // One message carries all the work waiting; posted messages come out of the queue before
    // input does.
    if (onLoop_.empty()) PostMessageW(Handle(), kRunOnLoop, 0, 0);
    onLoop_.emplace_back(key, std::move(work));
}

// Drops work still waiting under `key`; work already started has left the queue and runs on.
void TApplication::Forget(const void* key) {
    std::erase_if(onLoop_, [key](const auto& entry) { return entry.first == key; });
}

void TApplication::RunOnLoopWork() {
    while (!onLoop_.empty()) {
        // The entry leaves the queue before it runs, so the work may itself call OnLoop or Forget.
        // Work it adds is picked up by this same loop, and a message that later finds the queue
        // empty does nothing.
        std::function<void()> work = std::move(onLoop_.front().second);
        onLoop_.erase(onLoop_.begin());
        Guard(work);
    }
}

void TApplication::Run() {
    if (mainForm_ && !terminated_) mainForm_->Show();
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on failure, and both end the loop; terminated_ also
    // covers a Terminate that came before Run.
    while (!terminated_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    hintWindow_.reset();
    hintControl_ = nullptr;
    while (!forms_.empty()) {
        TForm* last = forms_.back();
        // Taken off the list first, so forms_ holds no pointer to a form being destroyed.
        forms_.pop_back();
        delete last;
    }
    mainForm_ = nullptr;
}

void TApplication::UncoverArea(int left, int top, int width, int height) {
    // Right and bottom lie just outside the area: left 10 and width 30 give right 40.
    const RECT area{left, top, left + width, top + height};
    for (TForm* form : forms_) form->TakeOffArea(area);
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::ShowException(const std::exception& e) {
    std::string text = e.what();
    if (text.empty()) text = "Error";
    if (text.back() != '.' && text.back() != '!') text += '.';
    MessageDialog(text, title_, MB_ICONERROR, ShownMainWindow());
}

HWND TApplication::ShownMainWindow() const {
    if (!mainForm_ || !mainForm_->Visible()) return nullptr;
    HWND h = mainForm_->Handle();
    return IsWindowVisible(h) ? h : nullptr;
}

void TApplication::HintMouseMove(TControl* control) {
    // Moves within one control stop here, so they neither restart its show timer nor hide its
    // hint.
    if (hintsHeld_ || control == hintControl_) return;
    hintControl_ = control;
    CancelHint();
    if (control && control->ShowHint() && !control->Hint().empty()) StartHintTimer(kShowHintTimer, hintPause_);
}

void TApplication::CancelHint() {
    if (hintWindow_) hintWindow_->Hide();
    StopHintTimer(kShowHintTimer);
    StopHintTimer(kHideHintTimer);
}

void TApplication::StartHintTimer(UINT_PTR id, int ms) {
    SetTimer(Handle(), id, static_cast<UINT>(ms), nullptr);
    // One bit per running timer: the show timer (id 1) sets 2, the hide timer (id 2) sets 4.
    // StopHintTimer can then return early for a timer that is not running.
    hintTimers_ |= 1u << id;
}

void TApplication::StopHintTimer(UINT_PTR id) {
    if (!(hintTimers_ & (1u << id))) return;
    hintTimers_ &= ~(1u << id);
    KillTimer(Handle(), id);
}

void TApplication::HoldHints(TControl* control) {
    CancelHint();
    // Remembered so that, after ReleaseHints, the mouse still over this control brings up no hint
    // until it has been elsewhere.
    hintControl_ = control;
    hintsHeld_ = true;
}

void TApplication::ReleaseHints() { hintsHeld_ = false; }

std::string TApplication::ShownHint() const {
    return hintWindow_ && hintWindow_->Showing() ? hintWindow_->Text() : std::string();
}

void TApplication::OnHintTimer(UINT_PTR id) {
    StopHintTimer(id);
    if (id == kHideHintTimer) {
        if (hintWindow_) hintWindow_->Hide();
        return;
    }
    // No hint comes up while a button is down: a drag is under way (the right and middle
    // buttons capture nothing, so only this tells).
    const bool buttonDown =
        GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0 || GetAsyncKeyState(VK_MBUTTON) < 0;
    if (!hintControl_ || hintsHeld_ || buttonDown) return;
    POINT p{};
    GetCursorPos(&p);
    if (!hintWindow_) hintWindow_ = std::make_unique<THintWindow>();
    hintWindow_->ShowAt(hintControl_->Hint(), p.x, p.y);
    StartHintTimer(kHideHintTimer, hintHidePause_);
}

LRESULT TApplication::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER: OnHintTimer(wParam); return 0;
        case WM_CLOSE:
            if (mainForm_) mainForm_->Close();
            return 0;
        case kRunOnLoop: RunOnLoopWork(); return 0;
        default: return DefaultHandling(msg, wParam, lParam);
    }
}

}  // namespace vcl
