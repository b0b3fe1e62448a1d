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
    // The bytes SaveToFile would write, in memory.
    std::vector<uint8_t> SaveToBytes();
    // Puts the same picture as the file on the clipboard as a device-independent bitmap, owned
    // by `owner`, in two steps: the clipboard taken for the picture at once (ClaimClipboard,
    // quick), its bits put there later (FillClipboard), unless another program took the
    // clipboard meanwhile; false when the clipboard could not be had (see TClipboard).
    static bool ClaimClipboard(HWND owner);
    bool FillClipboard(HWND owner);

private:
    void Rebuild();
    // The file's headers (file header, BITMAPINFOHEADER, colour table) and the size of its rows.
    std::vector<uint8_t> FileHeader(uint64_t& imageBytes);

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
