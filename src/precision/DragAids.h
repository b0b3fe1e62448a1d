#pragma once

#include "vcl/core/Geometry.h"

// The aids of a corner drag, the size read-out (Form5) and the magnifier (Form6): placed together
// beside the cursor, inside the work area of its monitor, for every placement of the frame, and
// hidden with the frame. Either form may be missing (nothing is shown for it).
class DragAids {
public:
    // Runs with each placement of the frame: the read-out shows `capture`'s size, the magnifier
    // the pixels around the far corner `corner` with `capture`'s edges, those on an edge found on
    // the screen (`onEdges`, TMagnifier's sides) marked.
    static void Follow(vcl::Point anchor, vcl::Point corner, const vcl::Rect& capture, unsigned onEdges);
    // Runs on the drag's ticks when the cursor has not moved: the magnifier shows the screen
    // under it as it is now (a window that came or went, the frame's ring where it now is).
    static void Refresh();
    // Runs where the frame is hidden: before a capture's pause, at Esc, at the end of a drag.
    static void Hide();
};
