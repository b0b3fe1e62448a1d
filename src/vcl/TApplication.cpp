/*
 * Runs the message loop, owns the forms and shows hints and error messages. A hidden window, made
 * on the first call of Handle, receives the hint timers and outside close requests. Forms report
 * the control under the mouse to HintMouseMove, which starts a delay; OnHintTimer then shows the
 * hint and starts a second delay that hides it. Run returns only after the loop has ended and the
 * forms are deleted.
 */
#include "vcl/TApplication.h"

#include "vcl/TControl.h"
#include "vcl/TForm.h"
#include "vcl/THintWindow.h"
#include "vcl/Win32Text.h"

namespace vcl {

namespace {

const wchar_t kClassName[] = L"RecorteApplication";
constexpr UINT_PTR kShowHintTimer = 1;
constexpr UINT_PTR kHideHintTimer = 2;
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

TApplication& TheApplication() {
    static TApplication* app = new TApplication;  // lives until the process ends
    return *app;
}

}  // namespace

// Set while the program's globals are initialised, so a global object in another source file may
// still find it null in its own constructor.
TApplication* const Application = &TheApplication();

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    // Libraries loaded from now on come from the system directory only: a DLL planted beside
    // the program or in the working directory is never picked up.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    // Looked up at run time, so that the program also starts on a Windows whose kernel32 lacks the
    // function.
    if (setDefault) setDefault(kSearchSystem32);
    SetDllDirectoryW(L"");
    Handle();
}

HWND TApplication::Handle() {
    if (!handle_) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        RegisterClassW(&wc);
        handle_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, win32_text::Widen(title_).c_str(), WS_POPUP, 0, 0, 0,
                                  0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    return handle_;
}

void TApplication::Run() {
    if (mainForm_ && !terminated_) mainForm_->Show();
    MSG msg;
    while (!terminated_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    hintWindow_.reset();
    hintControl_ = nullptr;
    // Forms go last created first, and a pointer leaves the list before its form is deleted, so
    // the list never holds a freed form.
    while (!forms_.empty()) {
        TForm* last = forms_.back();
        forms_.pop_back();
        delete last;
    }
    mainForm_ = nullptr;
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::ShowException(const std::exception& e) {
    std::string text = e.what();
    // Filling in an empty text first is what makes back() valid on the next line. "Disk full" is
    // shown as "Disk full.", while "Stop!" stays as it is.
    if (text.empty()) text = "Error";
    if (text.back() != '.' && text.back() != '!') text += '.';
    MessageBoxW(nullptr, win32_text::Widen(text).c_str(), win32_text::Widen(title_).c_str(),
                MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND | MB_TASKMODAL);
}

void TApplication::HintMouseMove(TControl* control) {
    // Moves within one control neither restart the delay nor bring back a hint that has timed out
    // or was cancelled: CancelHint leaves hintControl_ set, so the mouse must first go to another
    // control or off them.
    if (control == hintControl_) return;
    hintControl_ = control;
    if (hintWindow_) hintWindow_->Hide();
    KillTimer(Handle(), kShowHintTimer);
    KillTimer(Handle(), kHideHintTimer);
    if (control && control->ShowHint() && !control->Hint().empty())
        SetTimer(Handle(), kShowHintTimer, static_cast<UINT>(hintPause_), nullptr);
}

void TApplication::CancelHint() {
    if (hintWindow_) hintWindow_->Hide();
    KillTimer(Handle(), kShowHintTimer);
    KillTimer(Handle(), kHideHintTimer);
}

std::string TApplication::ShownHint() const {
    return hintWindow_ && hintWindow_->Showing() ? hintWindow_->Text() : std::string();
}

void TApplication::OnHintTimer(UINT_PTR id) {
    // Windows timers repeat until killed; this makes both of them fire once.
    KillTimer(Handle(), id);
    if (id == kHideHintTimer) {
        if (hintWindow_) hintWindow_->Hide();
        return;
    }
    if (!hintControl_) return;
    POINT p{};
    GetCursorPos(&p);
    if (!hintWindow_) hintWindow_ = std::make_unique<THintWindow>();
    hintWindow_->ShowAt(hintControl_->Hint(), p.x, p.y);
    SetTimer(Handle(), kHideHintTimer, static_cast<UINT>(hintHidePause_), nullptr);
}

// Runs for every message of the application's hidden window: the hint timers, and a close
// request from outside, which closes the main form.
LRESULT CALLBACK TApplication::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER:
            Guard([&] { Application->OnHintTimer(wParam); });
            return 0;
        case WM_CLOSE:
            Guard([&] {
                if (Application->MainForm()) Application->MainForm()->Close();
            });
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace vcl
