#include "vcl/win32/ReplacedFile.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "vcl/win32/Exceptions.h"
#include "vcl/win32/LongPath.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

namespace {

using TReason = EFCreateError::TReason;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The new file's name is the final one followed by this many hex digits and ".tmp".
constexpr size_t kTempDigits = 8;
const wchar_t kTempSuffix[] = L".tmp";

// "A device which does not exist was specified" (ERROR_NO_SUCH_DEVICE, which the headers lack).
constexpr DWORD kNoSuchDevice = 433;

// What a name holds, as far as writing or removing it goes.
enum class Kind { Missing, File, Folder, NotAFile, Unknown };

// Where the file behind `h` lies, links followed: its volume's serial number and its path on that
// volume (asked that way because Wine gives no final path past MAX_PATH).
std::wstring FinalPathOf(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) return {};
    std::vector<uint8_t> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
    auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!GetFileInformationByHandleEx(h, FileNameInfo, name, static_cast<DWORD>(buffer.size()))) return {};
    wchar_t serial[16];
    wsprintfW(serial, L"%08lx:", static_cast<unsigned long>(info.dwVolumeSerialNumber));
    return serial + std::wstring(name->FileName, name->FileNameLength / sizeof(wchar_t));
}

// Whether nothing at all stands at `path`, not even a dangling link (which opens to nothing and
// which no listing shows under Wine): only then can a file be made there, here one that goes
// again as it is closed.
bool NothingAt(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// Looks at `path` through a handle that can read its attributes only: such an open does not wait
// for a pipe's other end, and it follows a link to what the link names. What the platform says
// is a device that does not exist (a socket, under Wine) is not a file either.
Kind KindOf(const std::wstring& path, std::wstring* finalPath = nullptr) {
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == kNoSuchDevice) return Kind::NotAFile;
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Kind::Missing : Kind::Unknown;
    }
    Kind kind = Kind::File;
    // The attributes alone: the fuller file information also asks for the volume's serial
    // number, which costs Wine about half a millisecond, on the way of every capture's write.
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (GetFileType(h) != FILE_TYPE_DISK)
        kind = Kind::NotAFile;
    else if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info))
        kind = Kind::Unknown;
    else if (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        kind = Kind::Folder;
    else if (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        kind = Kind::Unknown;
    if (finalPath) *finalPath = FinalPathOf(h);
    CloseHandle(h);
    return kind;
}

// True when `path` is a regular file that lies in its own folder under its own name (`final`:
// where it resolves to): a link resolves elsewhere (links on the folder's own path are followed
// alike on both sides).
bool IsOwnRegularFile(const std::wstring& path, std::wstring& final) {
    if (KindOf(path, &final) != Kind::File || final.empty()) return false;
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) return false;
    std::wstring folder;
    // "\\?\C:\" stays a root.
    const bool root = slash > 0 && path[slash - 1] == L':';
    const std::wstring folderPath = root ? path.substr(0, slash + 1) : path.substr(0, slash);
    if (KindOf(folderPath, &folder) != Kind::Folder || folder.empty()) return false;
    if (folder.back() != L'\\') folder += L'\\';
    return lstrcmpiW(final.c_str(), (folder + path.substr(slash + 1)).c_str()) == 0;
}

TReason ReasonOf(DWORD code) {
    switch (code) {
        case ERROR_ACCESS_DENIED: return TReason::NoPermission;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return TReason::InUse;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return TReason::DiskFull;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_DIRECTORY: return TReason::FolderGone;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW: return TReason::TooLong;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME: return TReason::BadName;
        default: return TReason::Other;
    }
}

[[noreturn]] void Throw(const std::string& shownName, TReason reason, DWORD code) {
    std::string text;
    switch (reason) {
        case TReason::FolderInTheWay: text = "A folder of that name is in the way"; break;
        case TReason::NotAFile: text = "Something that is not a file is in the way"; break;
        default: text = win32_text::ErrorText(code); break;
    }
    throw EFCreateError("Cannot create file \"" + shownName + "\". " + text, shownName, reason, code);
}

// Marks the file behind `file` for removal and closes it: the very file created, whatever its
// name has come to be.
void RemoveAndClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    CloseHandle(file);
}

