#include "vcl/win32/LongPath.h"

#include <windows.h>

#include <vector>

#include "vcl/win32/Win32Text.h"

namespace vcl::long_path {

namespace {
const wchar_t kLong[] = L"\\\\?\\";
const wchar_t kLongUnc[] = L"\\\\?\\UNC\\";
}  // namespace

std::wstring Of(const std::string& name) {
    const win32_text::WideText wide = win32_text::Widen(name);
    std::vector<wchar_t> full(MAX_PATH);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) return {};
        // On success n leaves out the terminating null; when the buffer is too small, n is the
        // size needed with the null, so it fails this test.
        if (n < full.size()) {
            const std::wstring path(full.data(), n);
            // Tested before the plain double backslash, which this prefix also begins with;
            // otherwise a long path would be prefixed twice.
            if (path.rfind(kLong, 0) == 0) return path;
            if (path.rfind(L"\\\\", 0) == 0) return kLongUnc + path.substr(2);
            return kLong + path;
        }
        full.resize(n + 1);  // the current folder may have grown in between
    }
    return {};
}

std::string Shown(const std::wstring& path) {
    std::wstring shown = path;
    if (shown.rfind(kLongUnc, 0) == 0)
        shown = L"\\\\" + shown.substr(8);
    else if (shown.rfind(kLong, 0) == 0)
        shown = shown.substr(4);
    if (shown.empty()) return {};
    const int n =
        WideCharToMultiByte(1252, 0, shown.data(), static_cast<int>(shown.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(1252, 0, shown.data(), static_cast<int>(shown.size()), text.data(), n, nullptr, nullptr);
    return text;
}

std::string ShownFull(const std::string& name) {
    const std::string shown = Shown(Of(name));
    return shown.empty() ? name : shown;
}

}  // namespace vcl::long_path
