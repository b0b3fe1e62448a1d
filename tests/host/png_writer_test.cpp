// The PNG writer's files read back by zlib: chunks and their CRCs, the header, and every row
// unfiltered equal to the rows given.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/core/PngWriter.h"

namespace {

// PNG stores its numbers with the highest byte first. The bytes are widened before the shift
// because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t Big32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The picture a file holds, as rows of R, G, B; a failure when the file is not well formed.
std::vector<std::vector<uint8_t>> ReadBack(const std::vector<uint8_t>& file, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(file.size() > 8 && std::equal(kSignature, kSignature + 8, file.begin()));
    std::vector<uint8_t> packed;
    std::vector<std::string> types;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes is the
    // least that can still be one.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t size = Big32(&file[at]);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        EXPECT_LE(at + 12 + size, file.size());
        // The CRC covers the type and the data but not the length, so it is computed from offset 4
        // over 4 + size bytes; the stored value follows the data.
        EXPECT_EQ(Big32(&file[at + 8 + size]), uint32_t(crc32(0, &file[at + 4], uInt(4 + size)))) << type;
        if (type == "IHDR") {
            width = int(Big32(&file[at + 8]));
            height = int(Big32(&file[at + 12]));
            EXPECT_EQ(file[at + 16], 8);  // bits per sample
            EXPECT_EQ(file[at + 17], 2);  // RGB, no alpha
            EXPECT_EQ(file[at + 20], 0);  // no interlace
        }
        if (type == "IDAT") packed.insert(packed.end(), file.begin() + at + 8, file.begin() + at + 8 + size);
        types.push_back(type);
        at += 12 + size;
    }
    // The exact list also fixes the order and demands that all the picture data sits in one IDAT
    // chunk.
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // Each row is one filter byte and three bytes per pixel: a 3 x 2 picture unpacks to (9 + 1) *
    // 2 = 20 bytes.
    std::vector<uint8_t> raw(size_t(width * 3 + 1) * size_t(height));
    uLongf rawSize = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())), Z_OK);
    // uncompress has replaced rawSize with the number of bytes it produced, so this catches data
    // that ends early.
    EXPECT_EQ(rawSize, raw.size());
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = &raw[size_t(y) * size_t(width * 3 + 1)];
        EXPECT_EQ(line[0], 1);  // Sub
        std::vector<uint8_t> row(line + 1, line + 1 + width * 3);
        // Sub stores the difference from the same colour one pixel to the left, modulo 256: a
        // stored 7 after 250 gives 1. Going left to right matters, since row[i - 3] must already
        // be restored. The first pixel has no left neighbour and stands as stored.
        for (size_t i = 3; i < row.size(); ++i) row[i] = uint8_t(row[i] + row[i - 3]);
        rows.push_back(row);
    }
    return rows;
}

TEST(PngWriter, EveryRowComesBackAsGiven) {
    struct Row {
        const char* name;
        int width, height;
    } rows[] = {{"one pixel", 1, 1}, {"odd width", 3, 2}, {"wide", 1031, 3}, {"tall", 2, 600}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The remainder term keeps the step between neighbouring pixels from being constant, so
        // the filtered bytes vary along a row. Sums over 255 wrap to a byte.
        auto pixel = [](int x, int y, int c) { return uint8_t(x * 7 + y * 13 + c * 101 + (x * y) % 5); };
        const std::vector<uint8_t> file = vcl::PngWriter::Encode(r.width, r.height, [&](int y, uint8_t* rgb) {
            for (int x = 0; x < r.width; ++x)
                for (int c = 0; c < 3; ++c) rgb[3 * x + c] = pixel(x, y, c);
        });
        int width = 0, height = 0;
        const auto back = ReadBack(file, width, height);
        // The sizes are asserted, not just expected, because the loops below index the rows by
        // them.
        ASSERT_EQ(width, r.width);
        ASSERT_EQ(height, r.height);
        ASSERT_EQ(back.size(), size_t(r.height));
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                for (int c = 0; c < 3; ++c) ASSERT_EQ(back[y][3 * x + c], pixel(x, y, c)) << x << "," << y;
    }
}

TEST(PngWriter, APictureWithoutPixelsIsRefused) {
    // The callback does nothing, so the errors can only come from the sizes.
    const auto row = [](int, uint8_t*) {};
    EXPECT_THROW(vcl::PngWriter::Encode(0, 5, row), vcl::PngError);
    EXPECT_THROW(vcl::PngWriter::Encode(5, 0, row), vcl::PngError);
    EXPECT_THROW(vcl::PngWriter::Encode(-1, -1, row), vcl::PngError);
}

}  // namespace
