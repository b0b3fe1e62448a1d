#include "vcl/win32/Graphics.h"

#include <windows.h>

#include "vcl/core/ColorMath.h"

namespace vcl::graphics {

namespace {
uint32_t SystemColor(int index) { return GetSysColor(index); }
}  // namespace

uint32_t ColorToRGB(TColor color) { return color_math::ToRGB(color, SystemColor); }

uint32_t ColorToPixel(TColor color) { return color_math::ToPixel(color, SystemColor); }

HFONT MakeFont(const std::string& name, int height) {
    // Width 0 lets GDI choose the width that suits the height.
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str());
}

}  // namespace vcl::graphics
