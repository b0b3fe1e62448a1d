#pragma once

// Text helpers at the edge between the program's Windows-1252 strings and Win32.

#include <string>
#include <vector>

namespace vcl::win32_text {

// A NUL-terminated UTF-16 copy of a Windows-1252 string, for the wide Win32 calls. (A vector
// rather than std::wstring keeps the wide string's library code out of the program.)
class WideText {
public:
    WideText() : chars_(1, L'\0') {}
    explicit WideText(const std::string& cp1252);
    const wchar_t* c_str() const { return chars_.data(); }
    int size() const { return static_cast<int>(chars_.size()) - 1; }

private:
    std::vector<wchar_t> chars_;
};

// The program's 8-bit strings are Windows-1252 whatever the system's code page; the wide
// Win32 calls then show "ó" and "ú" right everywhere.
inline WideText Widen(const std::string& cp1252) { return WideText(cp1252); }
// The system's description of an error code, without the trailing line break.
std::string ErrorText(unsigned long code);

}  // namespace vcl::win32_text
