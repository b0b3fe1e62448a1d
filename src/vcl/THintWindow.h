#pragma once

#include <windows.h>

#include <string>

#include "vcl/Win32Text.h"

namespace vcl {

// The small window that shows a control's hint next to the mouse, above everything, without
// taking the focus.
class THintWindow {
public:
    THintWindow() = default;
    ~THintWindow();
    THintWindow(const THintWindow&) = delete;
    THintWindow& operator=(const THintWindow&) = delete;

    // Shows `text` (Windows-1252) just below the cursor at screen point (x, y), inside the work
    // area of the monitor it is on (see HintPlacement).
    void ShowAt(const std::string& text, int x, int y);
    void Hide();
    bool Showing() const { return showing_; }
    const std::string& Text() const { return text_; }
    HWND Handle() const { return handle_; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND handle_ = nullptr;
    win32_text::WideText wide_;
    std::string text_;
    bool showing_ = false;
};

}  // namespace vcl
