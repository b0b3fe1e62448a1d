#pragma once

#include <windows.h>

#include <type_traits>

#include "vcl/gdi/GdiCounter.h"

namespace vcl {

// Owns one GDI object (a region, bitmap or font), counted, and deletes it when the scope ends,
// however it ends. A region can be handed to a window, which then owns it.
template <class Handle>
class GdiObject {
public:
    // Takes the handle just made (null when making it failed).
    explicit GdiObject(Handle handle = nullptr) : handle_(GdiCounter::Track(handle)) {}
    ~GdiObject() { GdiCounter::Delete(handle_); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    // Ownership moves; the count does not change.
    GdiObject(GdiObject&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            GdiCounter::Delete(handle_);
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Deletes the object held and takes `handle` instead.
    void Reset(Handle handle = nullptr) {
        GdiCounter::Delete(handle_);
        handle_ = GdiCounter::Track(handle);
    }
    // Regions only: makes the region the window's shape. The window owns it once it took it;
    // when it did not, the region stays here and is deleted with this scope. True when taken.
    bool HandToWindow(HWND window, bool redraw) {
        static_assert(std::is_same_v<Handle, HRGN>, "only a region can be a window's shape");
        if (!GdiCounter::HandToWindow(window, handle_, redraw)) return false;
        handle_ = nullptr;
        return true;
    }

private:
    Handle handle_;
};

using GdiRegion = GdiObject<HRGN>;
using GdiBitmap = GdiObject<HBITMAP>;
using GdiFont = GdiObject<HFONT>;

}  // namespace vcl
