/*
 * Hands out a view of a resource where it lies in the loaded module, copying nothing.
 */
#include "vcl/win32/ProgramResource.h"

#include <windows.h>

namespace vcl {

std::string_view ProgramResource::Data(const std::string& name) {
    HRSRC res = FindResourceA(nullptr, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
    const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    if (!bytes) return {};
    // Sized explicitly, so zero bytes within the data do not cut it short.
    return std::string_view(bytes, SizeofResource(nullptr, res));
}

}  // namespace vcl
