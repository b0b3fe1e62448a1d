/*
 * Checks the BMP writer and reader against hand-computed headers, pixels and malformed files. The
 * writer tests read header fields back byte by byte, and a round trip joins writer and reader. The
 * reader tests describe each file as a BmpFields, which Build turns into bytes without checking
 * it, so that valid and broken files come from the same path. Most tables of cases start from the
 * valid default picture and change just what the case is about.
 */
#include "vcl/core/BmpCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using vcl::BmpArgumentError;
using vcl::BmpCodec;
using vcl::BmpError;
using vcl::BmpPixels;

namespace {

using Bytes = std::vector<uint8_t>;

// Reads little-endian values; at() throws when a header is too short, so a missing field fails the
// test instead of reading stray memory.
uint32_t U16At(const Bytes& b, size_t at) { return b.at(at) | uint32_t(b.at(at + 1)) << 8; }
uint32_t U32At(const Bytes& b, size_t at) { return U16At(b, at) | U16At(b, at + 2) << 16; }

void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Overwrites a field in place, which leaves the file's length and the bytes around it as they
// were.
void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.at(at + k) = uint8_t(v >> (8 * k));
}

// The fields of a hand-built BMP file; the defaults give a valid 1x1 picture at 24 bits.
struct BmpFields {
    // The value is written as it stands, and it also selects the layout Build uses: 12 gives the
    // short core header, and more than 40 puts the masks inside the header.
    uint32_t headerBytes = 40;  // 12, 40, 108, 124 or anything else
    int32_t width = 1;
    int32_t height = 1;
    uint32_t planes = 1;
    uint32_t bitsPerPixel = 24;
    uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 BITFIELDS
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> masks;    // after a 40-byte header, inside a longer one
    std::vector<uint32_t> palette;  // 0x00RRGGBB; B,G,R triples after a core header
    // One 24-bit pixel, blue first, with a pad byte that brings the row to 4 bytes.
    Bytes bits = {1, 2, 3, 0};
    // 64 bits wide, so that an offset of 0xFFFFFFFF can be asked for and is not taken for -1.
    int64_t offBits = -1;  // -1: right after the colour table
};

// Puts a file together from its fields, valid or not. The info part comes first because its final
// size, with masks and colour table, gives both the file size and the default pixel offset: the
// defaults give 14 + 40 = 54 for the offset and 58 bytes in all.
Bytes Build(const BmpFields& f) {
    Bytes info;
    Put32(info, f.headerBytes);
    if (f.headerBytes == 12) {
        // The core header stores its sides in 16 bits and ends after the bit count, so
        // compression, colour count and masks have no place in it.
        Put16(info, uint32_t(f.width));
        Put16(info, uint32_t(f.height));
        Put16(info, f.planes);
        Put16(info, f.bitsPerPixel);
    } else {
        Put32(info, uint32_t(f.width));
        Put32(info, uint32_t(f.height));
        Put16(info, f.planes);
        Put16(info, f.bitsPerPixel);
        Put32(info, f.compression);
        Put32(info, uint32_t(f.bits.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, f.coloursUsed);
        Put32(info, 0);
        if (f.headerBytes > 40) {
            for (uint32_t m : f.masks) Put32(info, m);
            // Fills the rest of the longer header with zeros: 40 bytes and four masks make 56,
            // which grow to 108 for a V4 header.
            info.resize(f.headerBytes, 0);
        } else {
            for (uint32_t m : f.masks) Put32(info, m);
        }
    }
    for (uint32_t rgb : f.palette) {
        info.push_back(uint8_t(rgb));
        info.push_back(uint8_t(rgb >> 8));
        info.push_back(uint8_t(rgb >> 16));
        // The fourth byte of an entry exists only after the longer headers; a core colour table is
        // packed in threes.
        if (f.headerBytes != 12) info.push_back(0);
    }
    Bytes file = {'B', 'M'};
    const uint32_t offBits = f.offBits >= 0 ? uint32_t(f.offBits) : uint32_t(14 + info.size());
    Put32(file, uint32_t(14 + info.size() + f.bits.size()));
    Put32(file, 0);
    Put32(file, offBits);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), f.bits.begin(), f.bits.end());
    return file;
}

BmpPixels DecodeBytes(const Bytes& b) { return BmpCodec::Decode(b.data(), b.size()); }

// Sixteen different colours whose three channels also differ from each other, so a wrong index or
// swapped channels show up. Entry 2, for example, is 0x20D021.
std::vector<uint32_t> Palette16() {
    std::vector<uint32_t> p;
    for (uint32_t k = 0; k < 16; ++k) p.push_back(k << 20 | (15 - k) << 12 | k << 4 | 1);
    return p;
}

