#include "vcl/win32/PreviousFile.h"

#include <windows.h>

#include "vcl/win32/LongPath.h"
#include "vcl/win32/ReplacedFile.h"

namespace vcl {

PreviousFile::~PreviousFile() { Let(); }

void PreviousFile::Hold(const std::string& fileName) {
    const std::wstring full = long_path::Of(fileName);
    if (!held_.empty() && full == fileName_) return;
    Let();
    if (!held_.empty() || !ReplacedFile::HoldsOwnFile(full)) return;
    // A file another program holds open without letting it go would keep its second name too:
    // such a file is not held (the replacement then fails as it would have).
    HANDLE open = CreateFileW(full.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (open == INVALID_HANDLE_VALUE) return;
    CloseHandle(open);
    unsigned long seed = ReplacedFile::FirstSeed();
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::wstring name = ReplacedFile::NameBeside(full, seed);
        if (CreateHardLinkW(name.c_str(), full.c_str(), nullptr)) {
            fileName_ = full;
            held_ = name;
            return;
        }
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return;
        seed = ReplacedFile::NextSeed(seed);
    }
}

void PreviousFile::Let() {
    if (held_.empty()) return;
    // A second name that cannot go now (the file was opened since, without sharing) is tried
    // again at the next Hold or Let; the exit's clean-up removes it at the latest.
    if (!DeleteFileW(held_.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return;
    held_.clear();
    fileName_.clear();
}

}  // namespace vcl
