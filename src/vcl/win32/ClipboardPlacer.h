#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace vcl {

class TBitmap;

// Puts a picture on the clipboard with every format already made, from a thread of its own, for
// a platform whose bridge to another clipboard must never ask the program to render one: Wine's
// bridge to the X clipboard, after waiting for a rendered format (WM_RENDERFORMAT's reply),
// sleeps until its next X event with its answer unsent, so the X program that asked waits for
// seconds. The formats ("PNG", CF_DIBV5, CF_DIB) are made off the program's own thread, which
// meanwhile writes the file. A picture is placed only while the clipboard still holds the claim
// it was made for: the owner's window owns it, and no later claim has been made.
class ClipboardPlacer {
public:
    static constexpr int kTries = 100;     // openings tried for one picture
    static constexpr DWORD kRetryMs = 10;  // the wait between two tries

    // `owner` is the window that claimed the clipboard; `png` the registered "PNG" format.
    ClipboardPlacer(HWND owner, UINT png);
    // Places what is queued, then the thread ends.
    ~ClipboardPlacer();
    ClipboardPlacer(const ClipboardPlacer&) = delete;
    ClipboardPlacer& operator=(const ClipboardPlacer&) = delete;

    // A new claim: pictures queued for earlier ones are no longer placed. Called while the
    // clipboard is open for the claim.
    void NewClaim() { ++claim_; }
    // Makes the picture's formats and puts them on the clipboard for the current claim.
    void Place(std::shared_ptr<TBitmap> picture);
    // Waits until every picture queued so far is placed or dropped.
    void Finish();

private:
    struct Job {
        unsigned claim;
        std::shared_ptr<TBitmap> picture;
    };
    // The thread: takes each job in turn until the end.
    void Run();
    // Makes the job's formats and places them, or frees them when the claim is gone.
    void PlaceNow(const Job& job);

    const HWND owner_;
    const UINT png_;
    std::atomic<unsigned> claim_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace vcl
