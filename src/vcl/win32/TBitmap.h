#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/gdi/GdiObject.h"
#include "vcl/gdi/MemoryDC.h"
#include "vcl/gdi/SelectedObject.h"
#include "vcl/win32/TCanvas.h"

namespace vcl {

class ReplacedFile;

// An off-screen bitmap in the screen's pixel format (a DIB section of the screen's depth, rows
// bottom-up) with a canvas that can receive a block copy, saved as a BMP file straight from its
// pixel memory, and offered on the clipboard in the formats programs paste.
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
    // The pixel memory, rows bottom-up; after GDI has drawn into it, GdiFlush before reading or
    // writing it directly.
    const void* Bits() const { return bits_; }
    void* Bits() { return bits_; }
    TCanvas* Canvas() { return canvas_.get(); }
    // Brings every page of the pixel memory in (writing zeros, which it holds already), so that
    // a copy into it does not stop for them.
    void TouchPixels();

    // Writes the BMP whole or not at all (see ReplacedFile): the file named holds either its
    // old content or the new picture. EFCreateError, naming the cause, when it cannot be written.
    void SaveToFile(const std::string& fileName);
    // The same into `file`, made beforehand: written, flushed and given its final name.
    void SaveTo(ReplacedFile& file);
    // The bytes SaveToFile would write, in memory.
    std::vector<uint8_t> SaveToBytes();
    // The picture as clipboard memory, made when a program asks for it (see TClipboard): a
    // packed DIB, its rows as the file holds them, after a BITMAPINFOHEADER (CF_DIB) or a
    // BITMAPV5HEADER (CF_DIBV5; at 32 bits the fourth byte declared alpha, which every capture
    // holds opaque); or the "PNG" file of its pixels, 8-bit RGB. Null when the memory cannot
    // be had.
    HGLOBAL ClipboardDib(bool v5);
    HGLOBAL ClipboardPng();

private:
    void Rebuild();
    // The file's headers (file header, BITMAPINFOHEADER, colour table) and the size of its rows.
    std::vector<uint8_t> FileHeader(uint64_t& imageBytes);
    // Row `y` (0 = top) as R, G, B bytes, whatever the depth.
    void RgbRow(int y, const uint32_t* palette, uint8_t* rgb) const;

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
