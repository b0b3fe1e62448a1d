#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "vcl/GdiObject.h"
#include "vcl/MemoryDC.h"
#include "vcl/SelectedObject.h"
#include "vcl/TCanvas.h"

namespace vcl {

// An off-screen bitmap in the screen's pixel format (a DIB section of the screen's depth, rows
// bottom-up) with a canvas that can receive a block copy, saved as a BMP file straight from its
// pixel memory.
class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width);
    void SetHeight(int height);
    int BitsPerPixel() const { return bitsPerPixel_; }
    const void* Bits() const { return bits_; }
    TCanvas* Canvas() { return canvas_.get(); }

    // Creates or truncates the file and writes the BMP; EFCreateError when it cannot be created
    // or written completely (a partly written file is removed).
    void SaveToFile(const std::string& fileName);

private:
    void Rebuild();

    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 32;
    MemoryDC dc_;
    GdiBitmap dib_;
    std::optional<SelectedObject> selection_;  // the bitmap in the memory context
    void* bits_ = nullptr;
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vcl
