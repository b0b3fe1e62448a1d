#include "vcl/win32/ClipboardPlacer.h"

#include <exception>
#include <utility>

#include "vcl/win32/Exceptions.h"
#include "vcl/win32/TBitmap.h"

namespace vcl {

namespace {

constexpr const wchar_t* kWindowClass = L"RecorteClipboardPlacer";

struct Start {
    ClipboardPlacer* placer;
    HANDLE ready;
};

}  // namespace

void ClipboardPlacer::AnswerSentFor(DWORD ms) {
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_SENDMESSAGE, 0);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

ClipboardPlacer::ClipboardPlacer(UINT png, std::function<void()> lost) : png_(png), lost_(std::move(lost)) {
    InitializeCriticalSection(&lock_);
    Start start{this, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    if (start.ready) thread_ = CreateThread(nullptr, 0, Run, &start, 0, nullptr);
    if (thread_) WaitForSingleObject(start.ready, INFINITE);
    if (start.ready) CloseHandle(start.ready);
    if (!window_) {
        if (thread_) {
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
        DeleteCriticalSection(&lock_);
        throw Exception("The clipboard's thread could not be started");
    }
}

ClipboardPlacer::~ClipboardPlacer() {
    PostMessageW(window_, kQuitMessage, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    DeleteCriticalSection(&lock_);
}

void ClipboardPlacer::BeginClaim() {
    EnterCriticalSection(&lock_);
    ++claim_;
    fileDone_ = false;
    picture_.reset();
    claimedAt_ = GetTickCount();
    LeaveCriticalSection(&lock_);
    PostMessageW(window_, kClaimMessage, 0, 0);
}

bool ClipboardPlacer::EndClaim() {
    // Messages sent to the caller's windows are answered meanwhile: the clipboard's previous
    // owner is told it is emptied, and may be one of them.
    bool made = false;
    AwaitLocked([&] {
        made = made_;
        return claimMade_ == claim_;
    });
    return made;
}

void ClipboardPlacer::Withdraw() {
    EnterCriticalSection(&lock_);
    dropped_ = claim_;
    picture_.reset();
    LeaveCriticalSection(&lock_);
}

void ClipboardPlacer::Place(std::shared_ptr<TBitmap> picture) {
    EnterCriticalSection(&lock_);
    picture_ = std::move(picture);
    pictureClaim_ = claim_;
    LeaveCriticalSection(&lock_);
}

void ClipboardPlacer::FileDone() {
    EnterCriticalSection(&lock_);
    fileDone_ = true;
    LeaveCriticalSection(&lock_);
    PostMessageW(window_, kWakeMessage, 0, 0);
}

bool ClipboardPlacer::WaitPlaced() {
    bool there = false;
    AwaitLocked([&] {
        const bool made = claimMade_ == claim_;
        // Nothing will be placed for a claim without the clipboard, or one given no picture.
        const bool nothing = (made && !Current(claim_)) || (made && !picture_ && placed_ != claim_);
        const bool settled = settled_ == claim_;
        there = settled && settledOnClipboard_;
        return settled || nothing;
    });
    return there;
}

DWORD WINAPI ClipboardPlacer::Run(void* param) {
    const Start start = *static_cast<Start*>(param);
    ClipboardPlacer& placer = *start.placer;
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassW(&wc);  // already there for a second placer in the process
    HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&placer));
    placer.window_ = window;
    SetEvent(start.ready);
    if (!window) return 1;
    for (;;) {
        const DWORD wait = placer.PlaceIfDue(false);
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        bool quit = false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == kQuitMessage)
                quit = true;
            else
                DispatchMessageW(&msg);
        }
        if (quit) {
            placer.PlaceIfDue(true);
            DestroyWindow(window);
            return 0;
        }
    }
}

