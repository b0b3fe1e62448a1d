#include "vcl/win32/TClipboard.h"

#include <cstring>

namespace vcl {

bool TClipboard::SetDib(HWND owner, const void* info, size_t infoSize, const void* bits, size_t bitsSize) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, infoSize + bitsSize);
    if (!memory) return false;
    void* p = GlobalLock(memory);
    if (!p) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(p, info, infoSize);
    if (bitsSize) std::memcpy(static_cast<char*>(p) + infoSize, bits, bitsSize);
    GlobalUnlock(memory);

    bool opened = false;
    for (int i = 0; i < kTries && !opened; ++i) {
        if (i > 0) Sleep(kRetryMs);
        opened = OpenClipboard(owner) != 0;
    }
    bool placed = false;
    if (opened) {
        // Once placed, the memory belongs to the clipboard.
        placed = EmptyClipboard() && SetClipboardData(CF_DIB, memory) != nullptr;
        CloseClipboard();
    }
    if (!placed) GlobalFree(memory);
    return placed;
}

}  // namespace vcl
