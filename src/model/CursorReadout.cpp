#include "model/CursorReadout.h"

namespace model {

CursorReadout ReadoutFor(vcl::TPoint cursor, int left, int top, int width, int height, int clientWidth,
                         int clientHeight) {
    const int b = (width - clientWidth) / 2;  // the border: none for the borderless selector
    const int x = cursor.x, y = cursor.y;
    const bool inside =
        y >= top + height - b - clientHeight && y <= top + height - b && x >= left + b && x <= left + b + clientWidth;
    const std::string where = "X= " + std::to_string(x) + "   Y =" + std::to_string(y);
    if (inside) return {"Area Interior:    " + where, vcl::clGreen};
    return {"Area Exterior: " + where, vcl::clRed};
}

}  // namespace model
