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

private:
    static std::vector<uint32_t> Read(const RECT& area);

    RECT area_{};
    std::vector<uint32_t> pixels_;
};

}  // namespace vcl
