#include "vcl/core/BmpCodec.h"

#include <limits>

namespace vcl {
namespace {

// All sizes and offsets below are 64-bit: on 32-bit Windows size_t cannot hold every sum the
// headers of a hostile file can ask for.

constexpr uint64_t kFileHeaderBytes = 14;
constexpr uint64_t kCoreHeaderBytes = 12;  // BITMAPCOREHEADER
constexpr uint64_t kInfoHeaderBytes = 40;  // BITMAPINFOHEADER
constexpr uint64_t kV4HeaderBytes = 108;   // BITMAPV4HEADER
constexpr uint64_t kV5HeaderBytes = 124;   // BITMAPV5HEADER
constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFu;

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;

[[noreturn]] void Refuse() { throw BmpError("Bitmap image is not valid"); }

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFFu);
    PutU16(out, v >> 16);
}

uint32_t GetU16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

uint32_t GetU32(const uint8_t* p) { return GetU16(p) | GetU16(p + 2) << 16; }

// Little-endian reads at an offset of the file, refusing any that would pass its end.
uint32_t ReadU16(const uint8_t* data, uint64_t size, uint64_t offset) {
    if (offset + 2 > size) Refuse();
    return GetU16(data + offset);
}

uint32_t ReadU32(const uint8_t* data, uint64_t size, uint64_t offset) {
    if (offset + 4 > size) Refuse();
    return GetU32(data + offset);
}

int32_t ReadS32(const uint8_t* data, uint64_t size, uint64_t offset) {
    const uint32_t u = ReadU32(data, size, offset);
    return u <= 0x7FFFFFFFu ? int32_t(u) : int32_t(int64_t(u) - (int64_t(1) << 32));
}

// One colour channel of a 16- or 32-bit pixel: a contiguous mask and how to scale it to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 1;  // the channel's largest value, mask >> shift
};

Channel MakeChannel(uint32_t mask, int bitsPerPixel) {
    if (mask == 0) Refuse();
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) Refuse();  // bits the pixel has not got
    Channel c;
    c.mask = mask;
    while (((mask >> c.shift) & 1u) == 0) ++c.shift;
    c.max = mask >> c.shift;
    if ((c.max & (c.max + 1)) != 0) Refuse();  // a gap in the mask
    return c;
}

// Scales a channel to 0..255 with rounding, so that a channel's full value becomes 255.
uint32_t ChannelValue(const Channel& c, uint32_t pixel) {
    const uint64_t v = (pixel & c.mask) >> c.shift;
    return uint32_t((v * 255 + c.max / 2) / c.max);
}

uint32_t MaskedColour(const Channel* rgb, uint32_t pixel) {
    return ChannelValue(rgb[0], pixel) << 16 | ChannelValue(rgb[1], pixel) << 8 | ChannelValue(rgb[2], pixel);
}

// The colour table of a file of 8 bits or fewer per pixel.
struct Palette {
    uint32_t colours[256] = {};
    uint32_t count = 0;

    uint32_t At(uint32_t index) const {
        if (index >= count) Refuse();
        return colours[index];
    }
};

