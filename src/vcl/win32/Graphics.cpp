/*
 * Supplies GetSysColor to the shared colour arithmetic and fills in the GDI header and font
 * arguments used for drawing.
 */
#include "vcl/win32/Graphics.h"

#include <windows.h>

#include "vcl/core/ColorMath.h"

namespace vcl::graphics {

namespace {
uint32_t SystemColor(int index) { return GetSysColor(index); }
}  // namespace

uint32_t ColorToRGB(TColor color) { return color_math::ToRGB(color, SystemColor); }

uint32_t ColorToPixel(TColor color) { return color_math::ToPixel(color, SystemColor); }

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // With a positive height GDI would take the first row as the bottom one and show the picture
    // upside down.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

HFONT MakeFont(const std::string& name, int height) {
    // Width 0 lets GDI choose the width that suits the height.
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str());
}

}  // namespace vcl::graphics
