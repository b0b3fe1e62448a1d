#pragma once

#include <windows.h>

// Keeps Recorte to one copy per desktop session. The first start holds a named mutex for as long
// as it runs; a later start finds that mutex taken, brings the running selector to the front
// and ends, so that two tiles never sit on the same pixel and one copy's exit never removes the
// picture the other has just taken.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether this is the only copy running (also when the mutex could not be made at all: a
    // second tile is better than none).
    bool First() const { return first_; }
    // Puts the running copy's selector in front of every other window and activates it; nothing
    // when it is hidden (in the middle of a command) or cannot be found.
    static void BringRunningToFront();

private:
    HANDLE mutex_ = nullptr;
    bool first_ = true;
};
