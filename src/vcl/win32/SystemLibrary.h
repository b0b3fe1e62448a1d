#pragma once

#include <windows.h>

namespace vcl {

// Loads a library that is not one of the system's known DLLs by its full path in the system
// directory, so that a file of that name beside the program or in the working directory is
// never the one loaded.
class SystemLibrary {
public:
    // The module, or nullptr when the system directory has no such library.
    static HMODULE Load(const wchar_t* fileName);

    // A function of such a library as a pointer of type Fn, or nullptr.
    template <class Fn>
    static Fn Function(const wchar_t* fileName, const char* name) {
        HMODULE module = Load(fileName);
        return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
    }
};

}  // namespace vcl
