#pragma once

#include <windows.h>

namespace vcl {

// The pointer held inside a rectangle of the screen (ClipCursor) until Release or the end of this
// object: the one confinement of the process, taken at most once until let go.
class CursorClip {
public:
    CursorClip() = default;
    ~CursorClip() { Release(); }
    CursorClip(const CursorClip&) = delete;
    CursorClip& operator=(const CursorClip&) = delete;

    // Confines the pointer to `area` (right and bottom exclusive) unless it is confined already.
    void Hold(const RECT& area) {
        if (!held_) held_ = ClipCursor(&area) != 0;
    }
    void Release() {
        if (!held_) return;
        held_ = false;
        ClipCursor(nullptr);
    }

private:
    bool held_ = false;
};

}  // namespace vcl