LRESULT CALLBACK ClipboardPlacer::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* placer = reinterpret_cast<ClipboardPlacer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
        case kClaimMessage:
            if (placer) placer->Claim();
            return 0;
        case WM_DESTROYCLIPBOARD:
            // Another program has emptied the clipboard; the thread's own claim does not count.
            if (placer && !placer->emptying_ && placer->lost_) placer->lost_();
            return 0;
        default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void ClipboardPlacer::Claim() {
    EnterCriticalSection(&lock_);
    const unsigned claim = claim_;
    LeaveCriticalSection(&lock_);
    bool open = false;
    // The holder may be waiting for this very window (a clipboard manager asking for the
    // previous picture): its requests are answered while waiting, or it never lets go.
    for (int i = 0; i < kClaimTries && !(open = OpenClipboard(window_) != 0); ++i) AnswerSentFor(kRetryMs);
    bool made = false;
    if (open) {
        // The previous picture and every format made of it are freed here.
        emptying_ = true;
        made = EmptyClipboard() != 0;
        emptying_ = false;
        made = made && GetClipboardOwner() == window_;
        CloseClipboard();
    }
    EnterCriticalSection(&lock_);
    claimMade_ = claim;
    made_ = made;
    LeaveCriticalSection(&lock_);
}

DWORD ClipboardPlacer::PlaceIfDue(bool now) {
    std::shared_ptr<TBitmap> picture;
    unsigned claim = 0;
    DWORD wait = INFINITE;  // a claim still to be made wakes the thread with its message
    EnterCriticalSection(&lock_);
    const DWORD since = GetTickCount() - claimedAt_;
    const bool claimMade = claimMade_ == claim_;
    if (picture_ && (pictureClaim_ != claim_ || (claimMade && !Current(pictureClaim_)))) {
        picture_.reset();  // its claim is gone, or never had the clipboard
    } else if (picture_ && claimMade && (now || fileDone_ || since >= kFileMs)) {
        // The file goes first: the command waits for it, and for nothing made here.
        picture = std::move(picture_);
        picture_.reset();
        claim = pictureClaim_;
        placed_ = claim;
    } else if (claimMade && Current(claim_) && placed_ != claim_ && !fileDone_) {
        wait = since >= kFileMs ? kRetryMs : kFileMs - since;  // its picture is still to come
    }
    LeaveCriticalSection(&lock_);
    if (picture) {
        const bool there = PlaceNow(picture, claim);
        EnterCriticalSection(&lock_);
        settled_ = claim;
        settledOnClipboard_ = there;
        LeaveCriticalSection(&lock_);
    }
    return wait;
}

bool ClipboardPlacer::StillCurrent(unsigned claim) {
    EnterCriticalSection(&lock_);
    const bool current = Current(claim);
    LeaveCriticalSection(&lock_);
    return current;
}

bool ClipboardPlacer::PlaceNow(const std::shared_ptr<TBitmap>& picture, unsigned claim) {
    if (!StillCurrent(claim)) return false;
    // The PNG goes last: a program that finds it announced (a browser's paste asks for the
    // list first) finds the others there too and the clipboard about to be closed.
    struct Format {
        UINT id;
        HGLOBAL memory;
    } formats[] = {{CF_DIBV5, nullptr}, {CF_DIB, nullptr}, {png_, nullptr}};
    try {
        formats[0].memory = picture->ClipboardDib(true);
        formats[1].memory = picture->ClipboardDib(false);
        formats[2].memory = picture->ClipboardPng();
    } catch (const std::exception&) {
        // Out of memory: what could be made goes on the clipboard.
    }
    bool open = false;
    for (int i = 0; i < kTries && StillCurrent(claim) && !(open = OpenClipboard(window_) != 0); ++i)
        AnswerSentFor(kRetryMs);
    // The clipboard open, no claim of the thread's can come between the check and the placing.
    const bool current = open && StillCurrent(claim) && GetClipboardOwner() == window_;
    bool there = false;
    for (Format& f : formats) {
        if (f.memory && current && SetClipboardData(f.id, f.memory)) {
            f.memory = nullptr;
            there = true;
        }
        if (f.memory) GlobalFree(f.memory);
    }
    if (open) CloseClipboard();
    return there;
}

}  // namespace vcl
