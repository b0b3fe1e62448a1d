/*
 * Tests the cursor against the client rectangle, then picks the text and colour.
 */
#include "model/CursorReadout.h"

namespace model {

CursorReadout ReadoutFor(vcl::Point cursor, vcl::Rect window, vcl::Size client) {
    const int64_t b = (window.Width() - client.width) / 2;  // the border: none for the borderless selector
    const int64_t x = cursor.x, y = cursor.y;
    // The client's top is counted up from the bottom border: bottom 130, b 5 and height 100 accept
    // rows 25 to 125.
    const bool inside = y >= window.bottom - b - client.height && y <= window.bottom - b && x >= window.left + b &&
                        x <= window.left + b + client.width;
    const std::string where = "X= " + std::to_string(x) + "   Y =" + std::to_string(y);
    if (inside) return {"Area Interior:    " + where, vcl::clGreen};
    return {"Area Exterior: " + where, vcl::clRed};
}

}  // namespace model
