// The selector's position read-out, for samples on and around a 53 x 53 tile.
#include <gtest/gtest.h>

#include "model/CursorReadout.h"

using model::ReadoutFor;

TEST(CursorReadout, InteriorOverTheTileItsLastColumnAndRowIncluded) {
    struct Row {
        int x, y;
        const char* text;
        vcl::TColor color;
    } rows[] = {
        {153, 153, "Area Interior:    X= 153   Y =153", vcl::clGreen},
        {100, 100, "Area Interior:    X= 100   Y =100", vcl::clGreen},
        {99, 100, "Area Exterior: X= 99   Y =100", vcl::clRed},
        {154, 120, "Area Exterior: X= 154   Y =120", vcl::clRed},
        {120, 154, "Area Exterior: X= 120   Y =154", vcl::clRed},
        {120, 99, "Area Exterior: X= 120   Y =99", vcl::clRed},
        {-40, -7, "Area Exterior: X= -40   Y =-7", vcl::clRed},
    };
    for (const Row& r : rows) {
        const model::CursorReadout readout = ReadoutFor({r.x, r.y}, vcl::Rect::Sized(100, 100, 53, 53), {53, 53});
        EXPECT_EQ(readout.text, r.text);
        EXPECT_EQ(readout.color, r.color) << r.text;
    }
    // Inside a selector that sits left of the screen: negative and inside.
    EXPECT_EQ(ReadoutFor({-5, 3}, vcl::Rect::Sized(-30, 0, 53, 53), {53, 53}).text, "Area Interior:    X= -5   Y =3");
}
