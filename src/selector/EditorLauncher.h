#pragma once

#include <string>

// Hands a snapshot file to the Paint program, found only in trusted places (never the working
// directory or a relative PATH entry), or to the shell's default opening of the file.
class EditorLauncher {
public:
    // The full path of mspaint.exe: the system directory, the Windows directory, then the
    // absolute entries of `path` (the PATH variable) in order; empty when none has it.
    static std::string FindPaint(const std::string& path);
    // Starts Paint on `fileName` (relative to the working directory) without waiting for it, or
    // else asks the shell to open the file. False when neither could start.
    static bool Open(const std::string& fileName);
};