// ---------------------------------------------------------------------------------------------

TEST(BmpCodecWriter, HeaderFieldsForEachSizeAndDepth) {
    struct Row {
        int32_t width, height;
        int bpp;
        uint32_t fileBytes, offBits, imageBytes;
    };
    const Row rows[] = {
        {1, 1, 24, 58, 54, 4},
        {3, 2, 24, 78, 54, 24},  // 9 bytes padded to 12
        {5, 1, 24, 70, 54, 16},  // 15 -> 16
        {1023, 1, 24, 3126, 54, 3072},
        {0, 0, 24, 54, 54, 0},
        {0, 5, 24, 54, 54, 0},
        {7, 0, 32, 54, 54, 0},
        {1024, 768, 32, 14 + 40 + 1024 * 768 * 4, 54, 1024 * 768 * 4},
        {3, 2, 16, 70, 54, 16},  // 6 -> 8
        {640, 480, 8, 54 + 1024 + 640 * 480, 54 + 1024, 640 * 480},
        {3, 1, 4, 122, 118, 4},
        {33, 3, 1, 62 + 24, 62, 24},  // 33 bits -> 8 bytes
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height) + "x" + std::to_string(r.bpp));
        std::vector<uint32_t> palette;
        // Depths up to 8 need a table of exactly 2^bpp entries, 256 at 8 bits; the refusal test
        // below covers the wrong counts.
        if (r.bpp <= 8) palette.assign(size_t(1) << r.bpp, 0);
        const Bytes h = BmpCodec::MakeHeader(r.width, r.height, r.bpp, palette);
        // The returned bytes are the headers and colour table without pixels, so their length must
        // equal the pixel offset.
        ASSERT_EQ(h.size(), r.offBits);
        EXPECT_EQ(h[0], 'B');
        EXPECT_EQ(h[1], 'M');
        EXPECT_EQ(U32At(h, 2), r.fileBytes);
        EXPECT_EQ(U32At(h, 6), 0u);
        EXPECT_EQ(U32At(h, 10), r.offBits);
        EXPECT_EQ(U32At(h, 14), 40u);
        EXPECT_EQ(U32At(h, 18), uint32_t(r.width));
        EXPECT_EQ(U32At(h, 22), uint32_t(r.height));
        EXPECT_EQ(U16At(h, 26), 1u);
        EXPECT_EQ(U16At(h, 28), uint32_t(r.bpp));
        EXPECT_EQ(U32At(h, 30), 0u);
        EXPECT_EQ(U32At(h, 34), r.imageBytes);
        // The resolutions and the two colour counts are expected to be 0, although every entry of
        // the table is written.
        for (size_t at = 38; at < 54; at += 4) EXPECT_EQ(U32At(h, at), 0u) << "offset " << at;
        // RowBytes must agree with the header: 33 pixels at 1 bit need 5 bytes, padded to 8, and
        // three rows make 24.
        EXPECT_EQ(BmpCodec::RowBytes(r.width, r.bpp) * uint64_t(r.height), r.imageBytes);
    }
}

TEST(BmpCodecWriter, ColourTableIsWrittenAsBgrQuads) {
    std::vector<uint32_t> palette(256);
    // Red rises, green falls and blue is scrambled, so each channel can be told apart in the
    // output. Entry 0 is 0x00FF5A, which must be stored as 5A FF 00 00.
    for (uint32_t k = 0; k < 256; ++k) palette[k] = k << 16 | (255 - k) << 8 | (k ^ 0x5A);
    const Bytes h = BmpCodec::MakeHeader(2, 2, 8, palette);
    ASSERT_EQ(h.size(), 54u + 1024u);
    for (uint32_t k = 0; k < 256; ++k) {
        EXPECT_EQ(h[54 + 4 * k + 0], uint8_t(k ^ 0x5A));
        EXPECT_EQ(h[54 + 4 * k + 1], uint8_t(255 - k));
        EXPECT_EQ(h[54 + 4 * k + 2], uint8_t(k));
        EXPECT_EQ(h[54 + 4 * k + 3], 0);
    }
}

