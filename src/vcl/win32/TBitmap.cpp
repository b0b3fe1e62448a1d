/*
 * Keeps a bottom-up DIB section at the screen's depth selected into a memory device context, and
 * turns its pixels into a BMP file, a packed DIB or a PNG. Setting either size discards the old
 * bitmap and its pixels, and a new one exists only once both sizes are positive. The BMP and DIB
 * outputs share one header builder and copy the rows as they lie in memory, while the PNG converts
 * row by row to RGB. Each output flushes GDI before it reads the pixel memory directly.
 */
#include "vcl/win32/TBitmap.h"

#include <cstring>
#include <vector>

#include "vcl/core/BmpCodec.h"
#include "vcl/win32/Exceptions.h"
#include "vcl/win32/ReplacedFile.h"
#include "vcl/core/PngWriter.h"
#include "vcl/win32/Win32Text.h"
#include "vcl/gdi/WindowDC.h"

namespace vcl {

namespace {

// The depth a screen of `depth` bits is stored with in a BMP file.
int StoredDepth(int depth) {
    // Rounds up to the next depth listed, so 15 gives 16 and 30 gives 32.
    if (depth <= 1) return 1;
    if (depth <= 4) return 4;
    if (depth <= 8) return 8;
    if (depth <= 16) return 16;
    if (depth <= 24) return 24;
    return 32;
}

// Colour bits may be spread over planes, so both figures count: 4 planes of 1 bit make a depth of
// 4.
int ScreenDepth() {
    const WindowDC screen = WindowDC::OfClient(nullptr);
    return StoredDepth(GetDeviceCaps(screen.Handle(), BITSPIXEL) * GetDeviceCaps(screen.Handle(), PLANES));
}

}  // namespace

// The depth is read once, here, and every later rebuild uses it. The canvas wraps the device
// context rather than the bitmap, so it stays valid when the bitmap is replaced.
TBitmap::TBitmap() : bitsPerPixel_(ScreenDepth()), canvas_(std::make_unique<TCanvas>(dc_.Handle())) {}

void TBitmap::SetWidth(int width) {
    if (width == width_) return;
    width_ = width;
    Rebuild();
}

void TBitmap::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Rebuild();
}

// Must run before anything is drawn, since it overwrites a byte in every 4096 with zero. Rows are
// padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which take 16 bytes.
void TBitmap::TouchPixels() {
    if (!bits_) return;
    const uint64_t rowBytes = (uint64_t(width_) * uint64_t(bitsPerPixel_) + 31) / 32 * 4;
    const uint64_t bytes = rowBytes * uint64_t(height_);
    // Volatile keeps the compiler from dropping writes whose results are not read here.
    volatile uint8_t* p = static_cast<uint8_t*>(bits_);
    for (uint64_t at = 0; at < bytes; at += 4096) p[at] = 0;
    // The last byte is touched too, as the steps of 4096 can stop short of the final page when the
    // memory does not start on a page boundary.
    if (bytes) p[bytes - 1] = 0;
}

void TBitmap::Rebuild() {
    // The selection goes first because GDI does not delete a bitmap that is still selected into a
    // device context. The pixel memory goes with the bitmap, so the pointer is cleared as well.
    selection_.reset();
    dib_.Reset();
    bits_ = nullptr;
    if (width_ <= 0 || height_ <= 0 || !dc_.Handle()) return;

    // BITMAPINFO declares a single colour, so this gives it room for the 256 an 8-bit bitmap
    // needs.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width_;
    info.header.biHeight = height_;  // bottom-up, as the file stores it
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel_);
    info.header.biCompression = BI_RGB;
    if (bitsPerPixel_ <= 8) {
        // A palette screen: the bitmap takes the system palette, so that the copy keeps its colours.
        const int count = 1 << bitsPerPixel_;
        PALETTEENTRY entries[256] = {};
        const UINT got = GetSystemPaletteEntries(WindowDC::OfClient(nullptr).Handle(), 0, count, entries);
        for (int i = 0; i < count; ++i) {
            if (got == 0) {  // no palette to read: a grey ramp
                // Spreads the indexes evenly from black to white: at 4 bits the step is 17, so
                // index 1 gives 17 and index 15 gives 255.
                const BYTE v = static_cast<BYTE>(i * 255 / (count - 1));
                info.colors[i] = RGBQUAD{v, v, v, 0};
            } else {
                info.colors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
            }
        }
        info.header.biClrUsed = count;
    }
    dib_.Reset(
        CreateDIBSection(dc_.Handle(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits_, nullptr, 0));
    if (dib_)
        selection_.emplace(dc_.Handle(), dib_.Get());
    else
        bits_ = nullptr;
}