// Runs an RLE8 or RLE4 stream over a bottom-up picture. With out == nullptr it only checks the
// stream, so a hostile file is refused before anything is allocated for it. Refuses runs past
// the end of a line or the picture, a truncated command and indices past the colour table.
// The stream may stop without its end-of-bitmap mark where the data ends (a lone byte left over,
// or the missing pad byte of a last absolute run, is ignored); every pixel no command writes
// keeps what the caller put there.
void RunRle(const uint8_t* p, uint64_t length, bool rle4, uint64_t width, uint64_t rows, const Palette& palette,
            uint32_t* out) {
    uint64_t x = 0;
    uint64_t y = 0;  // stored line, 0 = bottom
    uint64_t i = 0;
    auto put = [&](uint32_t index) {
        const uint32_t colour = palette.At(index);
        if (out != nullptr) out[(rows - 1 - y) * width + x] = colour;
        ++x;
    };
    while (i + 2 <= length) {
        const uint32_t count = p[i];
        const uint32_t value = p[i + 1];
        i += 2;
        if (count > 0) {  // encoded run
            if (y >= rows || x + count > width) Refuse();
            for (uint32_t k = 0; k < count; ++k) {
                put(rle4 ? ((k & 1u) == 0 ? value >> 4 : value & 0x0Fu) : value);
            }
        } else if (value == 0) {  // end of line
            if (y >= rows) Refuse();
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta: move right and up
            if (i + 2 > length) Refuse();
            x += p[i];
            y += p[i + 1];
            i += 2;
            if (x > width || y > rows) Refuse();
        } else {  // absolute run of `value` pixels, padded to 16 bits
            const uint64_t bytes = rle4 ? (uint64_t(value) + 1) / 2 : value;
            if (i + bytes > length) Refuse();
            if (y >= rows || x + value > width) Refuse();
            for (uint32_t k = 0; k < value; ++k) {
                const uint32_t b = p[i + (rle4 ? k / 2 : k)];
                put(rle4 ? ((k & 1u) == 0 ? b >> 4 : b & 0x0Fu) : b);
            }
            i += bytes + (bytes & 1u);
        }
    }
}

// Converts one stored row of an uncompressed picture to 0x00RRGGBB pixels.
void ConvertRow(const uint8_t* src, uint32_t* dst, uint64_t width, int bitsPerPixel, const Palette& palette,
                const Channel* masks) {
    switch (bitsPerPixel) {
        case 1:
            for (uint64_t x = 0; x < width; ++x) dst[x] = palette.At((src[x / 8] >> (7 - x % 8)) & 1u);
            break;
        case 4:
            for (uint64_t x = 0; x < width; ++x) {
                dst[x] = palette.At((x & 1u) == 0 ? src[x / 2] >> 4 : src[x / 2] & 0x0Fu);
            }
            break;
        case 8:
            for (uint64_t x = 0; x < width; ++x) dst[x] = palette.At(src[x]);
            break;
        case 16:
            for (uint64_t x = 0; x < width; ++x) dst[x] = MaskedColour(masks, GetU16(src + 2 * x));
            break;
        case 24:
            for (uint64_t x = 0; x < width; ++x) {
                const uint8_t* s = src + 3 * x;
                dst[x] = uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
            }
            break;
        default:  // 32
            for (uint64_t x = 0; x < width; ++x) dst[x] = MaskedColour(masks, GetU32(src + 4 * x));
            break;
    }
}

bool DepthAndCompressionAccepted(int bitsPerPixel, uint32_t compression) {
    switch (bitsPerPixel) {
        case 1:
        case 24: return compression == kBiRgb;
        case 4: return compression == kBiRgb || compression == kBiRle4;
        case 8: return compression == kBiRgb || compression == kBiRle8;
        case 16:
        case 32: return compression == kBiRgb || compression == kBiBitfields;
        default: return false;
    }
}

}  // namespace

uint64_t BmpCodec::RowBytes(int64_t width, int bitsPerPixel) {
    if (width <= 0 || bitsPerPixel <= 0) return 0;
    const uint64_t w = uint64_t(width);
    const uint64_t bpp = uint64_t(bitsPerPixel);
    if (w > (std::numeric_limits<uint64_t>::max() - 31) / bpp) {
        return std::numeric_limits<uint64_t>::max();  // beyond any file; callers refuse it
    }
    return (w * bpp + 31) / 32 * 4;
}

