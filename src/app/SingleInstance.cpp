#include "app/SingleInstance.h"

namespace {
// Local\ keeps it to this desktop session: another user's Recorte is no concern of ours.
const wchar_t kMutexName[] = L"Local\\Recorte.Selector";
// The answering window's class, and the messages a later start sends it.
const wchar_t kWindowClass[] = L"Recorte.Running";
const wchar_t kQueryName[] = L"Recorte.AreYouRunning.1";
const wchar_t kForwardName[] = L"Recorte.BringSelectorToFront.1";
// The reply to a query is the asker's number with these bits flipped.
constexpr LRESULT kReplyMask = 0x52435254;  // "RCRT"
// What a later start may spend waiting on a copy that is still making its windows, and on the
// answer of each window asked; the whole look stays well under a second.
constexpr DWORD kMutexWaitMs = 300;
constexpr DWORD kAskMs = 150;
constexpr DWORD kLookMs = 450;
// Posted by the answering window to itself: handled once the message loop runs.
constexpr UINT kLoopRuns = WM_APP;

UINT QueryMessage() {
    static const UINT message = RegisterWindowMessageW(kQueryName);
    return message;
}
UINT ForwardMessage() {
    static const UINT message = RegisterWindowMessageW(kForwardName);
    return message;
}
}  // namespace

SingleInstance::SingleInstance() {
    mutex_ = CreateMutexW(nullptr, FALSE, kMutexName);
    if (!mutex_) return;  // the name is held by something else than a mutex: no guard, but a start
    const DWORD waited = WaitForSingleObject(mutex_, kMutexWaitMs);
    owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

SingleInstance::~SingleInstance() {
    if (window_) DestroyWindow(window_);
    ReleaseMutex();
    if (mutex_) CloseHandle(mutex_);
}

void SingleInstance::ReleaseMutex() {
    if (owned_) ::ReleaseMutex(mutex_);
    owned_ = false;
}

bool SingleInstance::HandOverToRunning() {
    const UINT query = QueryMessage(), forward = ForwardMessage();
    if (!query || !forward) return false;
    const DWORD start = GetTickCount();
    const WPARAM number = (GetCurrentProcessId() << 12) ^ start;
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, kWindowClass, nullptr)) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= kLookMs) break;
        const DWORD bound = kLookMs - spent < kAskMs ? kLookMs - spent : kAskMs;
        DWORD_PTR reply = 0;
        // A hung or stopped window costs this start the bound, never more.
        if (!SendMessageTimeoutW(window, query, number, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, bound, &reply)) continue;
        if (static_cast<LRESULT>(reply) != (static_cast<LRESULT>(number) ^ kReplyMask)) continue;
        // The running copy comes forward itself, allowed to take the foreground from this start,
        // which the user has just made; a posted message never waits on it.
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process) AllowSetForegroundWindow(process);
        PostMessageW(window, forward, 0, 0);
        return true;
    }
    return false;
}

void SingleInstance::Answer(std::function<void()> bringToFront) {
    bringToFront_ = std::move(bringToFront);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &SingleInstance::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
    if (!window_) {
        ReleaseMutex();
        return;
    }
    // Handled once the loop runs: only then are queries answered.
    PostMessageW(window_, kLoopRuns, 0, 0);
}

LRESULT CALLBACK SingleInstance::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        return TRUE;
    }
    auto* self = reinterpret_cast<SingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && msg == kLoopRuns) {
        self->ReleaseMutex();
        return 0;
    }
    if (self && msg == QueryMessage() && msg) return static_cast<LRESULT>(wParam) ^ kReplyMask;
    if (self && msg == ForwardMessage() && msg) {
        if (self->bringToFront_) self->bringToFront_();
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}
