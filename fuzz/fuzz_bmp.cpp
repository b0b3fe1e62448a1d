// libFuzzer target for the BMP reader: every input must be refused with BmpError or decode to a
// consistent picture that survives a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "vcl/core/BmpCodec.h"

namespace {

// Pictures above this size are not round-tripped, and RLE ones not decoded: they reach no code a
// smaller picture does not, and would take most of the fuzzer's time.
constexpr uint64_t kCheapPixels = uint64_t(1) << 16;

int64_t S32At(const uint8_t* p) {
    const uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return u <= 0x7FFFFFFFu ? int64_t(u) : int64_t(u) - (int64_t(1) << 32);
}

// A few RLE bytes may rightly describe a picture of up to BmpCodec::kMaxPixels pixels, which
// costs a quarter of a gigabyte to fill; such inputs would slow the fuzzer to a crawl without
// reaching any code a smaller picture does not. This spots them from the info header (larger
// ones are refused at once and are still run).
bool IsCostlyRle(const uint8_t* data, size_t size) {
    if (size < 34 || data[14] < 40) return false;
    const uint8_t compression = data[30];
    if ((compression != 1 && compression != 2) || data[31] != 0 || data[32] != 0 || data[33] != 0) {
        return false;
    }
    const int64_t width = S32At(data + 18);
    const int64_t height = S32At(data + 22);
    if (width <= 0 || height <= 0) return false;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    return pixels > kCheapPixels && pixels <= vcl::BmpCodec::kMaxPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (IsCostlyRle(data, size)) return 0;
    vcl::BmpPixels image;
    try {
        image = vcl::BmpCodec::Decode(data, size);
    } catch (const vcl::BmpError&) {
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 ||
        uint64_t(image.width) * uint64_t(image.height) != image.pixels.size() ||
        image.pixels.size() > vcl::BmpCodec::kMaxPixels) {
        abort();
    }
    for (uint32_t p : image.pixels) {
        if (p > 0xFFFFFFu) abort();
    }
    if (image.pixels.size() <= kCheapPixels) {
        const auto file = vcl::BmpCodec::Encode(image, 32);
        const vcl::BmpPixels again = vcl::BmpCodec::Decode(file.data(), file.size());
        if (again.width != image.width || again.height != image.height || again.pixels != image.pixels) {
            abort();
        }
    }
    return 0;
}
