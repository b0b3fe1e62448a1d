#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace vcl {

class TBitmap;

// Claims the clipboard and puts a picture on it with every format already made, from a thread
// of its own, for a platform whose bridge to another clipboard must never ask the program to
// render one: Wine's bridge to the X clipboard, after waiting for a rendered format
// (WM_RENDERFORMAT's reply), sleeps until its next X event with its answer unsent, so the X
// program that asked waits for seconds. The thread owns the clipboard through a message-only
// window of its own and answers what the clipboard sends its owner, so that a claim, which
// frees the previous picture and every format made of it (milliseconds for a whole screen), is
// made beside the program's thread, during the pause before a copy. The formats ("PNG",
// CF_DIBV5, CF_DIB) are made off the program's own thread once the capture's file is written
// (or kFileMs after the claim, if the write takes longer), so that the write shares the
// machine with none of it. A picture is placed only while the clipboard still holds the claim
// it was made for: the thread's window owns it, and no later claim has been made.
class ClipboardPlacer {
public:
    static constexpr int kClaimTries = 5;  // openings tried for a claim
    static constexpr int kTries = 100;     // openings tried for one picture
    static constexpr DWORD kRetryMs = 10;  // the longest wait between two tries
    static constexpr DWORD kFileMs = 100;  // the longest a picture waits for the file's write, from its claim

    // `png` is the registered "PNG" format; `lost` runs on the thread when another program has
    // taken the clipboard. Starts the thread and its window; an Exception when it cannot.
    ClipboardPlacer(UINT png, std::function<void()> lost);
    // Places the picture still waiting, at once, then the thread ends.
    ~ClipboardPlacer();
    ClipboardPlacer(const ClipboardPlacer&) = delete;
    ClipboardPlacer& operator=(const ClipboardPlacer&) = delete;

    // A new claim: the thread empties the clipboard as soon as it can, a holder waited for
    // kClaimTries times. A picture given for an earlier claim is no longer placed, and its
    // file's end is forgotten (the next picture waits for its own).
    void BeginClaim();
    // Waits for the claim begun last to be made; whether the clipboard is the thread's now.
    bool EndClaim();
    // The last claim taken back (its picture never came): nothing is placed for it.
    void Withdraw();
    // The picture for the current claim, placed once FileDone says so (or kFileMs after the
    // claim). Wakes nothing: the capture's copy goes on at once.
    void Place(std::shared_ptr<TBitmap> picture);
    // The capture's file is written, or its write has failed: the picture waits no longer.
    void FileDone();
    // Waits until the picture of the claim begun last is on the clipboard, or will not be
    // (the claim did not have the clipboard, was taken back, got no picture, or another program
    // held the clipboard through every try); whether it is there. Messages sent to the caller's
    // windows are answered meanwhile.
    bool WaitPlaced();

    // Waits up to `ms` for a message sent to the calling thread's windows, and answers it: a
    // clipboard's holder may be waiting for one of them, and lets go only once answered.
    static void AnswerSentFor(DWORD ms);

private:
    enum : UINT { kClaimMessage = WM_APP + 1, kWakeMessage, kQuitMessage };

    // The thread: makes its window, then answers the clipboard and this object's messages
    // until the end.
    static DWORD WINAPI Run(void* self);
    // Runs for every message of the thread's window.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Makes the claim begun last, on the thread.
    void Claim();
    // Places the waiting picture if its time has come (or `now`); how long the thread may wait
    // before it looks again.
    DWORD PlaceIfDue(bool now);
    // Makes the picture's formats and places them, or frees them when its claim is gone;
    // whether any of them is on the clipboard.
    bool PlaceNow(const std::shared_ptr<TBitmap>& picture, unsigned claim);
    // Answers messages sent to the calling thread's windows until `over`, run under the lock,
    // says the wait is over.
    template <class Over>
    void AwaitLocked(Over over) {
        for (;;) {
            EnterCriticalSection(&lock_);
            const bool done = over();
            LeaveCriticalSection(&lock_);
            if (done) return;
            AnswerSentFor(1);
        }
    }
    // Whether `claim` is still the clipboard's to place on (under the lock).
    bool Current(unsigned claim) const { return claim == claim_ && claim == claimMade_ && made_ && claim != dropped_; }
    // The same, taking the lock.
    bool StillCurrent(unsigned claim);

    const UINT png_;
    const std::function<void()> lost_;
    HWND window_ = nullptr;  // the thread's, which owns the clipboard
    HANDLE thread_ = nullptr;
    bool emptying_ = false;  // the thread's own claim is emptying the clipboard (thread only)
    // The lock, which guards what follows.
    CRITICAL_SECTION lock_;
    unsigned claim_ = 0;                // the claim begun last
    unsigned claimMade_ = 0;            // the claim the thread made last
    bool made_ = false;                 // and whether it had the clipboard
    unsigned dropped_ = 0;              // a claim taken back
    unsigned placed_ = 0;               // the claim whose picture went to be placed last
    unsigned settled_ = 0;              // the claim whose picture was placed last, or failed to be
    bool settledOnClipboard_ = false;   // and whether it is on the clipboard
    DWORD claimedAt_ = 0;               // when the last claim was begun (GetTickCount)
    std::shared_ptr<TBitmap> picture_;  // the picture waiting, if any
    unsigned pictureClaim_ = 0;         // the claim it was given for
    bool fileDone_ = false;             // FileDone since the last claim
};

}  // namespace vcl
