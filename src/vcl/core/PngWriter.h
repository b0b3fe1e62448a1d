// PNG files of opaque pictures, made in memory: 8-bit RGB, compressed by zlib. Platform-free.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/core/MessageError.h"

namespace vcl {

// A picture the writer cannot make into a PNG (a size PNG cannot hold, zlib out of memory);
// what() says which.
class PngError : public MessageError {
public:
    using MessageError::MessageError;
};

// Writes a picture as a PNG file: signature, IHDR (8-bit RGB, no alpha, no interlace), one IDAT
// of the rows compressed with zlib, IEND. Each row goes through the Sub filter, which keeps the
// flat areas of a screen small at little cost.
class PngWriter {
public:
    // zlib's fastest level: a screenshot's flat areas compress nearly as well as at the
    // default, in a fraction of the time (see docs/performance.md).
    static constexpr int kLevel = 1;

    // Fills `rgb` (width * 3 bytes, R, G, B) with row `y` of the picture, 0 being the top row.
    using RowSource = std::function<void(int y, uint8_t* rgb)>;

    // The whole file of a width x height picture whose rows `row` gives. PngError for a width or
    // height below 1 or too large for a PNG, or when zlib fails.
    static std::vector<uint8_t> Encode(int width, int height, const RowSource& row, int level = kLevel);
};

}  // namespace vcl
