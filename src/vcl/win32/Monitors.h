#pragma once

#include <vector>

#include "vcl/core/Geometry.h"

namespace vcl {

// The monitors of the desktop as the system reports them now, in screen pixels.
class Monitors {
public:
    // Each monitor's whole rectangle; the primary screen's when none can be listed.
    static std::vector<Rect> Bounds();
    // Each monitor's work area (less the taskbars and docked panels); the primary screen's when
    // none can be listed.
    static std::vector<Rect> WorkAreas();
    // The work area of the monitor the point is on (the nearest monitor's when it is on none);
    // the primary screen when there is none.
    static Rect WorkAreaAt(Point p);
    // The virtual screen that the pointer can reach while the program confines it: all monitors'
    // bounding rectangle less its last column (a confinement to the whole of it is no confinement
    // under Wine).
    static Rect PointerReach();
};

}  // namespace vcl