// Without a bitmap this describes a 0 by 0 picture with no image bytes, so the save methods then
// write headers alone. Colours that cannot be read stay black.
std::vector<uint8_t> TBitmap::FileHeader(uint64_t& imageBytes) {
    std::vector<uint32_t> palette;
    if (dib_ && bitsPerPixel_ <= 8) {
        RGBQUAD colors[256];
        const UINT n = GetDIBColorTable(dc_.Handle(), 0, 1u << bitsPerPixel_, colors);
        palette.resize(1u << bitsPerPixel_);
        for (UINT i = 0; i < n && i < palette.size(); ++i)
            palette[i] = (uint32_t(colors[i].rgbRed) << 16) | (uint32_t(colors[i].rgbGreen) << 8) | colors[i].rgbBlue;
    } else if (bitsPerPixel_ <= 8) {
        palette.resize(1u << bitsPerPixel_);
    }
    const int w = dib_ ? width_ : 0;
    const int h = dib_ ? height_ : 0;
    imageBytes = BmpCodec::RowBytes(w, bitsPerPixel_) * static_cast<uint64_t>(h);
    return BmpCodec::MakeHeader(w, h, bitsPerPixel_, palette);
}

// The caller owns the returned memory until the clipboard accepts it; TClipboard::Render frees it
// when SetClipboardData refuses.
HGLOBAL TBitmap::ClipboardDib(bool v5) {
    uint64_t imageBytes = 0;
    const std::vector<uint8_t> header = FileHeader(imageBytes);
    constexpr size_t kFileHeader = 14;  // the clipboard's bitmap starts at the info header
    constexpr size_t kInfoHeader = sizeof(BITMAPINFOHEADER);
    if (!bits_ || header.size() < kFileHeader + kInfoHeader) return nullptr;
    const size_t table = header.size() - kFileHeader - kInfoHeader;
    // With a 64-byte colour table, the rows start at byte 104 after the 40-byte header, or at 188
    // after the 124-byte V5 one.
    const size_t infoSize = (v5 ? sizeof(BITMAPV5HEADER) : kInfoHeader) + table;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, infoSize + imageBytes);
    if (!memory) return nullptr;
    auto* p = static_cast<uint8_t*>(GlobalLock(memory));
    if (!p) {
        GlobalFree(memory);
        return nullptr;
    }
    if (v5) {
        BITMAPV5HEADER info{};
        // A V5 header begins with the same fields as BITMAPINFOHEADER, so the copy fills in
        // dimensions and depth; only the size field must then be corrected.
        std::memcpy(&info, header.data() + kFileHeader, kInfoHeader);
        info.bV5Size = sizeof(BITMAPV5HEADER);
        if (bitsPerPixel_ == 32) {
            // The same bytes as CF_DIB's, with the fourth one named alpha.
            info.bV5Compression = BI_BITFIELDS;
            info.bV5RedMask = 0x00FF0000;
            info.bV5GreenMask = 0x0000FF00;
            info.bV5BlueMask = 0x000000FF;
            info.bV5AlphaMask = 0xFF000000;
        }
        info.bV5CSType = 0x73524742;  // LCS_sRGB, "sRGB"
        info.bV5Intent = LCS_GM_IMAGES;
        std::memcpy(p, &info, sizeof info);
        std::memcpy(p + sizeof info, header.data() + kFileHeader + kInfoHeader, table);
    } else {
        std::memcpy(p, header.data() + kFileHeader, kInfoHeader + table);
    }
    // GDI may still hold batched drawing calls, and without the flush the copy could miss them.
    GdiFlush();
    if (imageBytes) std::memcpy(p + infoSize, bits_, size_t(imageBytes));
    GlobalUnlock(memory);
    return memory;
}

