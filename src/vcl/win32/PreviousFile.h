#pragma once

#include <string>

namespace vcl {

// Keeps the file at a name reachable under a second name of its own beside it (a hard link)
// while a new file is written to take that name: the replacement then frees none of the old
// file's space on its way, and the space is given back when the second name goes, after the
// write. Only a regular file of its own folder is held; where there is none, or the volume makes
// no links, nothing is held and the replacement frees the old file itself. The second name is of
// the kind ReplacedFile::RemoveOwnFile removes, so one left by a program that was killed goes
// with the next exit's clean-up.
class PreviousFile {
public:
    PreviousFile() = default;
    // Lets go of a second name still held.
    ~PreviousFile();
    PreviousFile(const PreviousFile&) = delete;
    PreviousFile& operator=(const PreviousFile&) = delete;

    // Gives the file at `fileName` its second name, unless it has one from this object already.
    // Failures are quiet: nothing is held.
    void Hold(const std::string& fileName);
    // Removes the second name, if one is held; the file's space goes with it once no other name
    // has it. A name that cannot be removed yet stays held, for the next Hold or Let.
    void Let();
    // The second name held, in the long form; empty when none is.
    const std::wstring& HeldName() const { return held_; }

private:
    std::wstring fileName_;  // the name whose file is held, long form
    std::wstring held_;      // its second name
};

}  // namespace vcl
