#include "vcl/win32/TClipboard.h"

#include <exception>

#include "vcl/win32/Exceptions.h"
#include "vcl/win32/TBitmap.h"

namespace vcl {

namespace {

const TWindowClass kClipboardClass{L"Clipboard"};

}  // namespace

TClipboard::TClipboard(const wchar_t* bridgeClass) : bridge_(bridgeClass, kWakeMs) {
    png_ = RegisterClipboardFormatA("PNG");
    if (!png_) throw Exception("The clipboard's PNG format could not be registered");
}

void TClipboard::Make() {
    if (WindowHandle()) return;
    CreateWindowHandle(kClipboardClass, WS_EX_TOOLWINDOW, L"", WS_POPUP, 0, 0, 0, 0, nullptr, "the clipboard's window");
    if (bridge_.Present()) Placer();  // its thread is ready before the first claim
}

ClipboardPlacer& TClipboard::Placer() {
    if (!placer_) placer_ = std::make_unique<ClipboardPlacer>(png_, [this] { bridge_.Stop(); });
    return *placer_;
}

TClipboard::~TClipboard() {
    placer_.reset();  // what is being made still goes on the clipboard
    RenderAll();
    picture_.reset();
    DestroyWindowHandle();
}

int TClipboard::Slot(UINT format) const {
    if (format == png_) return 0;
    if (format == CF_DIBV5) return 1;
    if (format == CF_DIB) return 2;
    return -1;
}

bool TClipboard::Open() {
    for (int i = 0; i < kTries; ++i) {
        if (OpenClipboard(WindowHandle())) return true;
        // The holder may be waiting for this very window to render (a clipboard manager asking
        // for the previous picture): its request is answered while waiting, or it never lets go.
        ClipboardPlacer::AnswerSentFor(kRetryMs);
    }
    return false;
}

void TClipboard::BeginClaim() {
    Make();
    picture_.reset();
    for (bool& r : rendered_) r = false;
    // Beside a bridge nothing is announced before it is made (Provide places it all), and the
    // claim is the placer's, made on its thread; elsewhere no memory: the clipboard knows the
    // formats and that this window makes them on request.
    upFront_ = bridge_.Present();
    if (upFront_) {
        Placer().BeginClaim();
        return;
    }
    claimed_ = false;
    if (!Open()) return;
    // Emptying it sends this window WM_DESTROYCLIPBOARD when it owned the clipboard: the
    // previous picture goes there.
    claimed_ = EmptyClipboard() != 0;
    if (claimed_) {
        SetClipboardData(png_, nullptr);
        SetClipboardData(CF_DIBV5, nullptr);
        SetClipboardData(CF_DIB, nullptr);
    }
    claimed_ = claimed_ && GetClipboardOwner() == WindowHandle();
    CloseClipboard();
}

bool TClipboard::EndClaim() {
    const bool claimed = upFront_ ? Placer().EndClaim() : claimed_;
    WakeBridge(claimed);
    return claimed;
}

bool TClipboard::Claim() {
    BeginClaim();
    return EndClaim();
}

void TClipboard::WakeBridge(bool on) {
    if (!on)
        bridge_.Stop();
    else if (!bridge_.Waking())
        bridge_.Start();
}

void TClipboard::Provide(std::shared_ptr<TBitmap> picture) {
    if (upFront_)
        Placer().Place(std::move(picture));
    else
        picture_ = std::move(picture);
}

void TClipboard::Withdraw() {
    picture_.reset();
    WakeBridge(false);
    if (upFront_) {
        // The claim announced nothing: the clipboard it emptied stays so.
        if (placer_) placer_->Withdraw();
        return;
    }
    if (!WindowHandle() || GetClipboardOwner() != WindowHandle() || !Open()) return;
    if (GetClipboardOwner() == WindowHandle()) EmptyClipboard();
    CloseClipboard();
}

void TClipboard::Render(UINT format) {
    const int slot = Slot(format);
    if (slot < 0 || rendered_[slot] || !picture_) return;
    HGLOBAL memory = nullptr;
    try {
        memory = format == png_ ? picture_->ClipboardPng() : picture_->ClipboardDib(format == CF_DIBV5);
    } catch (const std::exception&) {
        memory = nullptr;  // out of memory: the asking program gets nothing, as for a failed render
    }
    if (!memory) return;
    if (SetClipboardData(format, memory))
        rendered_[slot] = true;
    else
        GlobalFree(memory);
}

void TClipboard::RenderAll() {
    if (!picture_ || GetClipboardOwner() != WindowHandle()) return;
    if (!Open()) return;
    if (GetClipboardOwner() == WindowHandle()) {
        Render(png_);
        Render(CF_DIBV5);
        Render(CF_DIB);
    }
    CloseClipboard();
}

LRESULT TClipboard::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_RENDERFORMAT: Render(static_cast<UINT>(wParam)); return 0;
        case WM_RENDERALLFORMATS: RenderAll(); return 0;
        case WM_DESTROYCLIPBOARD:
            picture_.reset();
            WakeBridge(false);
            return 0;
        default: return DefaultHandling(msg, wParam, lParam);
    }
}

}  // namespace vcl
