#pragma once

// Text helpers at the edge between the program's Windows-1252 strings and Win32.

#include <string>

namespace vcl::win32_text {

// The program's 8-bit strings are Windows-1252 whatever the system's code page; the wide
// Win32 calls then show "ó" and "ú" right everywhere.
std::wstring Widen(const std::string& cp1252);
// The system's description of an error code, without the trailing line break.
std::string ErrorText(unsigned long code);

}  // namespace vcl::win32_text
