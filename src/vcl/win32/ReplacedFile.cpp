#include "vcl/win32/ReplacedFile.h"

#include <cctype>
#include <vector>

#include "vcl/win32/Exceptions.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

namespace {

using TReason = EFCreateError::TReason;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The new file's name is the final one followed by this many hex digits and ".tmp".
constexpr size_t kTempDigits = 8;
const char kTempSuffix[] = ".tmp";

std::string FullPath(const std::string& fileName) {
    std::vector<char> full(MAX_PATH);
    DWORD n = GetFullPathNameA(fileName.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n + 1);
        n = GetFullPathNameA(fileName.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    return n > 0 && n < full.size() ? std::string(full.data(), n) : fileName;
}

// What a name holds, as far as writing or removing it goes.
enum class Kind { Missing, File, Folder, NotAFile, Unknown };

// Looks at `path` through a handle that can read its attributes only: such an open does not wait
// for a pipe's other end, and it follows a link to what the link names.
Kind KindOf(const std::string& path, std::string* finalPath = nullptr) {
    HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Kind::Missing : Kind::Unknown;
    }
    Kind kind = Kind::File;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK) kind = Kind::NotAFile;
    else if (!GetFileInformationByHandle(h, &info)) kind = Kind::Unknown;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) kind = Kind::Folder;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) kind = Kind::Unknown;
    if (finalPath) {
        char buffer[MAX_PATH * 2];
        const DWORD n = GetFinalPathNameByHandleA(h, buffer, sizeof buffer, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        *finalPath = n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
    }
    CloseHandle(h);
    return kind;
}

// True when `path` is a regular file that lies in its own folder under its own name (`final`:
// where it resolves to): a link resolves elsewhere (links on the folder's own path are followed
// alike on both sides).
bool IsOwnRegularFile(const std::string& path, std::string& final) {
    if (KindOf(path, &final) != Kind::File || final.empty()) return false;
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos) return false;
    std::string folder;
    const std::string folderPath = slash == 2 ? path.substr(0, 3) : path.substr(0, slash);  // "C:\" stays a root
    if (KindOf(folderPath, &folder) != Kind::Folder || folder.empty()) return false;
    if (folder.back() != '\\') folder += '\\';
    return lstrcmpiA(final.c_str(), (folder + path.substr(slash + 1)).c_str()) == 0;
}

TReason ReasonOf(DWORD code) {
    switch (code) {
        case ERROR_ACCESS_DENIED: return TReason::NoPermission;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return TReason::InUse;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return TReason::DiskFull;
        default: return TReason::Other;
    }
}

[[noreturn]] void Throw(const std::string& fileName, TReason reason, DWORD code) {
    std::string text;
    switch (reason) {
        case TReason::FolderInTheWay: text = "A folder of that name is in the way"; break;
        case TReason::NotAFile: text = "Something that is not a file is in the way"; break;
        default: text = win32_text::ErrorText(code); break;
    }
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + text, fileName, reason, code);
}

// Marks the file behind `file` for removal and closes it: the very file created, whatever its
// name has come to be.
void RemoveAndClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    CloseHandle(file);
}

bool IsTempName(const std::string& name, const std::string& leaf) {
    const size_t suffix = sizeof kTempSuffix - 1;
    if (name.size() != leaf.size() + 1 + kTempDigits + suffix) return false;
    if (lstrcmpiA(name.substr(0, leaf.size()).c_str(), leaf.c_str()) != 0 || name[leaf.size()] != '.') return false;
    for (size_t i = leaf.size() + 1; i < leaf.size() + 1 + kTempDigits; ++i)
        if (!isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return lstrcmpiA(name.substr(name.size() - suffix).c_str(), kTempSuffix) == 0;
}

}  // namespace

