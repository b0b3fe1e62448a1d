#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "vcl/core/Types.h"

namespace vcl {

class TControl;

// Paints a form's window: for each rectangle of it that needs painting, the background colour
// and the windowless controls in creation order (later ones over earlier ones) are composed into
// a 32-bit buffer, then sent to the window in one transfer.
class ControlPainter {
public:
    ControlPainter() = default;
    ControlPainter(const ControlPainter&) = delete;
    ControlPainter& operator=(const ControlPainter&) = delete;

    // Runs for the window's WM_PAINT. An exception from a control still ends the paint.
    void Paint(HWND window, TColor background, const std::vector<TControl*>& controls);

private:
    void PaintRect(HDC dc, const RECT& r, TColor background, const std::vector<TControl*>& controls);

    std::vector<uint32_t> pixels_;
};

}  // namespace vcl
