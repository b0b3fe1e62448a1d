#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

namespace vcl {

class TBitmap;

// Puts a picture on the clipboard with every format already made, from a thread of its own, for
// a platform whose bridge to another clipboard must never ask the program to render one: Wine's
// bridge to the X clipboard, after waiting for a rendered format (WM_RENDERFORMAT's reply),
// sleeps until its next X event with its answer unsent, so the X program that asked waits for
// seconds. The formats ("PNG", CF_DIBV5, CF_DIB) are made off the program's own thread once the
// capture's file is written (or kFileMs after the picture came, if the write takes longer), so
// that the write shares the machine with none of it. A picture is placed only while the
// clipboard still holds the claim it was made for: the owner's window owns it, and no later
// claim has been made.
class ClipboardPlacer {
public:
    static constexpr int kTries = 100;     // openings tried for one picture
    static constexpr DWORD kRetryMs = 10;  // the wait between two tries
    static constexpr DWORD kFileMs = 100;  // the longest a picture waits for the file's write

    // `owner` is the window that claimed the clipboard; `png` the registered "PNG" format.
    ClipboardPlacer(HWND owner, UINT png);
    // Places the picture still waiting, at once, then the thread ends.
    ~ClipboardPlacer();
    ClipboardPlacer(const ClipboardPlacer&) = delete;
    ClipboardPlacer& operator=(const ClipboardPlacer&) = delete;

    // A new claim, or a claim taken back: a picture given for an earlier one is no longer
    // placed, and its file's end is forgotten (the next picture waits for its own). A claim
    // calls it while it holds the clipboard open, so that no placing comes between.
    void NewClaim();
    // The picture for the current claim, placed once FileDone says so (or kFileMs have passed).
    void Place(std::shared_ptr<TBitmap> picture);
    // The capture's file is written, or its write has failed: the picture waits no longer.
    void FileDone();

private:
    // The thread: takes each picture as it comes, until the end.
    static DWORD WINAPI Run(void* self);
    // Makes the picture's formats and places them, or frees them when its claim is gone.
    void PlaceNow(const std::shared_ptr<TBitmap>& picture, unsigned claim);

    const HWND owner_;
    const UINT png_;
    std::atomic<unsigned> claim_{0};
    // The lock and its condition, which wake the thread without a round trip to Wine's server (an
    // event's would cost the capture's write a tenth of a millisecond). The lock guards what follows.
    CRITICAL_SECTION lock_;
    CONDITION_VARIABLE changed_;        // a picture came, the file is done, or the end
    std::shared_ptr<TBitmap> picture_;  // the picture waiting, if any
    unsigned pictureClaim_ = 0;         // the claim it was given for
    bool fileDone_ = false;             // FileDone since the last claim
    bool quit_ = false;
    HANDLE thread_ = nullptr;
};

}  // namespace vcl