std::vector<uint8_t> BmpCodec::MakeHeader(int32_t width, int32_t height, int bitsPerPixel,
                                          const std::vector<uint32_t>& palette) {
    switch (bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default: throw BmpArgumentError("BMP: unsupported bits per pixel");
    }
    if (width < 0 || height < 0) throw BmpArgumentError("BMP: negative size");
    const uint64_t entries = bitsPerPixel <= 8 ? uint64_t(1) << bitsPerPixel : 0;
    if (palette.size() != entries) throw BmpArgumentError("BMP: wrong colour table size");

    const uint64_t imageBytes = RowBytes(width, bitsPerPixel) * uint64_t(height);
    const uint64_t offBits = kFileHeaderBytes + kInfoHeaderBytes + 4 * entries;
    const uint64_t fileBytes = offBits + imageBytes;
    if (fileBytes > kMaxFileBytes) throw BmpArgumentError("BMP: file too large");

    std::vector<uint8_t> out;
    out.reserve(size_t(offBits));
    out.push_back('B');
    out.push_back('M');
    PutU32(out, uint32_t(fileBytes));
    PutU32(out, 0);  // two reserved words
    PutU32(out, uint32_t(offBits));

    PutU32(out, uint32_t(kInfoHeaderBytes));
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    PutU16(out, 1);  // planes
    PutU16(out, uint32_t(bitsPerPixel));
    PutU32(out, kBiRgb);
    PutU32(out, uint32_t(imageBytes));
    PutU32(out, 0);  // horizontal resolution
    PutU32(out, 0);  // vertical resolution
    PutU32(out, 0);  // colours used
    PutU32(out, 0);  // important colours

    for (uint32_t rgb : palette) {
        out.push_back(uint8_t(rgb));
        out.push_back(uint8_t(rgb >> 8));
        out.push_back(uint8_t(rgb >> 16));
        out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> BmpCodec::Encode(const BmpPixels& image, int bitsPerPixel) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        throw BmpArgumentError("BMP: Encode writes 24 or 32 bits per pixel");
    }
    if (image.width < 0 || image.height < 0 ||
        uint64_t(image.width) * uint64_t(image.height) != uint64_t(image.pixels.size())) {
        throw BmpArgumentError("BMP: pixel count does not match the size");
    }
    std::vector<uint8_t> out = MakeHeader(image.width, image.height, bitsPerPixel, {});
    const uint64_t rowBytes = RowBytes(image.width, bitsPerPixel);
    out.reserve(size_t(out.size() + rowBytes * uint64_t(image.height)));  // checked by MakeHeader
    const size_t width = size_t(image.width);
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint32_t* row = image.pixels.data() + size_t(y) * width;
        const size_t rowStart = out.size();
        for (size_t x = 0; x < width; ++x) {
            out.push_back(uint8_t(row[x]));
            out.push_back(uint8_t(row[x] >> 8));
            out.push_back(uint8_t(row[x] >> 16));
            if (bitsPerPixel == 32) out.push_back(0);
        }
        out.resize(rowStart + size_t(rowBytes), 0);  // pad to a multiple of 4 bytes
    }
    return out;
}

