#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace vcl {

// A file written whole or not at all. The bytes go into a new file beside the final name, under
// a unique name created exclusively (nothing planted there is written through); once they are
// all on disk that file takes the final name in one step, replacing the regular file or the
// link there, never writing through a link. Whatever stops the write leaves the final name as
// it was and removes the new file; a folder, or anything that is not a file (a pipe, a device,
// a socket), at the final name is never opened for writing and is left alone. Names go to the
// platform in the long form, so a deep folder works up to the platform's longest path.
class ReplacedFile {
public:
    // Checks what the final name holds and creates the new file; EFCreateError when something
    // stands in the way.
    explicit ReplacedFile(const std::string& fileName);
    // Removes the new file unless it took the final name.
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // Appends `size` bytes, in large writes; EFCreateError when they cannot all be written.
    void Write(const void* data, uint64_t size);
    // Flushes the new file to disk and gives it the final name; EFCreateError when either fails.
    void Commit();

    // True when nothing at all is at `fileName` (not even a dangling link), or only a regular
    // file of its own folder: what RemoveOwnFile would remove.
    static bool HoldsOwnFileOrNothing(const std::string& fileName);
    // True when a regular file of its own folder is at `fileName` (long form), not a link, a
    // folder or a device.
    static bool HoldsOwnFile(const std::wstring& fileName);
    // A name beside `fileName` (long form) of the kind a write makes for its new file and
    // RemoveOwnFile removes: the name, a dot, eight hex digits from `seed`, ".tmp".
    static std::wstring NameBeside(const std::wstring& fileName, unsigned long seed);
    // A seed for NameBeside that another process, or this one a moment later, is unlikely to
    // draw; NextSeed gives the next one to try when a name is taken.
    static unsigned long FirstSeed();
    static unsigned long NextSeed(unsigned long seed) { return seed * 1664525u + 1013904223u; }
    // Removes `fileName` only when it is a regular file of its own folder, not a link, a folder
    // or a device, together with any new file a killed write left beside it. Failures are quiet:
    // a file in use or read-only stays.
    static void RemoveOwnFile(const std::string& fileName);

private:
    [[noreturn]] void Fail(unsigned long code);
    void Discard();

    std::wstring fileName_;  // the final name, full path in the long form (see long_path)
    std::string shownName_;  // the same as the user knows it
    std::wstring tempName_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace vcl
