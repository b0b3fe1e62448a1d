#include "selector/Snapshot.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "vcl/core/OpaquePixels.h"
#include "vcl/gdi/WindowDC.h"
#include "vcl/win32/Exceptions.h"
#include "vcl/win32/LongPath.h"
#include "vcl/win32/TApplication.h"
#include "vcl/win32/Win32Text.h"
#include "model/CopyBands.h"

using namespace vcl;

namespace {

const char kCopyFailed[] = "No se pudo copiar la pantalla.";
// Around the snapshot's full path and the cause of a failed write.
const char kSavedOnClipboardOnly[] = "La imagen est\xE1 en el portapapeles, pero no se pudo guardar en %s: %s.";
const char kSavedNowhere[] =
    "La imagen no se pudo copiar al portapapeles, que otro programa ocupa, ni guardar en %s: %s.";
const char kNotSaved[] = "No se pudo guardar la imagen en %s: %s.";

const char kInWindowsFolder[] =
    "Recorte no guarda im\xE1genes en la carpeta de Windows; \xE1"
    "bralo desde otra carpeta";

// What stood in the way of a write, in the user's words; the platform's own text, when there is
// no better one, comes after them.
std::string CauseOf(const EFCreateError& e) {
    switch (e.Reason()) {
        case EFCreateError::TReason::NoPermission: return "no hay permiso para escribir ah\xED";
        case EFCreateError::TReason::FolderInTheWay: return "hay una carpeta con ese nombre";
        case EFCreateError::TReason::NotAFile: return "hay algo con ese nombre que no es un archivo";
        case EFCreateError::TReason::InUse: return "otro programa tiene el archivo abierto";
        case EFCreateError::TReason::DiskFull: return "el disco est\xE1 lleno";
        case EFCreateError::TReason::FolderGone: return "la carpeta ya no existe";
        case EFCreateError::TReason::TooLong: return "la ruta es m\xE1s larga de lo que Windows admite";
        case EFCreateError::TReason::BadName: return "Windows no admite ese nombre";
        case EFCreateError::TReason::Other: break;
    }
    return "error del sistema (" + win32_text::ErrorText(e.Code()) + ")";
}

// A failed write of the snapshot in the user's words: where the picture is, the full path and
// what stood in the way.
std::string SaveFailureText(const std::string& fileName, const std::string& cause, const CaptureRequest& request,
                            bool clipboardMissed) {
    std::string text = !request.toClipboard ? kNotSaved : clipboardMissed ? kSavedNowhere : kSavedOnClipboardOnly;
    text.replace(text.find("%s"), 2, fileName.empty() ? request.fileName : fileName);
    text.replace(text.find("%s"), 2, cause);
    return text;
}

// True when `fileName` lies in the Windows folder itself, where the system keeps its own files
// (and where Wine starts a program whose folder it cannot name).
bool InWindowsFolder(const std::string& fileName) {
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    const std::wstring full = long_path::Of(fileName);
    const size_t slash = full.find_last_of(L'\\');
    if (slash == std::wstring::npos) return false;
    std::wstring folder = long_path::Of(long_path::Shown(std::wstring(windows, n)));
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return lstrcmpiW(full.substr(0, slash).c_str(), folder.c_str()) == 0;
}

std::shared_ptr<TBitmap> MakeBitmap(const CaptureRequest& request) {
    auto bitmap = std::make_shared<TBitmap>();
    bitmap->SetHeight(int(request.area.Height()));
    bitmap->SetWidth(int(request.area.Width()));
    return bitmap;
}

bool Fits(const std::shared_ptr<TBitmap>& bitmap, const CaptureRequest& request) {
    return bitmap && bitmap->Width() == request.area.Width() && bitmap->Height() == request.area.Height();
}

// The virtual screen: every monitor's bounding rectangle.
Rect VirtualScreen() {
    return Rect::Sized(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

}  // namespace

void Snapshot::Expect(const CaptureRequest& request) {
    if (!request.fileName.empty()) previous_.Hold(request.fileName);
    if (request.area.Empty() || Fits(ready_, request)) return;
    ready_ = MakeBitmap(request);
    ready_->TouchPixels();
}

void Snapshot::Forget() {
    ready_.reset();
    previous_.Let();
    screen_.reset();
    fileFor_.clear();
    file_ = NewFile();  // a new file made, unwritten, goes
}

void Snapshot::CopyOnceGone(const ScreenPatch& shown, unsigned long ms) {
    leaving_ = shown;
    leavingMs_ = ms;
}

void Snapshot::Prepare(const CaptureRequest& request) {
    claimTried_ = false;
    screens_ = VirtualScreen();
    screensRead_ = true;
    screen_.reset();
    fileFor_.clear();
    file_ = NewFile();
    if (request.area.Empty()) {
        ready_.reset();
        return;
    }
    if (request.toClipboard) {
        clipboard_.BeginClaim();
        claimTried_ = true;
    }
    screen_.emplace(WindowDC::OfWindow(nullptr));
    if (!request.fileName.empty()) {
        fileFor_ = request.fileName;
        file_ = OpenFile(request.fileName);
    }
    if (Fits(ready_, request)) return;
    ready_ = MakeBitmap(request);
    ready_->TouchPixels();
}

Snapshot::NewFile Snapshot::OpenFile(const std::string& fileName) {
    NewFile made;
    made.inWindowsFolder = InWindowsFolder(fileName);
    if (made.inWindowsFolder) return made;
    try {
        made.file = std::make_unique<ReplacedFile>(fileName);
    } catch (const EFCreateError& e) {
        made.failure = e;
    }
    return made;
}

bool Snapshot::Take(const CaptureRequest& request) {
    // The picture the new file replaces is let go when the write is done or has failed, and
    // the clipboard told.
    struct LetGo {
        PreviousFile& previous;
        TClipboard& clipboard;
        ~LetGo() {
            previous.Let();
            clipboard.FileDone();
        }
    } letGo{previous_, clipboard_};
    kept_.clear();
    std::shared_ptr<TBitmap> made = std::move(ready_);
    const bool claimTried = claimTried_;
    claimTried_ = false;
    const Rect screens = screensRead_ ? screens_ : VirtualScreen();
    screensRead_ = false;
    const ScreenPatch leaving = std::move(leaving_);
    leaving_ = ScreenPatch();
    std::optional<WindowDC> prepared = std::move(screen_);
    screen_.reset();
    // The new file Prepare made for this request's name; for any other name, or none, it is made
    // after the copy. Whatever is not written goes when this ends.
    const bool fileMade = !fileFor_.empty() && fileFor_ == request.fileName;
    NewFile newFile = std::move(file_);
    file_ = NewFile();
    fileFor_.clear();
    const Rect& area = request.area;
    if (area.Empty()) return true;
    // The claim goes on meanwhile (beside a bridge, on the clipboard's own thread): whether it
    // had the clipboard is asked once the file is written, or has failed to be.
    if (request.toClipboard && !claimTried) clipboard_.BeginClaim();
    bool claimEnded = !request.toClipboard, placed = true;
    const auto placedNow = [&] {
        if (!claimEnded) placed = clipboard_.EndClaim();
        claimEnded = true;
        return placed;
    };
    // A picture that the file did not take is on the clipboard only: the user is told so once
    // it is there (beside a bridge another thread places it, which may find the clipboard held).
    const auto onlyOnClipboard = [&] {
        if (!request.toClipboard || !placedNow()) return false;
        clipboard_.FileDone();
        return clipboard_.WaitPlaced();
    };
    if (!Fits(made, request)) made = MakeBitmap(request);
    TBitmap& bitmap = *made;
    try {
        if (!bitmap.Bits()) throw ECaptureError(kCopyFailed);
        const WindowDC screen = prepared ? std::move(*prepared) : WindowDC::OfWindow(nullptr);
        if (!screen.Handle()) throw ECaptureError(kCopyFailed);
        // Only the part of the rectangle that lies on the screens is copied, a large one in bands
        // of rows; pixels beyond the screens stay black.
        auto copy = [&] {
            for (const vcl::Rect& band : model::CopyBands::Of(area, screens, BandBytes))
                if (!BitBlt(bitmap.Canvas()->Handle(), band.left - area.left, band.top - area.top, int(band.Width()),
                            int(band.Height()), screen.Handle(), band.left, band.top, SRCCOPY))
                    throw ECaptureError(kCopyFailed);
            GdiFlush();
        };
        auto gone = [&leaving, start = GetTickCount(), ms = leavingMs_] {
            while (leaving.StillShown() && GetTickCount() - start < ms) Sleep(1);
        };
        // The copy itself tells whether a hidden window has left the screen: only a copy that
        // still shows it waits, and is made again. A picture of another depth is not compared,
        // and the copy waits for the window first.
        const bool comparable = bitmap.BitsPerPixel() == 32;
        if (!leaving.Empty() && !comparable) gone();
        copy();
        if (!leaving.Empty() && comparable &&
            leaving.ShownIn(static_cast<const uint32_t*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(), area.left,
                            area.top)) {
            gone();
            copy();
        }
    } catch (const ECaptureError&) {
        // The clipboard announces nothing it cannot give.
        if (request.toClipboard) clipboard_.Withdraw();
        throw;
    }
    // A 32-bit screen leaves the fourth byte of each pixel to whatever drew it; every picture
    // says opaque there, so that no program that opens it shows part of it see-through.
    if (bitmap.BitsPerPixel() == 32) {
        MakeOpaque(static_cast<uint32_t*>(bitmap.Bits()), size_t(area.Width()) * size_t(area.Height()));
    }
    // The clipboard, claimed before the copy, renders this picture from now on, whenever a
    // program asks: while the file is written a request waits for the handler's end (the
    // message loop), and is answered even when the file cannot be written. Beside a bridge to
    // another clipboard the picture is placed on it whole, from another thread, once the file
    // is written. A claim that did not have the clipboard places nothing.
    if (request.toClipboard) clipboard_.Provide(made);
    if (request.fileName.empty()) {
        kept_ = bitmap.SaveToBytes();
        return placedNow();
    }
    if (!fileMade) newFile = OpenFile(request.fileName);
    if (newFile.inWindowsFolder) {
        const std::string shown = long_path::ShownFull(request.fileName);
        throw EFCreateError(SaveFailureText(shown, kInWindowsFolder, request, !onlyOnClipboard()), shown,
                            EFCreateError::TReason::NoPermission, ERROR_ACCESS_DENIED);
    }
    try {
        if (newFile.failure) throw *newFile.failure;
        bitmap.SaveTo(*newFile.file);
    } catch (const EFCreateError& e) {
        throw EFCreateError(SaveFailureText(e.FileName(), CauseOf(e), request, !onlyOnClipboard()), e.FileName(),
                            e.Reason(), e.Code());
    }
    return placedNow();
}