ReplacedFile::ReplacedFile(const std::string& fileName) : fileName_(FullPath(fileName)) {
    switch (KindOf(fileName_)) {
        case Kind::Folder: Throw(fileName_, TReason::FolderInTheWay, ERROR_ACCESS_DENIED);
        case Kind::NotAFile: Throw(fileName_, TReason::NotAFile, ERROR_ACCESS_DENIED);
        default: break;
    }
    // A name nobody else holds, created only if nothing is there, a dangling link included.
    DWORD seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^ static_cast<DWORD>(GetCurrentThreadId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char digits[kTempDigits + 1];
        wsprintfA(digits, "%08lx", static_cast<unsigned long>(seed));
        tempName_ = fileName_ + "." + digits + kTempSuffix;
        file_ = CreateFileA(tempName_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
        if (file_ != INVALID_HANDLE_VALUE) return;
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) Throw(fileName_, ReasonOf(e), e);
        seed = seed * 1664525u + 1013904223u;
    }
    Throw(fileName_, TReason::Other, ERROR_FILE_EXISTS);
}

ReplacedFile::~ReplacedFile() { Discard(); }

void ReplacedFile::Discard() {
    if (file_ == INVALID_HANDLE_VALUE) return;
    RemoveAndClose(file_);
    file_ = INVALID_HANDLE_VALUE;
}

void ReplacedFile::Fail(unsigned long code) {
    TReason reason = ReasonOf(code);
    if (code == ERROR_ACCESS_DENIED) {
        // The platform refuses a replacement for several causes; the name tells which.
        switch (KindOf(fileName_)) {
            case Kind::Folder: reason = TReason::FolderInTheWay; break;
            case Kind::NotAFile: reason = TReason::NotAFile; break;
            case Kind::File: {
                // Held by another program without letting others remove it.
                HANDLE h = CreateFileA(fileName_.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
                if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
                else if (GetLastError() == ERROR_SHARING_VIOLATION) reason = TReason::InUse;
                break;
            }
            default: break;
        }
    }
    Discard();
    Throw(fileName_, reason, code);
}

void ReplacedFile::Write(const void* data, uint64_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(size < (1u << 24) ? size : (1u << 24));
        DWORD done = 0;
        if (!WriteFile(file_, p, chunk, &done, nullptr)) Fail(GetLastError());
        if (done == 0) Fail(ERROR_DISK_FULL);
        p += done;
        size -= done;
    }
}

void ReplacedFile::Commit() {
    if (!FlushFileBuffers(file_)) Fail(GetLastError());
    // The rename goes through the handle, so it is this very file that takes the name.
    std::string ntName = "\\??\\" + fileName_;  // the platform's own form of the full path
    if (fileName_.rfind("\\\\?\\", 0) == 0) ntName = "\\??\\" + fileName_.substr(4);
    else if (fileName_.rfind("\\\\", 0) == 0) ntName = "\\??\\UNC\\" + fileName_.substr(2);
    const int chars = MultiByteToWideChar(CP_ACP, 0, ntName.c_str(), -1, nullptr, 0);
    if (chars <= 1) Fail(ERROR_INVALID_NAME);
    std::vector<uint8_t> buffer(sizeof(FILE_RENAME_INFO) + chars * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>((chars - 1) * sizeof(wchar_t));
    MultiByteToWideChar(CP_ACP, 0, ntName.c_str(), -1, rename->FileName, chars);
    if (!SetFileInformationByHandle(file_, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())))
        Fail(GetLastError());
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

void ReplacedFile::RemoveOwnFile(const std::string& fileName) {
    const std::string full = FullPath(fileName);
    const size_t slash = full.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    const std::string leaf = full.substr(folder.size());
    std::vector<std::string> names{full};
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((full + ".*" + kTempSuffix).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (IsTempName(found.cFileName, leaf)) names.push_back(folder + found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    for (const std::string& name : names) {
        std::string checked;
        if (!IsOwnRegularFile(name, checked)) continue;
        // Removed through a handle that is checked again, so that what goes is what was checked.
        HANDLE h = CreateFileA(name.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;  // in use without sharing: it stays
        char buffer[MAX_PATH * 2];
        std::string again;
        const DWORD n = GetFinalPathNameByHandleA(h, buffer, sizeof buffer, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n > 0 && n < sizeof buffer) again.assign(buffer, n);
        if (!again.empty() && lstrcmpiA(again.c_str(), checked.c_str()) == 0) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
        }
        CloseHandle(h);
    }
}

}  // namespace vcl