BmpPixels BmpCodec::Decode(const uint8_t* data, size_t dataSize) {
    const uint64_t size = dataSize;
    if (data == nullptr || size < kFileHeaderBytes + 4) Refuse();
    if (data[0] != 'B' || data[1] != 'M') Refuse();
    const uint64_t offBits = ReadU32(data, size, 10);
    const uint64_t headerBytes = ReadU32(data, size, 14);
    const uint64_t info = kFileHeaderBytes;

    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    int bitsPerPixel = 0;
    uint32_t compression = kBiRgb;
    uint64_t coloursUsed = 0;
    uint64_t entryBytes = 4;  // B,G,R,0 quads; the core header has B,G,R triples
    if (headerBytes == kCoreHeaderBytes) {
        width = ReadU16(data, size, info + 4);
        height = ReadU16(data, size, info + 6);
        planes = ReadU16(data, size, info + 8);
        bitsPerPixel = int(ReadU16(data, size, info + 10));
        entryBytes = 3;
        if (bitsPerPixel == 16 || bitsPerPixel == 32) Refuse();  // unknown to the core format
    } else if (headerBytes == kInfoHeaderBytes || headerBytes == kV4HeaderBytes || headerBytes == kV5HeaderBytes) {
        if (size < info + headerBytes) Refuse();
        width = ReadS32(data, size, info + 4);
        height = ReadS32(data, size, info + 8);
        planes = ReadU16(data, size, info + 12);
        bitsPerPixel = int(ReadU16(data, size, info + 14));
        compression = ReadU32(data, size, info + 16);
        coloursUsed = ReadU32(data, size, info + 32);
    } else {
        Refuse();
    }

    if (planes != 1) Refuse();
    if (width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min()) Refuse();
    if (!DepthAndCompressionAccepted(bitsPerPixel, compression)) Refuse();
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    const bool topDown = height < 0;
    if (topDown && rle) Refuse();
    const uint64_t cols = uint64_t(width);
    const uint64_t rows = uint64_t(topDown ? -height : height);
    if (cols * rows > kMaxPixels) Refuse();

    uint64_t tableStart = info + headerBytes;
    Channel masks[3];
    if (compression == kBiBitfields) {
        // After a 40-byte header the three masks follow it; the later headers hold them.
        const uint64_t at = headerBytes == kInfoHeaderBytes ? tableStart : info + 40;
        for (int c = 0; c < 3; ++c) masks[c] = MakeChannel(ReadU32(data, size, at + 4 * c), bitsPerPixel);
        if (headerBytes == kInfoHeaderBytes) tableStart += 12;
    } else if (bitsPerPixel == 16) {  // 5-5-5
        masks[0] = MakeChannel(0x7C00u, 16);
        masks[1] = MakeChannel(0x03E0u, 16);
        masks[2] = MakeChannel(0x001Fu, 16);
    } else if (bitsPerPixel == 32) {  // B,G,R,x
        masks[0] = MakeChannel(0x00FF0000u, 32);
        masks[1] = MakeChannel(0x0000FF00u, 32);
        masks[2] = MakeChannel(0x000000FFu, 32);
    }

    // Deeper pictures may carry an advisory colour table; it is skipped unread.
    Palette palette;
    uint64_t tableEnd = tableStart;
    if (bitsPerPixel <= 8) {
        const uint64_t maxEntries = uint64_t(1) << bitsPerPixel;
        if (coloursUsed > maxEntries) Refuse();
        palette.count = uint32_t(coloursUsed == 0 ? maxEntries : coloursUsed);
        tableEnd = tableStart + palette.count * entryBytes;
        if (tableEnd > size) Refuse();
        for (uint32_t k = 0; k < palette.count; ++k) {
            const uint8_t* q = data + tableStart + k * entryBytes;
            palette.colours[k] = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
    }
    if (offBits < tableEnd || offBits > size) Refuse();

    const uint8_t* bits = data + offBits;
    const uint64_t bitsLength = size - offBits;
    if (rle) {
        // Checked in full before the picture is allocated; a pixel no command writes shows
        // colour-table entry 0.
        const bool rle4 = compression == kBiRle4;
        RunRle(bits, bitsLength, rle4, cols, rows, palette, nullptr);
        BmpPixels image;
        image.width = int32_t(cols);
        image.height = int32_t(rows);
        image.pixels.assign(size_t(cols * rows), palette.colours[0]);
        RunRle(bits, bitsLength, rle4, cols, rows, palette, image.pixels.data());
        return image;
    }

    const uint64_t rowBytes = RowBytes(width, bitsPerPixel);
    if (rowBytes * rows > bitsLength) Refuse();  // cannot overflow: both are capped above
    BmpPixels image;
    image.width = int32_t(cols);
    image.height = int32_t(rows);
    image.pixels.resize(size_t(cols * rows));
    for (uint64_t r = 0; r < rows; ++r) {
        const uint64_t dstRow = topDown ? r : rows - 1 - r;
        ConvertRow(bits + r * rowBytes, image.pixels.data() + dstRow * cols, cols, bitsPerPixel, palette, masks);
    }
    return image;
}

}  // namespace vcl
