#include "vcl/core/PngWriter.h"

#include <zlib.h>

#include <cstring>

namespace vcl {

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

// Appends a chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutBig32(out, uint32_t(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    PutBig32(out, uint32_t(crc32(0, out.data() + typeAt, uInt(4 + size))));
}

// The largest compressed stream one IDAT holds (a chunk's length is below 2^31).
constexpr uint64_t kMaxChunk = 0x7FFFFFFF;

}  // namespace

std::vector<uint8_t> PngWriter::Encode(int width, int height, const RowSource& row, int level) {
    if (width < 1 || height < 1) throw PngError("A PNG needs at least one pixel");
    const uint64_t rowBytes = uint64_t(width) * 3;
    if (rowBytes + 1 > kMaxChunk || (rowBytes + 1) * uint64_t(height) > (uint64_t(1) << 32))
        throw PngError("The picture is too large for a PNG");

    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) throw PngError("The PNG could not be compressed");
    // The stream goes straight into its IDAT chunk, sized for the worst case and cut to fit.
    const uint64_t raw = (rowBytes + 1) * uint64_t(height);
    const uint64_t bound = deflateBound(&z, uLong(raw));
    if (bound > kMaxChunk) {
        deflateEnd(&z);
        throw PngError("The picture is too large for a PNG");
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    uint8_t ihdr[13] = {};
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = uint8_t(uint32_t(width) >> (24 - 8 * i));
        ihdr[4 + i] = uint8_t(uint32_t(height) >> (24 - 8 * i));
    }
    ihdr[8] = 8;  // bits per sample
    ihdr[9] = 2;  // RGB
    PutChunk(out, "IHDR", ihdr, sizeof ihdr);

    const size_t idatAt = out.size();
    out.resize(idatAt + 8 + size_t(bound));  // below 2^31: fits a 32-bit size
    z.next_out = out.data() + idatAt + 8;
    z.avail_out = uInt(bound);
    const auto rowSize = size_t(rowBytes);  // below 2^31: fits a 32-bit size
    std::vector<uint8_t> rgb(rowSize), filtered(rowSize + 1);
    int status = Z_OK;
    for (int y = 0; y < height && status == Z_OK; ++y) {
        row(y, rgb.data());
        // Sub: each byte less the same sample of the pixel to its left.
        filtered[0] = 1;
        std::memcpy(filtered.data() + 1, rgb.data(), 3);
        for (size_t i = 3; i < rgb.size(); ++i) filtered[1 + i] = uint8_t(rgb[i] - rgb[i - 3]);
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        status = deflate(&z, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
    }
    const uint64_t packed = z.total_out;
    deflateEnd(&z);
    if (status != Z_STREAM_END) throw PngError("The PNG could not be compressed");

    out.resize(idatAt + 8 + size_t(packed));  // no more than the bound
    uint8_t* idat = out.data() + idatAt;
    idat[0] = uint8_t(packed >> 24);
    idat[1] = uint8_t(packed >> 16);
    idat[2] = uint8_t(packed >> 8);
    idat[3] = uint8_t(packed);
    std::memcpy(idat + 4, "IDAT", 4);
    PutBig32(out, uint32_t(crc32(0, idat + 4, uInt(4 + packed))));
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace vcl