// Arguments that make no valid header must throw BmpArgumentError. The size limit comes from the
// 32-bit file size field: 1073741811 pixels at 32 bits make 54 + 4294967244 = 2^32 + 2 bytes,
// which would wrap to 2. Since MakeHeader returns no pixels, such sizes can be tried without the
// memory for them.
TEST(BmpCodecWriter, RefusesBadArgumentsAndFilesOf4GiB) {
    struct Row {
        const char* name;
        int32_t width, height;
        int bpp;
        size_t paletteSize;
    };
    const Row rows[] = {
        {"bpp 0", 1, 1, 0, 0},
        {"bpp 2", 1, 1, 2, 4},
        {"bpp 3", 1, 1, 3, 8},
        {"bpp 64", 1, 1, 64, 0},
        {"negative width", -1, 1, 24, 0},
        {"negative height", 1, -1, 24, 0},
        {"8 bpp, 255 entries", 1, 1, 8, 255},
        {"8 bpp, no table", 1, 1, 8, 0},
        {"24 bpp with a table", 1, 1, 24, 1},
        {"4 GiB image", 65536, 16384, 32, 0},
        {"one pixel past 4 GiB - 1", 1073741811, 1, 32, 0},
        {"huge row", std::numeric_limits<int32_t>::max(), 2, 32, 0},
    };
    for (const Row& r : rows) {
        EXPECT_THROW(BmpCodec::MakeHeader(r.width, r.height, r.bpp, std::vector<uint32_t>(r.paletteSize)),
                     BmpArgumentError)
            << r.name;
    }
    // The largest file still accepted: 54 + 4 * 1073741810 = 2^32 - 2 bytes.
    const Bytes h = BmpCodec::MakeHeader(1073741810, 1, 32, {});
    EXPECT_EQ(U32At(h, 2), 0xFFFFFFFEu);

    BmpPixels image;
    image.width = 2;
    image.height = 2;
    // Three pixels for a 2x2 image: the count must match the sides. The next case supplies all
    // four, so that the depth of 8 is the only thing left to refuse.
    image.pixels.assign(3, 0);
    EXPECT_THROW(BmpCodec::Encode(image, 24), BmpArgumentError);
    image.pixels.assign(4, 0);
    EXPECT_THROW(BmpCodec::Encode(image, 8), BmpArgumentError);
}

// Writes images and reads them back at both depths. At 24 bits the widths 1, 3, 5 and 7 need
// padding and 4 needs none, so an error in the row length would shift the pixels.
TEST(BmpCodecRoundTrip, EncodeThenDecodeGivesThePixelsBack) {
    for (int bpp : {24, 32}) {
        const std::vector<std::pair<int, int>> sizes = {{1, 1}, {3, 2}, {5, 3}, {4, 4}, {7, 1}};
        for (auto [w, h] : sizes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(bpp));
            BmpPixels image;
            image.width = w;
            image.height = h;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Red depends on x, green on y and blue on both, so mirrored or shifted rows
                    // are noticed. The largest channel value is 6 * 40 + 1 = 241, so none spills
                    // into the next byte.
                    image.pixels.push_back(uint32_t(x * 40 + 1) << 16 | uint32_t(y * 50 + 2) << 8 |
                                           uint32_t((x + y) * 9 + 3));
                }
            }
            const Bytes file = BmpCodec::Encode(image, bpp);
            EXPECT_EQ(file.size(), 54 + BmpCodec::RowBytes(w, bpp) * uint64_t(h));
            const BmpPixels back = DecodeBytes(file);
            EXPECT_EQ(back.width, w);
            EXPECT_EQ(back.height, h);
            EXPECT_EQ(back.pixels, image.pixels);
        }
    }
}

