/*
 * Turns BMP data from a file, a resource or memory into pixels. All three loaders decode first and
 * then go through Assign, which replaces the image and runs OnChange. Data that fails to decode
 * throws before Assign, so the picture shown until then stays.
 */
#include "vcl/win32/TPicture.h"

#include <windows.h>

#include <vector>

#include "vcl/win32/Exceptions.h"
#include "vcl/win32/LongPath.h"
#include "vcl/win32/ProgramResource.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

namespace {

constexpr uint64_t kMaxFileBytes = uint64_t(1) << 28;  // well above any picture the reader accepts
const char kNotValid[] = "Bitmap image is not valid";

BmpPixels DecodeOrThrow(const uint8_t* data, size_t size) {
    try {
        return BmpCodec::Decode(data, size);
    } catch (const BmpError&) {
        throw EInvalidGraphic(kNotValid);
    }
}

}  // namespace

void TPicture::LoadFromFile(const std::string& fileName) {
    const std::wstring path = long_path::Of(fileName);
    // An empty converted path skips the open and is reported as an invalid name, since no system
    // call has set an error for it.
    HANDLE file = path.empty() ? INVALID_HANDLE_VALUE
                               : CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = path.empty() ? ERROR_INVALID_NAME : GetLastError();
        throw EFOpenError("Cannot open file \"" + fileName + "\". " + win32_text::ErrorText(error), error);
    }
    std::vector<uint8_t> bytes;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) != 0;
    // The limit is checked before the buffer is allocated; a negative size would become a huge
    // unsigned number and be refused too. It also keeps the byte counts below within a DWORD.
    if (ok && static_cast<uint64_t>(size.QuadPart) > kMaxFileBytes) {
        CloseHandle(file);
        throw EInvalidGraphic(kNotValid);
    }
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            DWORD got = 0;
            // A read may return fewer bytes than asked for, so each one continues where the last
            // ended.
            ok = ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr) != 0;
            if (got == 0) break;  // the file shrank while it was read
            done += got;
        }
        // Only the bytes really read go to the decoder.
        bytes.resize(done);
    }
    // Taken before CloseHandle, which may change the last error; it is used only when a call above
    // failed.
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok) throw EFOpenError("Cannot read file \"" + fileName + "\". " + win32_text::ErrorText(error), error);
    Assign(DecodeOrThrow(bytes.data(), bytes.size()));
}

void TPicture::LoadFromBytes(const std::vector<uint8_t>& bytes) { Assign(DecodeOrThrow(bytes.data(), bytes.size())); }

void TPicture::LoadFromResource(const std::string& name) {
    const std::string_view bytes = ProgramResource::Data(name);
    if (bytes.empty()) throw EInvalidGraphic("Picture resource " + name + " not found");
    Assign(DecodeOrThrow(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void TPicture::Assign(BmpPixels pixels) {
    image_ = std::move(pixels);
    if (OnChange) OnChange();
}

void TPicture::Clear() { Assign(BmpPixels{}); }

uint32_t TPicture::BottomLeft() const {
    if (Empty()) return 0;
    // Rows are stored from the top down, so the last row's first pixel is wanted: for 4 by 3
    // pixels, index 2 * 4 = 8.
    return image_.pixels[static_cast<size_t>(image_.height - 1) * static_cast<size_t>(image_.width)];
}

}  // namespace vcl
