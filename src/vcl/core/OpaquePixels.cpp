/*
 * Forces bits 24 to 31 on in place: 0x00123456 becomes 0xFF123456.
 */
#include "vcl/core/OpaquePixels.h"

namespace vcl {

void MakeOpaque(uint32_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
}

}  // namespace vcl
