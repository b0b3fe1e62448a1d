#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Watches, from a thread of its own, for message boxes of this process: records the text of
// each one and presses its OK button, as a user would, so that modal boxes do not block a test.
class DialogWatcher {
public:
    // Each box is answered `answerAfterMs` after it is first seen.
    explicit DialogWatcher(int answerAfterMs = 0);
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    // A box as it was first seen: its text (UTF-8), its place on the screen and its owner.
    struct Box {
        std::string text;
        RECT rect;
        HWND owner;
    };
    // The texts of the boxes seen so far, oldest first (UTF-8).
    std::vector<std::string> Texts() const;
    // The boxes seen so far, oldest first.
    std::vector<Box> Boxes() const;
    void Clear();

private:
    void Watch();

    const int answerAfterMs_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Box> boxes_;
    std::thread thread_;
};
