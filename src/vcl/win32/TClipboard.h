#pragma once

#include <windows.h>

#include <cstddef>

namespace vcl {

// The system clipboard as the program uses it: a picture put on it as a device-independent
// bitmap (CF_DIB), so that any program can paste it. Another program may hold the clipboard open
// for a moment; it is asked again a few times before giving up.
class TClipboard {
public:
    static constexpr int kTries = 5;          // openings tried in all
    static constexpr DWORD kRetryMs = 10;     // the wait between two tries

    // Empties the clipboard and announces on it a DIB owned by `owner`, its bits to follow
    // (FillDib): quick whatever the picture's size, so that the picture is the clipboard's at
    // once. False when the clipboard stayed held by another program through every try.
    static bool ClaimDib(HWND owner);
    // Puts the DIB made of `info` (a BITMAPINFOHEADER and its colour table) followed by `bits`
    // (the rows, bottom-up), announced by ClaimDib, on the clipboard, unless
    // another program has taken the clipboard since (it then keeps what it put there). False
    // when it is no longer `owner`'s, or could not be had or the copy made.
    static bool FillDib(HWND owner, const void* info, size_t infoSize, const void* bits, size_t bitsSize);

private:
    static bool Open(HWND owner);
    static HGLOBAL MakeDib(const void* info, size_t infoSize, const void* bits, size_t bitsSize);
};

}  // namespace vcl
