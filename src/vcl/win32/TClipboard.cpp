#include "vcl/win32/TClipboard.h"

#include <cstring>

namespace vcl {

bool TClipboard::Open(HWND owner) {
    bool opened = false;
    for (int i = 0; i < kTries && !opened; ++i) {
        if (i > 0) Sleep(kRetryMs);
        opened = OpenClipboard(owner) != 0;
    }
    return opened;
}

HGLOBAL TClipboard::MakeDib(const void* info, size_t infoSize, const void* bits, size_t bitsSize) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, infoSize + bitsSize);
    if (!memory) return nullptr;
    void* p = GlobalLock(memory);
    if (!p) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(p, info, infoSize);
    if (bitsSize) std::memcpy(static_cast<char*>(p) + infoSize, bits, bitsSize);
    GlobalUnlock(memory);
    return memory;
}

bool TClipboard::ClaimDib(HWND owner) {
    if (!Open(owner)) return false;
    // No memory yet: the clipboard knows the format and that its owner brings the bits.
    const bool claimed = EmptyClipboard() && (SetClipboardData(CF_DIB, nullptr), GetClipboardOwner() == owner);
    CloseClipboard();
    return claimed;
}

bool TClipboard::FillDib(HWND owner, const void* info, size_t infoSize, const void* bits, size_t bitsSize) {
    if (GetClipboardOwner() != owner) return false;
    HGLOBAL memory = MakeDib(info, infoSize, bits, bitsSize);
    if (!memory) return false;
    bool placed = false;
    if (Open(owner)) {
        placed = GetClipboardOwner() == owner && SetClipboardData(CF_DIB, memory) != nullptr;
        CloseClipboard();
    }
    if (!placed) GlobalFree(memory);
    return placed;
}

}  // namespace vcl
