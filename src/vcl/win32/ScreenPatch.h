#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace vcl {

// A small rectangle of the screen's pixels as they were when read: what a window showed there,
// so that a command can tell when the window has really left the screen. A window manager may
// keep a hidden window's pixels on the screen for a while, until it gets to the window.
class ScreenPatch {
public:
    // The screen's pixels in `area` (screen coordinates) now; an empty patch when they cannot
    // be read.
    static ScreenPatch Of(const RECT& area);

    bool Empty() const { return pixels_.empty(); }
    // True when the screen shows exactly the same pixels in the same area again.
    bool StillShown() const;
    // True when a 32-bit picture of the screen, bottom-up as a file stores it, whose top-left
    // pixel is the screen's (left, top), shows these pixels where the patch lies in it: a copy
    // made before the window had left. A patch outside the picture cannot be in it.
    bool ShownIn(const uint32_t* picture, int width, int height, int left, int top) const;

private:
    static std::vector<uint32_t> Read(const RECT& area);

    RECT area_{};
    std::vector<uint32_t> pixels_;
};

}  // namespace vcl
