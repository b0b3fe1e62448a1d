#pragma once

#include <windows.h>

#include <functional>

// Keeps Recorte to one copy per desktop session. A running copy keeps a hidden message window
// that answers a private registered message with a reply made from the asker's number; a later
// start asks each window of that class, never waiting on one longer than a bound, and hands over
// to the first that answers right: that copy brings its selector to the front and the new start
// ends. A window that does not answer (a hung or stopped copy, another program's look-alike) is
// not taken for Recorte, so nothing another program shows or holds can keep Recorte from
// starting. A named mutex of the session, held while a copy looks and makes its window, keeps
// two starts at the same moment from both becoming the running copy.
class SingleInstance {
public:
    // The exit status of a start that handed over to a running copy.
    static constexpr int kHandedOverStatus = 2;

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Looks for a running copy that answers, within a bound whatever the other windows do, and
    // asks it to bring its selector to the front. True when one answered: this start ends.
    bool HandOverToRunning();
    // From now on this copy answers later starts; `bringToFront` runs, on the message loop, when
    // one asks. The mutex is let go once the loop runs, when the answer can be given.
    void Answer(std::function<void()> bringToFront);

private:
    // Runs for every message of the answering window.
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    void ReleaseMutex();

    HANDLE mutex_ = nullptr;
    bool owned_ = false;  // this thread holds the mutex
    HWND window_ = nullptr;
    std::function<void()> bringToFront_;
};
