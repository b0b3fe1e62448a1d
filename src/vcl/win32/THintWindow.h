#pragma once

#include <windows.h>

#include <string>

#include "vcl/win32/TWindow.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

// The small window that shows a control's hint next to the mouse, above everything, without
// taking the focus or the mouse.
class THintWindow : public TWindow {
public:
    THintWindow() = default;

    // Shows `text` (Windows-1252) just below the cursor at screen point (x, y), inside the work
    // area of the monitor it is on (see HintPlacement).
    void ShowAt(const std::string& text, int x, int y);
    void Hide();
    bool Showing() const { return showing_; }
    const std::string& Text() const { return text_; }
    HWND Handle() const { return WindowHandle(); }

private:
    // Runs for every message of the hint window: it paints itself, never takes the mouse, and
    // goes as soon as the mouse comes onto it.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint();

    win32_text::WideText wide_;
    std::string text_;
    bool showing_ = false;
};

}  // namespace vcl
