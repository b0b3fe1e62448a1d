#include "vcl/win32/ClipboardPlacer.h"

#include <exception>

#include "vcl/win32/TBitmap.h"

namespace vcl {

ClipboardPlacer::ClipboardPlacer(HWND owner, UINT png) : owner_(owner), png_(png) {
    InitializeCriticalSection(&lock_);
    InitializeConditionVariable(&changed_);
}

ClipboardPlacer::~ClipboardPlacer() {
    if (thread_) {
        EnterCriticalSection(&lock_);
        quit_ = true;
        LeaveCriticalSection(&lock_);
        WakeConditionVariable(&changed_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    DeleteCriticalSection(&lock_);
}

void ClipboardPlacer::NewClaim() {
    EnterCriticalSection(&lock_);
    ++claim_;
    fileDone_ = false;
    LeaveCriticalSection(&lock_);
}

void ClipboardPlacer::Place(std::shared_ptr<TBitmap> picture) {
    EnterCriticalSection(&lock_);
    picture_ = std::move(picture);
    pictureClaim_ = claim_;
    LeaveCriticalSection(&lock_);
    if (!thread_) thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    WakeConditionVariable(&changed_);
}

void ClipboardPlacer::FileDone() {
    EnterCriticalSection(&lock_);
    fileDone_ = true;
    LeaveCriticalSection(&lock_);
    WakeConditionVariable(&changed_);
}

DWORD WINAPI ClipboardPlacer::Run(void* self) {
    auto& placer = *static_cast<ClipboardPlacer*>(self);
    EnterCriticalSection(&placer.lock_);
    for (;;) {
        while (!placer.picture_ && !placer.quit_) SleepConditionVariableCS(&placer.changed_, &placer.lock_, INFINITE);
        std::shared_ptr<TBitmap> picture = std::move(placer.picture_);
        placer.picture_.reset();
        const unsigned claim = placer.pictureClaim_;
        // The file goes first: the command waits for it, and for nothing made here.
        const DWORD start = GetTickCount();
        for (DWORD waited = 0; picture && !placer.fileDone_ && !placer.quit_ && waited < kFileMs;
             waited = GetTickCount() - start)
            SleepConditionVariableCS(&placer.changed_, &placer.lock_, kFileMs - waited);
        placer.fileDone_ = false;
        const bool quit = placer.quit_;
        LeaveCriticalSection(&placer.lock_);
        if (picture) placer.PlaceNow(picture, claim);
        if (quit) return 0;
        EnterCriticalSection(&placer.lock_);
    }
}

void ClipboardPlacer::PlaceNow(const std::shared_ptr<TBitmap>& picture, unsigned claim) {
    if (claim != claim_) return;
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
    for (int i = 0; i < kTries && claim == claim_ && !(open = OpenClipboard(owner_) != 0); ++i) Sleep(kRetryMs);
    // The clipboard open, no claim can come between the check and the placing.
    const bool current = open && claim == claim_ && GetClipboardOwner() == owner_;
    for (Format& f : formats) {
        if (f.memory && current && SetClipboardData(f.id, f.memory)) f.memory = nullptr;
        if (f.memory) GlobalFree(f.memory);
    }
    if (open) CloseClipboard();
}

}  // namespace vcl
