#pragma once

#include <string>

#include "vcl/core/Types.h"

namespace model {

// The selector's position read-out for a cursor sample: green "Area Interior" over the window's
// client rectangle (the column right of it and the row below it included), red "Area Exterior"
// elsewhere, each followed by the sample's screen coordinates.
struct CursorReadout {
    std::string text;
    vcl::TColor color;
};
CursorReadout ReadoutFor(vcl::TPoint cursor, int left, int top, int width, int height, int clientWidth,
                         int clientHeight);

}  // namespace model
