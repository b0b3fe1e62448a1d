/*
 * Converts Windows-1252 text to UTF-16 and turns Win32 error codes into readable English.
 */
#include "vcl/win32/Win32Text.h"

#include <windows.h>

namespace vcl::win32_text {

WideText::WideText(const std::string& cp1252) {
    // The first call only measures; an empty string skips it, since MultiByteToWideChar fails on
    // length 0.
    const int n =
        cp1252.empty() ? 0 : MultiByteToWideChar(1252, 0, cp1252.data(), static_cast<int>(cp1252.size()), nullptr, 0);
    // One extra element holds the NUL: "abc" gives 4 elements and a size() of 3.
    chars_.assign(static_cast<size_t>(n) + 1, L'\0');
    if (n > 0) MultiByteToWideChar(1252, 0, cp1252.data(), static_cast<int>(cp1252.size()), chars_.data(), n);
}

std::string ErrorText(unsigned long code) {
    char buffer[512] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                             MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), buffer, sizeof buffer, nullptr);
    if (n == 0) return "System error " + std::to_string(code);
    std::string text(buffer, n);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

}  // namespace vcl::win32_text