// Decodes one small file per format and compares every pixel. Expected pixels are listed top row
// first, while the bytes in the file start with the bottom row unless the height is negative.
TEST(BmpCodecReader, DecodesEachAcceptedFormat) {
    const std::vector<uint32_t> pal16 = Palette16();
    struct Row {
        const char* name;
        BmpFields fields;
        int32_t width, height;
        std::vector<uint32_t> pixels;  // top-down
    };
    const uint32_t a = 0x112233, b = 0xA0B0C0, c = 0x0F1E2D, d = 0xFEDCBA;
    std::vector<Row> rows;
    // Sets the sides first and then lets the case change the fields; the expected height drops the
    // sign that marks a top-down file.
    auto add = [&](const char* name, int32_t w, int32_t h, std::vector<uint32_t> pixels, auto&& change) {
        BmpFields f;
        f.width = w;
        f.height = h;
        change(f);
        rows.push_back({name, f, w, h < 0 ? -h : h, std::move(pixels)});
    };
    add("1 bpp, 3x2", 3, 2, {a, a, b, b, b, a}, [&](BmpFields& f) {
        f.bitsPerPixel = 1;
        f.palette = {a, b};
        f.bits = {0xC0, 0, 0, 0, 0x20, 0, 0, 0};  // bottom 110, top 001
    });
    add("4 bpp, 3x1", 3, 1, {pal16[2], pal16[15], pal16[5]}, [&](BmpFields& f) {
        f.bitsPerPixel = 4;
        f.palette = pal16;
        // The high half of a byte is the left pixel: 2F 50 gives indices 2, 15 and 5, and the last
        // half byte is padding.
        f.bits = {0x2F, 0x50, 0, 0};
    });
    add("8 bpp, 3 colours used", 2, 2, {b, c, c, a}, [&](BmpFields& f) {
        f.bitsPerPixel = 8;
        // With a count of 3 the table takes 12 bytes instead of 1024, so the pixels begin at 66.
        f.coloursUsed = 3;
        f.palette = {a, b, c};
        f.bits = {2, 0, 0, 0, 1, 2, 0, 0};
    });
    add("16 bpp 5-5-5", 2, 1, {0xFF0084, 0x08FF00}, [&](BmpFields& f) {
        f.bitsPerPixel = 16;
        // Five bits must be spread over the full 0 to 255 range: 31 becomes 255 and 16 becomes 132
        // (0x84), where a plain shift by 3 would give only 248 and 128.
        f.bits = {0x10, 0x7C, 0xE0, 0x07};  // (31,0,16), (1,31,0)
    });
    add("16 bpp bitfields 5-6-5", 2, 1, {0xFF8200, 0x00FFFF}, [&](BmpFields& f) {
        f.bitsPerPixel = 16;
        f.compression = 3;
        f.masks = {0xF800, 0x07E0, 0x001F};
        // Green has six bits here, so 32 of 63 becomes 130 (0x82); treating it as a five-bit
        // channel would give another colour.
        f.bits = {0x00, 0xFC, 0xFF, 0x07};  // (31,32,0), (0,63,31)
    });
    add("24 bpp, odd width", 3, 2, {0x040506, 0x070809, 0x0A0B0C, 0x112233, 0x445566, 0x778899}, [&](BmpFields& f) {
        // Nine bytes of pixels and three of padding per row. The padding is 0xEE rather than 0, so
        // reading it as a pixel would show.
        f.bits = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0xEE, 0xEE, 0xEE,
                  0x06, 0x05, 0x04, 0x09, 0x08, 0x07, 0x0C, 0x0B, 0x0A, 0xEE, 0xEE, 0xEE};
    });
    add("24 bpp top-down", 1, -2, {0x010203, 0x040506},
        [&](BmpFields& f) { f.bits = {0x03, 0x02, 0x01, 0, 0x06, 0x05, 0x04, 0}; });
    add("32 bpp, unused byte ignored", 2, 1, {0x332211, 0x665544}, [&](BmpFields& f) {
        f.bitsPerPixel = 32;
        f.bits = {0x11, 0x22, 0x33, 0xAB, 0x44, 0x55, 0x66, 0xFF};
    });
    add("32 bpp bitfields R,G,B,x", 1, 1, {0x112233}, [&](BmpFields& f) {
        f.bitsPerPixel = 32;
        f.compression = 3;
        // Red sits in the lowest byte here, the reverse of the usual order, so the masks must
        // really be used: the bytes 11 22 33 44 read as 0x44332211 and give red 0x11.
        f.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
        f.bits = {0x11, 0x22, 0x33, 0x44};
    });
    add("32 bpp bitfields 10-10-10, top-down", 1, -2, {0xFF0000, 0x0000FF}, [&](BmpFields& f) {
        f.bitsPerPixel = 32;
        f.compression = 3;
        // Ten-bit channels must be scaled down to eight: 1023 in the red field becomes 255.
        f.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
        f.bits = {0x00, 0x00, 0xF0, 0x3F, 0xFF, 0x03, 0x00, 0x00};
    });
    add("V4 header, 16 bpp bitfields", 1, 1, {0x00FF00}, [&](BmpFields& f) {
        f.headerBytes = 108;
        f.bitsPerPixel = 16;
        f.compression = 3;
        // All four masks of the longer header are given, with an alpha mask of 0, which must not
        // be refused as the empty colour masks are further down.
        f.masks = {0xF800, 0x07E0, 0x001F, 0};
        f.bits = {0xE0, 0x07, 0, 0};
    });
    add("V5 header, 8 bpp", 1, 1, {b}, [&](BmpFields& f) {
        f.headerBytes = 124;
        f.bitsPerPixel = 8;
        f.coloursUsed = 2;
        f.palette = {a, b};
        f.bits = {1, 0, 0, 0};
    });
    // Line 0: 1 x idx2, absolute [1 3 2]; end of line; delta (1, 1) to line 2, x 1; 2 x idx3.
    add("RLE8, unwritten pixels are entry 0", 4, 3, {a, d, d, a, a, a, a, a, c, b, d, c}, [&](BmpFields& f) {
        f.bitsPerPixel = 8;
        f.compression = 1;
        f.coloursUsed = 4;
        f.palette = {a, b, c, d};
        f.bits = {1, 2, 0, 3, 1, 3, 2, 0, 0, 0, 0, 2, 1, 1, 2, 3, 0, 1};
    });
    // Line 0: run of 5 alternating 1,2; end of line; absolute A B C D E (3 bytes + pad).
    add("RLE4", 5, 2,
        {pal16[10], pal16[11], pal16[12], pal16[13], pal16[14], pal16[1], pal16[2], pal16[1], pal16[2], pal16[1]},
        [&](BmpFields& f) {
            f.bitsPerPixel = 4;
            f.compression = 2;
            f.palette = pal16;
            f.bits = {5, 0x12, 0, 0, 0, 5, 0xAB, 0xCD, 0xE0, 0, 0, 1};
        });
    add("RLE8 without its end mark", 2, 1, {b, b}, [&](BmpFields& f) {
        f.bitsPerPixel = 8;
        f.compression = 1;
        f.coloursUsed = 2;
        f.palette = {a, b};
        // The run fills the whole image before the data ends, and the missing end mark is
        // accepted.
        f.bits = {2, 1};
    });
    add("core header, 1 bpp", 2, 2, {b, a, a, b}, [&](BmpFields& f) {
        f.headerBytes = 12;
        f.bitsPerPixel = 1;
        // Two packed triples take 6 bytes, so the pixels begin at 14 + 12 + 6 = 32.
        f.palette = {a, b};
        f.bits = {0x40, 0, 0, 0, 0x80, 0, 0, 0};
    });
    add("core header, 24 bpp", 1, 1, {0x010203}, [&](BmpFields& f) {
        f.headerBytes = 12;
        f.bits = {3, 2, 1, 0};
    });
    add("pixel data after a gap", 1, 1, {0x010203}, [&](BmpFields& f) {
        // The headers end at 54 and four filler bytes follow, so the reader must go by the stored
        // offset to find the pixel.
        f.offBits = 58;
        f.bits = {9, 9, 9, 9, 3, 2, 1, 0};
    });

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Bytes file = Build(r.fields);
        BmpPixels image;
        ASSERT_NO_THROW(image = DecodeBytes(file));
        EXPECT_EQ(image.width, r.width);
        EXPECT_EQ(image.height, r.height);
        EXPECT_EQ(image.pixels, r.pixels);
    }
}