bool IsTempName(const std::wstring& name, const std::wstring& leaf) {
    const size_t suffix = sizeof kTempSuffix / sizeof kTempSuffix[0] - 1;
    if (name.size() != leaf.size() + 1 + kTempDigits + suffix) return false;
    if (lstrcmpiW(name.substr(0, leaf.size()).c_str(), leaf.c_str()) != 0 || name[leaf.size()] != L'.') return false;
    for (size_t i = leaf.size() + 1; i < leaf.size() + 1 + kTempDigits; ++i)
        if (!iswxdigit(name[i])) return false;
    return lstrcmpiW(name.substr(name.size() - suffix).c_str(), kTempSuffix) == 0;
}

}  // namespace

ReplacedFile::ReplacedFile(const std::string& fileName)
    : fileName_(long_path::Of(fileName)), shownName_(long_path::ShownFull(fileName)) {
    if (fileName_.empty()) Throw(shownName_, TReason::BadName, ERROR_INVALID_NAME);
    switch (KindOf(fileName_)) {
        case Kind::Folder: Throw(shownName_, TReason::FolderInTheWay, ERROR_ACCESS_DENIED);
        case Kind::NotAFile: Throw(shownName_, TReason::NotAFile, ERROR_ACCESS_DENIED);
        default: break;
    }
    // A name nobody else holds, created only if nothing is there, a dangling link included.
    unsigned long seed = FirstSeed();
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName_ = NameBeside(fileName_, seed);
        file_ = CreateFileW(tempName_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
        if (file_ != INVALID_HANDLE_VALUE) return;
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) Throw(shownName_, ReasonOf(e), e);
        seed = NextSeed(seed);
    }
    Throw(shownName_, TReason::Other, ERROR_FILE_EXISTS);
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
                HANDLE h = CreateFileW(fileName_.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
                if (h != INVALID_HANDLE_VALUE)
                    CloseHandle(h);
                else if (GetLastError() == ERROR_SHARING_VIOLATION)
                    reason = TReason::InUse;
                break;
            }
            default: break;
        }
    }
    Discard();
    Throw(shownName_, reason, code);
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
    // The rename goes through the handle, so it is this very file that takes the name, given in
    // the platform's own form of the full path: "\??\" where the long form has "\\?\".
    const std::wstring ntName = L"\\??\\" + fileName_.substr(4);
    std::vector<uint8_t> buffer(sizeof(FILE_RENAME_INFO) + (ntName.size() + 1) * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(ntName.size() * sizeof(wchar_t));
    std::copy(ntName.begin(), ntName.end(), rename->FileName);
    if (!SetFileInformationByHandle(file_, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())))
        Fail(GetLastError());
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

std::wstring ReplacedFile::NameBeside(const std::wstring& fileName, unsigned long seed) {
    wchar_t digits[kTempDigits + 1];
    wsprintfW(digits, L"%08lx", seed & 0xFFFFFFFFul);
    return fileName + L"." + digits + kTempSuffix;
}

unsigned long ReplacedFile::FirstSeed() {
    static unsigned long drawn = 0;  // a second draw within the same tick differs too
    drawn = NextSeed(drawn);
    return (GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^ static_cast<DWORD>(GetCurrentThreadId() << 16)) +
           drawn;
}

bool ReplacedFile::HoldsOwnFile(const std::wstring& fileName) {
    std::wstring final;
    return !fileName.empty() && IsOwnRegularFile(fileName, final);
}

bool ReplacedFile::HoldsOwnFileOrNothing(const std::string& fileName) {
    const std::wstring full = long_path::Of(fileName);
    std::wstring final;
    return !full.empty() && ((KindOf(full) == Kind::Missing && NothingAt(full)) || IsOwnRegularFile(full, final));
}

void ReplacedFile::RemoveOwnFile(const std::string& fileName) {
    const std::wstring full = long_path::Of(fileName);
    const size_t slash = full.find_last_of(L'\\');
    if (full.empty() || slash == std::wstring::npos) return;
    const std::wstring folder = full.substr(0, slash + 1);
    const std::wstring leaf = full.substr(folder.size());
    std::vector<std::wstring> names{full};
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((full + L".*.tmp").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (IsTempName(found.cFileName, leaf)) names.push_back(folder + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    for (const std::wstring& name : names) {
        std::wstring checked;
        if (!IsOwnRegularFile(name, checked)) continue;
        // Removed through a handle that is checked again, so that what goes is what was checked.
        HANDLE h =
            CreateFileW(name.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;  // in use without sharing: it stays
        const std::wstring again = FinalPathOf(h);
        if (!again.empty() && lstrcmpiW(again.c_str(), checked.c_str()) == 0) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
        }
        CloseHandle(h);
    }
}

}  // namespace vcl
