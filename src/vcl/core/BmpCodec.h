// Windows BMP files: the headers the bitmap class writes, and a reader for every BMP it loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcl/core/MessageError.h"

namespace vcl {

// An error in a BMP file being read; what() is the message shown to the user.
class BmpError : public MessageError {
public:
    using MessageError::MessageError;
};

// A header or file the writer is asked for that it cannot make (a depth it does not write, a
// negative size, a wrong colour table, a file past 4 GiB); what() says which.
class BmpArgumentError : public MessageError {
public:
    using MessageError::MessageError;
};

// A decoded picture: top-down rows, each pixel 0x00RRGGBB.
struct BmpPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // width * height, row 0 is the top row
};

// Writes the headers of, and reads, Windows BMP files; every file read is treated as hostile.
class BmpCodec {
public:
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 26;  // largest picture the reader accepts

    // Bytes of one stored row: width * bitsPerPixel rounded up to a multiple of 4 bytes.
    // 0 for a width or depth of 0 or less.
    static uint64_t RowBytes(int64_t width, int bitsPerPixel);

    // The 14-byte file header, the 40-byte BITMAPINFOHEADER (positive height = bottom-up rows,
    // one plane, BI_RGB, biSizeImage = RowBytes * height, 0 for the resolution fields and for
    // biClrUsed/biClrImportant) and, for bitsPerPixel <= 8, the colour table given (entries as
    // 0x00RRGGBB, written as B,G,R,0 quads; exactly 1 << bpp entries for <= 8 bpp, none
    // otherwise). bfSize = headers + table + image size; bfOffBits = headers + table.
    // Accepts bitsPerPixel 1, 4, 8, 16, 24, 32; width >= 0, height >= 0. Throws
    // BmpArgumentError on anything else or if the file would exceed 4 GiB - 1.
    static std::vector<uint8_t> MakeHeader(int32_t width, int32_t height, int bitsPerPixel,
                                           const std::vector<uint32_t>& palette);

    // Encodes a whole file from top-down 0x00RRGGBB pixels at 24 or 32 bits (used by tests and
    // tools). Throws BmpArgumentError for another depth or a pixel count not width * height.
    static std::vector<uint8_t> Encode(const BmpPixels& image, int bitsPerPixel);

    // Decodes a whole file held in memory. Throws BmpError("Bitmap image is not valid") for
    // anything it refuses; never reads out of bounds, never allocates more than the picture needs.
    static BmpPixels Decode(const uint8_t* data, size_t size);
};

}  // namespace vcl
