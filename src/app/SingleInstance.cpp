#include "app/SingleInstance.h"

namespace {
// Local\ keeps it to this desktop session: another user's Recorte is no concern of ours.
const wchar_t kMutexName[] = L"Local\\Recorte.Selector";
// The selector's window: the class library's form class with the selector's caption.
const wchar_t kFormClass[] = L"RecorteForm";
const wchar_t kSelectorCaption[] = L"Recorte";
}  // namespace

SingleInstance::SingleInstance() {
    mutex_ = CreateMutexW(nullptr, FALSE, kMutexName);
    first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

SingleInstance::~SingleInstance() {
    if (mutex_) CloseHandle(mutex_);
}

void SingleInstance::BringRunningToFront() {
    // The running copy may still be creating its windows: look for a moment.
    for (int i = 0; i < 20; ++i) {
        HWND selector = FindWindowW(kFormClass, kSelectorCaption);
        if (selector) {
            if (!IsWindowVisible(selector)) return;
            SetWindowPos(selector, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(selector);
            return;
        }
        Sleep(50);
    }
}
