#pragma once

#include <windows.h>

#include "vcl/gdi/GdiCounter.h"

namespace vcl {

// A memory device context (CreateCompatibleDC), counted, deleted when the scope ends.
class MemoryDC {
public:
    // Compatible with `like`, or with the screen for null.
    explicit MemoryDC(HDC like = nullptr) : dc_(GdiCounter::Track(CreateCompatibleDC(like))) {}
    ~MemoryDC() { GdiCounter::DeleteDC(dc_); }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    // Null when the system could not make one.
    HDC Handle() const { return dc_; }

private:
    HDC dc_;
};

}  // namespace vcl