// Each file here must be refused with BmpError. Cases are kept valid apart from the point they
// test wherever that point allows it, so that a check is not hidden behind an earlier one.
TEST(BmpCodecReader, RefusesHostileFiles) {
    struct Row {
        std::string name;
        Bytes file;
    };
    std::vector<Row> rows;
    auto add = [&](std::string name, auto&& change) {
        BmpFields f;
        change(f);
        rows.push_back({std::move(name), Build(f)});
    };
    // Makes an RLE8 picture with a two-entry table, so 2 is the first index out of range. A case
    // that needs another depth must change it after this call, which sets it to 8.
    auto rle8 = [](BmpFields& f, int32_t w, int32_t h, Bytes stream) {
        f.width = w;
        f.height = h;
        f.bitsPerPixel = 8;
        f.compression = 1;
        f.coloursUsed = 2;
        f.palette = {0, 0xFFFFFF};
        f.bits = std::move(stream);
    };
    // The same for RLE4, with three entries: index 3 is the first one out of range.
    auto rle4 = [](BmpFields& f, int32_t w, int32_t h, Bytes stream) {
        f.width = w;
        f.height = h;
        f.bitsPerPixel = 4;
        f.compression = 2;
        f.coloursUsed = 3;
        f.palette = {0, 1, 2};
        f.bits = std::move(stream);
    };

    const Bytes valid = Build(BmpFields());
    // The base file must decode, or the damaged copies of it below would prove nothing.
    ASSERT_NO_THROW(DecodeBytes(valid));
    // Cuts the file at each length from 0 to 53 bytes, so each header field is missing or split at
    // some point.
    for (size_t n = 0; n < 54; ++n)
        rows.push_back({"first " + std::to_string(n) + " bytes", Bytes(valid.begin(), valid.begin() + n)});
    Bytes noBm = valid;
    noBm[1] = 'A';
    rows.push_back({"no BM", noBm});

    for (uint32_t size : {0u, 11u, 13u, 39u, 41u, 52u, 56u, 64u, 125u, 0xFFFFFFFFu}) {
        Bytes f = valid;
        // Only the stored header size changes; the bytes behind it still describe the valid
        // picture. Several sizes miss an accepted one by a single byte.
        Set32(f, 14, size);
        rows.push_back({"info header size " + std::to_string(size), f});
    }
    add("width 0", [](BmpFields& f) { f.width = 0; });
    add("width -1", [](BmpFields& f) { f.width = -1; });
    add("width INT32_MIN", [](BmpFields& f) { f.width = std::numeric_limits<int32_t>::min(); });
    add("height 0", [](BmpFields& f) { f.height = 0; });
    // The smallest 32-bit value has no positive counterpart in 32 bits, so a reader that simply
    // negates a top-down height would overflow.
    add("height INT32_MIN", [](BmpFields& f) { f.height = std::numeric_limits<int32_t>::min(); });
    add("core header width 0", [](BmpFields& f) {
        f.headerBytes = 12;
        f.width = 0;
    });
    add("core header, 32 bpp", [](BmpFields& f) {
        f.headerBytes = 12;
        f.bitsPerPixel = 32;
    });
    // The pixel data would need 2^32 + 131072 bytes, more than 32 bits can hold.
    add("32768x32769 at 32 bits", [](BmpFields& f) {
        f.width = 32768;
        f.height = 32769;
        f.bitsPerPixel = 32;
    });
    add("2^26 + 1 pixels at 1 bit", [](BmpFields& f) {
        f.width = (1 << 26) + 1;
        f.bitsPerPixel = 1;
        f.palette = {0, 1};
    });
    add("row of 2^31 - 1 pixels at 32 bits", [](BmpFields& f) {
        f.width = std::numeric_limits<int32_t>::max();
        f.bitsPerPixel = 32;
    });
    add("row of 2^30 pixels at 32 bits", [](BmpFields& f) {
        // Four bytes for each of 2^30 pixels make exactly 2^32, which is 0 in 32-bit arithmetic;
        // the row would then seem to need no data at all.
        f.width = 1 << 30;
        f.bitsPerPixel = 32;
    });
    add("top-down, 2^31 - 1 rows", [](BmpFields& f) { f.height = -std::numeric_limits<int32_t>::max(); });
    add("2^26 pixels, 4 bytes of data", [](BmpFields& f) {
        f.width = 1 << 13;
        f.height = 1 << 13;
        f.bitsPerPixel = 32;
    });
    // The file is 58 bytes long, so 59 is the nearest offset beyond its end.
    add("pixel offset past the end", [](BmpFields& f) { f.offBits = 59; });
    add("pixel offset 0xFFFFFFFF", [](BmpFields& f) { f.offBits = 0xFFFFFFFF; });
    add("pixel offset inside the headers", [](BmpFields& f) {
        // One byte before the end of the headers. An extra data byte is supplied, so the length is
        // sufficient and only the overlap is wrong.
        f.offBits = 53;
        f.bits = {0, 1, 2, 3, 0};
    });
    add("pixel offset inside the colour table", [](BmpFields& f) {
        f.bitsPerPixel = 8;
        f.palette.assign(256, 0);
        // The table ends at 54 + 1024 = 1078, so this offset points at its last entry.
        f.offBits = 54 + 1020;
        f.bits.assign(8, 0);
    });
    add("pixel offset inside the masks", [](BmpFields& f) {
        f.bitsPerPixel = 32;
        f.compression = 3;
        f.masks = {0xFF0000, 0xFF00, 0xFF};
        // Three masks fill bytes 54 to 65, and 60 falls in the middle of them.
        f.offBits = 60;
        f.bits.assign(16, 0);
    });
    add("pixel data a row short", [](BmpFields& f) {
        f.width = 3;
        f.height = 2;
        // A row of 3 pixels takes 12 bytes, so two rows need 24; this case gives 12 and the next
        // one 23.
        f.bits.assign(12, 0);
    });
    add("pixel data a byte short", [](BmpFields& f) {
        f.width = 3;
        f.height = 2;
        f.bits.assign(23, 0);
    });
    add("top-down pixel data a row short", [](BmpFields& f) {
        f.width = 3;
        f.height = -2;
        f.bits.assign(12, 0);
    });
    for (uint32_t bpp : {0u, 2u, 3u, 15u, 64u}) {
        add("bit count " + std::to_string(bpp), [bpp](BmpFields& f) { f.bitsPerPixel = bpp; });
    }
    add("planes 0", [](BmpFields& f) { f.planes = 0; });
    add("planes 2", [](BmpFields& f) { f.planes = 2; });
    add("8 bits, colour count 0xFFFFFFFF", [](BmpFields& f) {
        f.bitsPerPixel = 8;
        // Four bytes for each entry would not fit in 32 bits, so the count has to be checked
        // before a size is worked out from it.
        f.coloursUsed = 0xFFFFFFFF;
        f.palette = {0, 0};
    });
    add("8 bits, colour count 257", [](BmpFields& f) {
        f.bitsPerPixel = 8;
        f.coloursUsed = 257;
        // All 257 entries are really there, so the count itself is what must be refused.
        f.palette.assign(257, 0);
    });
    add("1 bit, colour count 3", [](BmpFields& f) {
        f.bitsPerPixel = 1;
        f.coloursUsed = 3;
        f.palette = {0, 0, 0};
    });
    add("colour table past the data", [](BmpFields& f) {
        f.bitsPerPixel = 8;
        // A colour count of 0 stands for the full 256 entries, but the file ends after 200.
        f.palette.assign(200, 0);
        f.bits.clear();
    });
    add("core colour table past the data", [](BmpFields& f) {
        f.headerBytes = 12;
        f.bitsPerPixel = 8;
        f.palette.assign(100, 0);
        f.bits.clear();
    });
    add("8 bits, index past the colour table", [](BmpFields& f) {
        f.bitsPerPixel = 8;
        f.coloursUsed = 2;
        f.palette = {0, 1};
        f.bits = {2, 0, 0, 0};
    });
    add("1 bit, index past a one-entry table", [](BmpFields& f) {
        f.bitsPerPixel = 1;
        f.coloursUsed = 1;
        f.palette = {0};
        f.bits = {0x80, 0, 0, 0};
    });
    add("4 bits, index past the colour table", [](BmpFields& f) {
        f.width = 2;
        f.bitsPerPixel = 4;
        f.coloursUsed = 3;
        f.palette = {0, 1, 2};
        // The left pixel uses index 0, which is valid, and the right one uses 3, so both halves of
        // the byte have to be checked.
        f.bits = {0x03, 0, 0, 0};
    });
    add("bitfields at 24 bits", [](BmpFields& f) {
        f.compression = 3;
        f.masks = {0xFF0000, 0xFF00, 0xFF};
    });
    add("bitfields at 8 bits", [](BmpFields& f) {
        f.bitsPerPixel = 8;
        f.compression = 3;
        f.masks = {0xE0, 0x1C, 0x03};
        f.palette.assign(256, 0);
    });
    add("RLE8 at 4 bits", [&](BmpFields& f) {
        rle8(f, 1, 1, {0, 1});
        // Set after rle8, which would otherwise put the depth back to 8.
        f.bitsPerPixel = 4;
    });
    add("RLE4 at 8 bits", [&](BmpFields& f) {
        rle4(f, 1, 1, {0, 1});
        f.bitsPerPixel = 8;
    });
    add("RLE8 at 24 bits", [](BmpFields& f) { f.compression = 1; });
    for (uint32_t compression : {4u, 5u, 6u, 11u}) {
        add("compression " + std::to_string(compression), [compression](BmpFields& f) {
            f.bitsPerPixel = 32;
            f.compression = compression;
        });
    }
    add("empty green mask", [](BmpFields& f) {
        f.bitsPerPixel = 32;
        f.compression = 3;
        f.masks = {0xFF0000, 0, 0xFF};
    });
    add("non-contiguous mask", [](BmpFields& f) {
        f.bitsPerPixel = 32;
        f.compression = 3;
        // The green mask has a gap between its two groups of bits; the three masks do not overlap,
        // so the gap is the only fault.
        f.masks = {0xFF0000, 0x0F0F, 0xF0};
    });
    add("mask past 16 bits", [](BmpFields& f) {
        f.bitsPerPixel = 16;
        f.compression = 3;
        // The red mask lies wholly above the 16 bits of a pixel.
        f.masks = {0x1F0000, 0x07E0, 0x1F};
    });
    add("masks cut off", [](BmpFields& f) {
        f.bitsPerPixel = 32;
        f.compression = 3;
        f.masks = {0xFF0000};
        f.bits.clear();
        // One mask of three is present, and the file ends at 58 where the masks should reach 66.
        f.offBits = 54;
    });
    add("V4 header, empty mask", [](BmpFields& f) {
        f.headerBytes = 108;
        f.bitsPerPixel = 16;
        f.compression = 3;
        f.masks = {0x7C00, 0x3E0, 0};
    });
    // The stream itself fits the 1x1 picture; the negative height is what RLE data may not have.
    add("top-down RLE8", [&](BmpFields& f) { rle8(f, 1, -1, {1, 1, 0, 1}); });
    add("RLE8 run past the line", [&](BmpFields& f) { rle8(f, 4, 2, {5, 1, 0, 1}); });
    // Neither run is too long alone, but 3 + 2 passes the width of 4, so the check must count from
    // the current position.
    add("RLE8 second run past the line", [&](BmpFields& f) { rle8(f, 4, 2, {3, 1, 2, 1, 0, 1}); });
    add("RLE8 absolute run past the line", [&](BmpFields& f) { rle8(f, 2, 2, {0, 3, 1, 1, 1, 0, 0, 1}); });
    add("RLE8 run past the image", [&](BmpFields& f) { rle8(f, 2, 1, {0, 0, 1, 1, 0, 1}); });
    add("RLE8 end of line past the image", [&](BmpFields& f) { rle8(f, 2, 1, {0, 0, 0, 0, 0, 1}); });
    add("RLE8 delta past the line", [&](BmpFields& f) { rle8(f, 4, 2, {0, 2, 5, 0, 0, 1}); });
    add("RLE8 delta past the image", [&](BmpFields& f) { rle8(f, 4, 2, {0, 2, 0, 3, 0, 1}); });
    add("RLE8 run after a delta to the top", [&](BmpFields& f) { rle8(f, 4, 2, {0, 2, 0, 2, 1, 1, 0, 1}); });
    add("RLE8 index past the colour table", [&](BmpFields& f) { rle8(f, 4, 2, {1, 2, 0, 1}); });
    add("RLE8 absolute index past the colour table", [&](BmpFields& f) { rle8(f, 4, 2, {0, 3, 1, 0, 7, 0, 0, 1}); });
    // Five indices are announced and two follow, so the reader must check the remaining data
    // before copying.
    add("RLE8 absolute run cut off", [&](BmpFields& f) { rle8(f, 8, 2, {0, 5, 1, 1}); });
    add("RLE8 delta cut off", [&](BmpFields& f) { rle8(f, 8, 2, {0, 2, 1}); });
    add("RLE4 run past the line", [&](BmpFields& f) { rle4(f, 3, 1, {4, 0x12, 0, 1}); });
    add("RLE4 absolute run past the line", [&](BmpFields& f) { rle4(f, 3, 1, {0, 4, 0x12, 0x12, 0, 1}); });
    add("RLE4 index past the colour table", [&](BmpFields& f) { rle4(f, 3, 1, {2, 0x13, 0, 1}); });
    // The third index, the high half of 0x30, is 3 and has no colour; the two before it are valid.
    add("RLE4 absolute index past the colour table", [&](BmpFields& f) { rle4(f, 3, 1, {0, 3, 0x12, 0x30, 0, 1}); });
    add("RLE4 absolute run cut off", [&](BmpFields& f) { rle4(f, 8, 1, {0, 5, 0x12, 0x12}); });
    // The end mark alone is a complete stream, as unwritten pixels take entry 0, so data length
    // cannot expose this file. The refusal has to come from the declared size of 8192 * 8193
    // pixels.
    add("tiny file declaring a huge RLE8 image", [&](BmpFields& f) { rle8(f, 8192, 8193, {0, 1}); });
    add("tiny file declaring a huge RLE4 image", [&](BmpFields& f) { rle4(f, 0x7FFFFFFF, 0x7FFFFFFF, {0, 1}); });

    for (const Row& r : rows) {
        // Only BmpError passes: a std::bad_alloc from trying to allocate a huge image would fail
        // the row.
        EXPECT_THROW(DecodeBytes(r.file), BmpError) << r.name;
    }
    try {
        DecodeBytes(noBm);
        FAIL() << "no BM accepted";
    } catch (const BmpError& e) {
        // Pins the exact message as well as the type of the error.
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
    EXPECT_THROW(BmpCodec::Decode(nullptr, 0), BmpError);
}

// The counterpart of the huge RLE cases: eight bytes of data for a million pixels are valid, so
// the reader must not refuse a file merely because its data is short for its size.
TEST(BmpCodecReader, FewRleBytesMayDescribeALargePlainImage) {
    BmpFields f;
    f.width = 1000;
    f.height = 1000;
    f.bitsPerPixel = 8;
    f.compression = 1;
    f.coloursUsed = 2;
    f.palette = {0x123456, 0xFFFFFF};
    f.bits = {0, 2, 255, 255, 2, 1, 0, 1};  // delta (255, 255), then 2 x entry 1
    const BmpPixels image = DecodeBytes(Build(f));
    ASSERT_EQ(image.pixels.size(), 1000u * 1000u);
    const size_t row = 999 - 255;
    EXPECT_EQ(image.pixels[row * 1000 + 255], 0xFFFFFFu);
    EXPECT_EQ(image.pixels[row * 1000 + 256], 0xFFFFFFu);
    EXPECT_EQ(image.pixels[row * 1000 + 257], 0x123456u);
    EXPECT_EQ(image.pixels[0], 0x123456u);
    EXPECT_EQ(image.pixels.back(), 0x123456u);
}

}  // namespace
