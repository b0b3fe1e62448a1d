#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/core/BmpCodec.h"

namespace vcl {

// The picture of an image control: a decoded bitmap read from a file or from the program's
// resources. Every file is read through the hostile-safe BMP reader.
class TPicture {
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // Reads a BMP file; EFOpenError when it cannot be read, EInvalidGraphic when it is no valid bitmap.
    void LoadFromFile(const std::string& fileName);
    // Reads a BMP stored as RCDATA in the program; EInvalidGraphic when missing or not valid.
    void LoadFromResource(const std::string& name);
    // Reads a BMP held in memory; EInvalidGraphic when it is no valid bitmap.
    void LoadFromBytes(const std::vector<uint8_t>& bytes);
    void Assign(BmpPixels pixels);
    void Clear();

    bool Empty() const { return image_.pixels.empty(); }
    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    const uint32_t* Pixels() const { return image_.pixels.data(); }
    // The colour of the bottom-left pixel: the colour a transparent image leaves out.
    uint32_t BottomLeft() const;

    // Runs after every change of the picture.
    std::function<void()> OnChange;

private:
    BmpPixels image_;
};

}  // namespace vcl
