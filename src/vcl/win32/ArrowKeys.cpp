#include "vcl/win32/ArrowKeys.h"

namespace vcl {

namespace {

bool IsModifier(WPARAM key) {
    return key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT || key == VK_CONTROL || key == VK_LCONTROL ||
           key == VK_RCONTROL;
}

bool IsArrow(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

}  // namespace

bool ArrowKeys::Add(uint16_t key, bool shift, Step& step) {
    const int n = shift ? kShiftStep : 1;
    switch (key) {
        case VK_LEFT: step.dx -= n; return true;
        case VK_RIGHT: step.dx += n; return true;
        case VK_UP: step.dy -= n; return true;
        case VK_DOWN: step.dy += n; return true;
        default: return false;
    }
}

void ArrowKeys::TakeQueued(HWND window, bool withMoves, Step& step) {
    for (;;) {
        // The next message of the keyboard and mouse range, in the queue's own order (a message
        // posted in that range comes first, and ends the burst).
        MSG next;
        if (!PeekMessageW(&next, nullptr, WM_KEYFIRST, WM_MOUSELAST, PM_NOREMOVE | PM_NOYIELD)) return;
        const bool ours = next.hwnd == window;
        const bool key = next.message == WM_KEYDOWN || next.message == WM_KEYUP;
        const bool take = ours && ((key && (IsArrow(next.wParam) || IsModifier(next.wParam))) ||
                                   (withMoves && next.message == WM_MOUSEMOVE));
        if (!take) {
            step.releaseNext =
                next.message == WM_LBUTTONUP || next.message == WM_RBUTTONUP || next.message == WM_MBUTTONUP;
            return;
        }
        // Taken out as the message loop would take it, so that the keyboard's state (Shift)
        // follows it.
        MSG taken;
        if (!PeekMessageW(&taken, window, next.message, next.message, PM_REMOVE | PM_NOYIELD)) return;
        if (taken.message == WM_KEYDOWN) Add(static_cast<uint16_t>(taken.wParam), GetKeyState(VK_SHIFT) < 0, step);
    }
}

}  // namespace vcl
