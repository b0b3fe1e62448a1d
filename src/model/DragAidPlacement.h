// Where the aids of a corner drag go, the size read-out and the magnifier, and what the read-out
// says. Platform-free, so that every monitor layout can be checked natively.
#pragma once

#include <string>

#include "vcl/core/Geometry.h"

namespace model {

// Places the read-out and the magnifier beside the cursor of a corner drag, inside the work area
// of the monitor the cursor is on, and words the read-out.
class DragAidPlacement {
public:
    static constexpr int kGap = 20;     // from the cursor's hot spot to the nearer edges of both
    static constexpr int kSpacing = 4;  // between the read-out and the magnifier

    struct Spots {
        vcl::Rect readout, magnifier;
    };

    // The read-out's text for a capture rectangle: "W x H" in pixels, "0 x 0" for an empty one.
    static std::string SizeText(const vcl::Rect& capture);

    // Both windows lie diagonally off the cursor, kGap or more away on both axes, so neither
    // hides the cursor's pixel nor any pixel less than kGap from it (what the magnifier shows).
    // The read-out goes in the quarter away from the anchor, outside the capture rectangle; where
    // the work area has no room for it there, in the quarter across the cursor's column, then
    // across its row (both still outside), then across both. The magnifier goes beyond the
    // read-out, stacked or side by side, else in the first other quarter that holds it.
    // Both stay wholly inside the work area and apart from each other whenever it can hold them;
    // when it cannot, each is only moved inside as far as it fits.
    static Spots Place(vcl::Point cursor, vcl::Point anchor, vcl::Size readout, vcl::Size magnifier,
                       const vcl::Rect& workArea);
};

}  // namespace model
