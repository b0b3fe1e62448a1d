/*
 * A background thread scans the process's windows about every 20 ms, records each new message box
 * under a mutex, then posts OK to it. Other threads get copies of that record under the same
 * mutex. Destruction raises an atomic flag and joins, so it can wait out a pending answer delay.
 */
#include "DialogWatcher.h"

namespace {

std::string Utf8(const wchar_t* text) {
    // The length includes the terminator: "OK" gives n = 3 and a string of 2, whose own null takes
    // the third byte.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

struct Found {
    DWORD process;
    std::vector<HWND> boxes;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    if (pid == found->process && IsWindowVisible(hwnd) && lstrcmpW(cls, L"#32770") == 0) found->boxes.push_back(hwnd);
    return TRUE;
}

}  // namespace

// The thread starts here, so thread_ must stay the last member declared: Watch() uses stop_,
// mutex_ and boxes_ at once.
DialogWatcher::DialogWatcher(int answerAfterMs) : answerAfterMs_(answerAfterMs), thread_([this] { Watch(); }) {}

DialogWatcher::~DialogWatcher() {
    stop_ = true;
    thread_.join();
}

std::vector<std::string> DialogWatcher::Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const Box& box : boxes_) texts.push_back(box.text);
    return texts;
}

std::vector<DialogWatcher::Box> DialogWatcher::Boxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

void DialogWatcher::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.clear();
}

void DialogWatcher::Watch() {
    // Used by this thread alone, so unlocked. Clear() leaves it untouched, so a box still open is
    // not recorded again.
    std::vector<HWND> answered;
    while (!stop_) {
        Found found{GetCurrentProcessId(), {}};
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
        for (HWND box : found.boxes) {
            bool seen = false;
            for (HWND a : answered) seen = seen || a == box;
            if (seen) continue;
            wchar_t text[1024] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 1024);  // the message box's text control
            Box seenBox{Utf8(text), {}, GetWindow(box, GW_OWNER)};
            GetWindowRect(box, &seenBox.rect);
            {
                // Recorded before OK is posted, so the text is there once the modal call returns;
                // unlocked before the delay, so readers don't wait.
                std::lock_guard<std::mutex> lock(mutex_);
                boxes_.push_back(seenBox);
            }
            answered.push_back(box);
            if (answerAfterMs_ > 0) Sleep(answerAfterMs_);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        Sleep(20);
    }
}
