#include "selector/Snapshot.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "vcl/core/OpaquePixels.h"
#include "vcl/gdi/WindowDC.h"
#include "vcl/win32/Exceptions.h"
#include "vcl/win32/TApplication.h"
#include "vcl/win32/Win32Text.h"

using namespace vcl;

namespace {

const char kCopyFailed[] = "No se pudo copiar la pantalla.";
// Around the snapshot's full path and the cause of a failed write.
const char kSavedOnClipboardOnly[] = "La imagen est\xE1 en el portapapeles, pero no se pudo guardar en %s: %s.";
const char kSavedNowhere[] =
    "La imagen no se pudo copiar al portapapeles, que otro programa ocupa, ni guardar en %s: %s.";
const char kNotSaved[] = "No se pudo guardar la imagen en %s: %s.";

// A failed write of the snapshot in the user's words: where the picture is, the full path and
// what stood in the way.
std::string SaveFailureText(const EFCreateError& e, const CaptureRequest& request, bool clipboardMissed) {
    std::string cause;
    switch (e.Reason()) {
        case EFCreateError::TReason::NoPermission: cause = "no hay permiso para escribir ah\xED"; break;
        case EFCreateError::TReason::FolderInTheWay: cause = "hay una carpeta con ese nombre"; break;
        case EFCreateError::TReason::NotAFile: cause = "hay algo con ese nombre que no es un archivo"; break;
        case EFCreateError::TReason::InUse: cause = "otro programa tiene el archivo abierto"; break;
        case EFCreateError::TReason::DiskFull: cause = "el disco est\xE1 lleno"; break;
        case EFCreateError::TReason::Other: cause = win32_text::ErrorText(e.Code()); break;
    }
    std::string text = !request.toClipboard ? kNotSaved : clipboardMissed ? kSavedNowhere : kSavedOnClipboardOnly;
    text.replace(text.find("%s"), 2, e.FileName().empty() ? request.fileName : e.FileName());
    text.replace(text.find("%s"), 2, cause);
    return text;
}

std::shared_ptr<TBitmap> MakeBitmap(const CaptureRequest& request) {
    auto bitmap = std::make_shared<TBitmap>();
    bitmap->SetHeight(request.height);
    bitmap->SetWidth(request.width);
    return bitmap;
}

}  // namespace

void Snapshot::Prepare(const CaptureRequest& request) {
    ready_.reset();
    claimTried_ = false;
    if (request.width <= 0 || request.height <= 0) return;
    if (request.toClipboard) {
        claimed_ = clipboard_.Claim();
        claimTried_ = true;
    }
    ready_ = MakeBitmap(request);
    ready_->TouchPixels();
}

bool Snapshot::Take(const CaptureRequest& request) {
    std::shared_ptr<TBitmap> made = std::move(ready_);
    const bool claimTried = claimTried_;
    claimTried_ = false;
    if (request.width <= 0 || request.height <= 0) return true;
    bool placed = !request.toClipboard || (claimTried ? claimed_ : clipboard_.Claim());
    const bool claimed = request.toClipboard && placed;
    if (!made || made->Width() != request.width || made->Height() != request.height) made = MakeBitmap(request);
    TBitmap& bitmap = *made;
    try {
        if (!bitmap.Bits()) throw ECaptureError(kCopyFailed);
        const WindowDC screen = WindowDC::OfWindow(nullptr);
        if (!screen.Handle()) throw ECaptureError(kCopyFailed);
        // Only the part of the rectangle that lies on the screens is copied; pixels beyond them
        // stay black.
        const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int64_t l = std::max<int64_t>(request.left, vx);
        const int64_t t = std::max<int64_t>(request.top, vy);
        const int64_t r = std::min<int64_t>(int64_t(request.left) + request.width,
                                            int64_t(vx) + GetSystemMetrics(SM_CXVIRTUALSCREEN));
        const int64_t b = std::min<int64_t>(int64_t(request.top) + request.height,
                                            int64_t(vy) + GetSystemMetrics(SM_CYVIRTUALSCREEN));
        // A large rectangle goes in bands of rows: the platform holds a picture of each block it
        // copies on the way, which then stays small beside the bitmap.
        const int64_t rowBytes = (r - l) * 4;
        const int64_t band = rowBytes > 0 ? std::max<int64_t>(1, BandBytes / rowBytes) : 1;
        bool copied = true;
        for (int64_t y = t; copied && r > l && y < b; y += band)
            copied = BitBlt(bitmap.Canvas()->Handle(), int(l - request.left), int(y - request.top), int(r - l),
                            int(std::min(band, b - y)), screen.Handle(), int(l), int(y), SRCCOPY) != 0;
        if (!copied) throw ECaptureError(kCopyFailed);
    } catch (const ECaptureError&) {
        // The clipboard announces nothing it cannot give.
        if (claimed) clipboard_.Withdraw();
        throw;
    }
    // A 32-bit screen leaves the fourth byte of each pixel to whatever drew it; every picture
    // says opaque there, so that no program that opens it shows part of it see-through.
    if (bitmap.BitsPerPixel() == 32) {
        GdiFlush();
        MakeOpaque(static_cast<uint32_t*>(bitmap.Bits()), size_t(request.width) * size_t(request.height));
    }
    // The clipboard, claimed before the copy, renders this picture from now on, whenever a
    // program asks: while the file is written a request waits for the handler's end (the
    // message loop), and is answered even when the file cannot be written.
    if (claimed) clipboard_.Provide(made);
    try {
        bitmap.SaveToFile(request.fileName);
    } catch (const EFCreateError& e) {
        throw EFCreateError(SaveFailureText(e, request, !placed), e.FileName(), e.Reason(), e.Code());
    }
    return placed;
}
