#pragma once

#include <string>

#include "vcl/core/Geometry.h"
#include "vcl/core/Types.h"

namespace model {

// The selector's position read-out for a cursor sample: green "Area Interior" over the window's
// client rectangle (the column right of it and the row below it included), red "Area Exterior"
// elsewhere, each followed by the sample's screen coordinates. `window` is the window's screen
// rectangle, `client` the size of its client area, which a border as wide on the left, the right
// and the bottom holds.
struct CursorReadout {
    std::string text;
    vcl::TColor color;
};
CursorReadout ReadoutFor(vcl::Point cursor, vcl::Rect window, vcl::Size client);

}  // namespace model
