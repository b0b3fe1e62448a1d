/*
 * Builds and frees the DIB section behind a surface: Resize keeps a picture that already fits,
 * otherwise drops it and makes another in the same memory context, and a failure leaves the
 * surface empty.
 */
#include "vcl/gdi/DibSurface.h"

#include "vcl/gdi/TopDown32.h"

namespace vcl {

void DibSurface::Release() {
    // Deselected first, because GDI does not delete a bitmap still selected into a context.
    selected_.reset();
    bitmap_.Reset();
    bits_ = nullptr;
    width_ = height_ = 0;
}

bool DibSurface::Resize(int width, int height) {
    if (bits_ && width == width_ && height == height_) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    if (!dc_) dc_ = std::make_unique<MemoryDC>();
    if (!dc_->Handle()) return false;
    const BITMAPINFO info = graphics::TopDown32(width, height);
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(dc_->Handle(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || !bits) {
        bitmap_.Reset();
        return false;
    }
    selected_ = std::make_unique<SelectedObject>(dc_->Handle(), bitmap_.Get());
    if (!selected_->Selected()) {
        Release();
        return false;
    }
    bits_ = static_cast<uint32_t*>(bits);
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace vcl
