#include "vcl/win32/ClipboardPlacer.h"

#include <exception>

#include "vcl/win32/TBitmap.h"

namespace vcl {

ClipboardPlacer::ClipboardPlacer(HWND owner, UINT png) : owner_(owner), png_(png) {}

ClipboardPlacer::~ClipboardPlacer() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ClipboardPlacer::Place(std::shared_ptr<TBitmap> picture) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{claim_, std::move(picture)});
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    changed_.notify_all();
}

void ClipboardPlacer::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ClipboardPlacer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // quit, with nothing left to place
        const Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        PlaceNow(job);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void ClipboardPlacer::PlaceNow(const Job& job) {
    if (job.claim != claim_) return;
    // The PNG goes last: a program that finds it announced (a browser's paste asks for the
    // list first) finds the others there too and the clipboard about to be closed.
    struct Format {
        UINT id;
        HGLOBAL memory;
    } formats[] = {{CF_DIBV5, nullptr}, {CF_DIB, nullptr}, {png_, nullptr}};
    try {
        formats[0].memory = job.picture->ClipboardDib(true);
        formats[1].memory = job.picture->ClipboardDib(false);
        formats[2].memory = job.picture->ClipboardPng();
    } catch (const std::exception&) {
        // Out of memory: what could be made goes on the clipboard.
    }
    bool open = false;
    for (int i = 0; i < kTries && job.claim == claim_ && !(open = OpenClipboard(owner_) != 0); ++i) Sleep(kRetryMs);
    // The clipboard open, no claim can come between the check and the placing.
    const bool current = open && job.claim == claim_ && GetClipboardOwner() == owner_;
    for (Format& f : formats) {
        if (f.memory && current && SetClipboardData(f.id, f.memory)) f.memory = nullptr;
        if (f.memory) GlobalFree(f.memory);
    }
    if (open) CloseClipboard();
}

}  // namespace vcl