void TBitmap::RgbRow(int y, const uint32_t* palette, uint8_t* rgb) const {
    const uint64_t rowBytes = BmpCodec::RowBytes(width_, bitsPerPixel_);
    // Rows are stored bottom-up, so in a picture 100 high, row 0 is the hundredth in memory.
    const uint8_t* src = static_cast<const uint8_t*>(bits_) + rowBytes * uint64_t(height_ - 1 - y);
    for (int x = 0; x < width_; ++x, rgb += 3) {
        uint32_t c = 0;  // 0x00RRGGBB
        switch (bitsPerPixel_) {
            case 32:
            case 24: {
                const uint8_t* q = src + size_t(x) * size_t(bitsPerPixel_ / 8);
                c = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
                break;
            }
            case 16: {  // 5 bits each of red, green and blue
                const unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
                const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                // Repeating the top bits in the low ones stretches 5 bits over the full range: 31
                // becomes 255 and 16 becomes 132.
                c = (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
                break;
            }
            default: {  // an index into the colour table
                const int perByte = 8 / bitsPerPixel_;
                const unsigned byte = src[x / perByte];
                // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is shifted by 4
                // and pixel 1 by 0.
                const int shift = 8 - bitsPerPixel_ * (x % perByte + 1);
                c = palette[(byte >> shift) & ((1u << bitsPerPixel_) - 1)];
                break;
            }
        }
        rgb[0] = uint8_t(c >> 16);
        rgb[1] = uint8_t(c >> 8);
        rgb[2] = uint8_t(c);
    }
}

// The palette is read once up front and handed to RgbRow for each row the encoder requests; above
// 8 bits it goes unused.
HGLOBAL TBitmap::ClipboardPng() {
    if (!bits_) return nullptr;
    uint32_t palette[256] = {};
    if (bitsPerPixel_ <= 8) {
        RGBQUAD colors[256];
        const UINT n = GetDIBColorTable(dc_.Handle(), 0, 1u << bitsPerPixel_, colors);
        for (UINT i = 0; i < n; ++i)
            palette[i] = (uint32_t(colors[i].rgbRed) << 16) | (uint32_t(colors[i].rgbGreen) << 8) | colors[i].rgbBlue;
    }
    GdiFlush();
    const std::vector<uint8_t> png =
        PngWriter::Encode(width_, height_, [&](int y, uint8_t* rgb) { RgbRow(y, palette, rgb); });
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, png.size());
    if (!memory) return nullptr;
    void* p = GlobalLock(memory);
    if (!p) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(p, png.data(), png.size());
    GlobalUnlock(memory);
    return memory;
}

std::vector<uint8_t> TBitmap::SaveToBytes() {
    uint64_t imageBytes = 0;
    std::vector<uint8_t> bytes = FileHeader(imageBytes);
    GdiFlush();
    if (imageBytes > 0 && bits_)
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(bits_), static_cast<const uint8_t*>(bits_) + imageBytes);
    return bytes;
}

void TBitmap::SaveToFile(const std::string& fileName) {
    ReplacedFile file(fileName);
    SaveTo(file);
}

void TBitmap::SaveTo(ReplacedFile& file) {
    uint64_t imageBytes = 0;
    const std::vector<uint8_t> header = FileHeader(imageBytes);
    GdiFlush();
    file.Write(header.data(), header.size());
    // Image bytes are counted only when a bitmap exists, so the pixel pointer is set whenever this
    // writes.
    if (imageBytes > 0) file.Write(bits_, imageBytes);
    // Commit comes after both writes, so an exception from either one leaves it uncalled.
    file.Commit();
}

}  // namespace vcl
