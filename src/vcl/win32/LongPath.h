#pragma once

#include <string>

// File names for the wide Win32 calls in the form that takes any length: the full path behind
// the "\\?\" prefix. A name in a working folder deep enough that the name passes MAX_PATH (a
// folder of 250 characters, say) then works as any other, and a folder whose name holds
// characters outside the program's code page is reached as it is.
namespace vcl::long_path {

// The full path of `name` (Windows-1252; relative names against the current folder) in the
// long form: "\\?\C:\folder\name", "\\?\UNC\server\share\name". Empty when the current folder
// cannot be read.
std::wstring Of(const std::string& name);
// A path as the user knows it, for messages: without the long form's prefix, in Windows-1252
// (a character it lacks shows as "?").
std::string Shown(const std::wstring& path);
// The full path of `name` as the user knows it; `name` itself when it cannot be made.
std::string ShownFull(const std::string& name);

}  // namespace vcl::long_path
