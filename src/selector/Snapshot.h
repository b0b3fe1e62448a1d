#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/core/Geometry.h"
#include "vcl/gdi/WindowDC.h"
#include "vcl/win32/Exceptions.h"
#include "vcl/win32/PreviousFile.h"
#include "vcl/win32/ReplacedFile.h"
#include "vcl/win32/ScreenPatch.h"
#include "vcl/win32/TBitmap.h"
#include "vcl/win32/TClipboard.h"

// One capture as a value: a rectangle of the screen (screen pixels, any sign), the file it is
// written to (none: the picture is kept in memory), and whether it also goes on the clipboard.
struct CaptureRequest {
    vcl::Rect area;
    std::string fileName;
    bool toClipboard = false;
};

// Takes snapshots of the screen: the rectangle of a capture request copied (a large one in bands
// of rows) into a bitmap of the screen's depth, made opaque, offered on the clipboard when asked
// (claimed before the copy, rendered when a program asks), then written to the file whole or not
// at all.
class Snapshot {
public:
    // The most of the screen copied in one block, in bytes of 32-bit pixels: a whole 1920 x 1080
    // screen takes four blocks, a 3840 x 2160 one sixteen.
    static inline int64_t BandBytes = 2 << 20;

    // Gets ready for a capture that may follow (done at the press that can lead to one): the
    // picture now at the request's file gets a second name, so that the new file replaces it
    // without freeing its space on the way; when the request has a size, its bitmap is made and
    // its memory brought in. Forget undoes it when no capture follows.
    void Expect(const CaptureRequest& request);
    void Forget();
    // Claims the clipboard for `request` when it goes there, which frees the previous picture,
    // reads where the screens are and borrows the screen's device context, makes the bitmap and
    // brings its memory in unless Expect made one of its size, and makes the new file beside the
    // request's file name (or notes what stood in the way, told once the picture is copied), so
    // that the copy and the write that follow wait for none of it (done during the pause before
    // the copy).
    void Prepare(const CaptureRequest& request);
    // For the next Take only: a copy that shows `shown` (a hidden window's pixels, read before it
    // was hidden) where they were is made again once the screen no longer shows them, waiting at
    // most `ms`. An empty patch asks for nothing.
    void CopyOnceGone(const vcl::ScreenPatch& shown, unsigned long ms);
    // Takes the snapshot `request` asks for, with the bitmap Prepare made when it fits. Returns
    // false when the picture should have gone on the clipboard and another program held it. An
    // empty rectangle writes nothing. Whatever Expect held goes once the file is written, or has
    // failed. ECaptureError when the screen cannot be copied;
    // EFCreateError when the file cannot be written, its message in the user's words: where the
    // picture is, the file's full path and the cause.
    bool Take(const CaptureRequest& request);
    // The BMP bytes of the last snapshot taken with no file name, empty after any other.
    const std::vector<uint8_t>& Kept() const { return kept_; }

    vcl::TClipboard& Clipboard() { return clipboard_; }

private:
    vcl::TClipboard clipboard_;
    std::shared_ptr<vcl::TBitmap> ready_;  // made by Expect or Prepare, taken by Take
    vcl::PreviousFile previous_;           // the picture the next file replaces, held by Expect
    bool claimTried_ = false;              // Prepare began a claim of the clipboard, for the next Take
    // The virtual screen (every monitor's bounding rectangle), read by Prepare for the next Take.
    bool screensRead_ = false;
    vcl::Rect screens_;
    vcl::ScreenPatch leaving_;  // what the next copy must not show, from CopyOnceGone
    unsigned long leavingMs_ = 0;
    std::vector<uint8_t> kept_;

    // The new file for a capture's write, or what stopped it: the name lies in the Windows
    // folder, or the platform refused (the error).
    struct NewFile {
        std::unique_ptr<vcl::ReplacedFile> file;
        bool inWindowsFolder = false;
        std::optional<vcl::EFCreateError> failure;
    };
    static NewFile OpenFile(const std::string& fileName);

    // Made by Prepare for the next Take, which takes them over at once: the screen's context,
    // and the new file for `fileFor_`.
    std::optional<vcl::WindowDC> screen_;
    std::string fileFor_;
    NewFile file_;
};
