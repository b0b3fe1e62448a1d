#include "vcl/win32/SystemLibrary.h"

namespace vcl {

HMODULE SystemLibrary::Load(const wchar_t* fileName) {
    wchar_t path[MAX_PATH];
    const UINT n = GetSystemDirectoryW(path, MAX_PATH);
    if (n == 0 || n + 1 + lstrlenW(fileName) >= MAX_PATH) return nullptr;
    path[n] = L'\\';
    lstrcpyW(path + n + 1, fileName);
    // The library's own dependencies are then looked for beside it, in the system directory.
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace vcl
