#pragma once

#include <windows.h>

namespace vcl {

// The drawing surface of a bitmap: a memory device context with the bitmap selected into it.
class TCanvas {
public:
    explicit TCanvas(HDC dc) : dc_(dc) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle() const { return dc_; }

private:
    HDC dc_;
};

}  // namespace vcl
