#pragma once

#include <windows.h>

#include <memory>

#include "vcl/win32/ClipboardBridge.h"
#include "vcl/win32/ClipboardPlacer.h"
#include "vcl/win32/TWindow.h"

namespace vcl {

class TBitmap;

// The system clipboard as the program uses it: its last picture offered as "PNG", CF_DIBV5
// and CF_DIB by a hidden window of its own that owns the clipboard. Each format is made only
// when a program asks for it (delayed rendering): claiming takes no memory and no time of the
// picture's size, and what was rendered of the previous picture goes with the claim. Whatever
// is still owed when the program ends is rendered then, so the picture outlives the program.
// Where a platform bridges the clipboard to another one (Wine's to the X one), the bridge must
// never be asked to wait for a rendering: a claim then only empties the clipboard, and the
// picture goes on it with every format made, once the program has written the file; both are
// done by a thread of their own (ClipboardPlacer), whose window owns the clipboard. The bridge
// is also woken every kWakeMs while the picture is the clipboard's (ClipboardBridge), so that
// its answers to other programs do not wait for something else to wake it.
class TClipboard : public TWindow {
public:
    static constexpr int kTries = 5;       // openings tried in all
    static constexpr DWORD kRetryMs = 10;  // the longest wait between two tries
    static constexpr UINT kWakeMs = 20;    // how often the bridge is woken

    // The registered "PNG" format; an Exception when it cannot be had. `bridgeClass` names the
    // bridge's window class (Wine's unless a test gives another).
    explicit TClipboard(const wchar_t* bridgeClass = ClipboardBridge::kWineClass);
    // Renders what is still owed while the picture is the clipboard's, then the window goes.
    ~TClipboard() override;

    // Makes the hidden window that owns the clipboard, unless it is there, and beside a bridge
    // the placer's thread: a program makes them once its first window is on the screen, and the
    // first claim makes them at the latest. An Exception when they cannot be had.
    void Make();
    // Empties the clipboard and announces on it the three formats, all to be rendered from the
    // picture Provide gives (beside a bridge, announces nothing yet): the previous picture and
    // all made of it are freed now. A program that holds the clipboard open is waited for a few
    // times, its requests to this window answered meanwhile. False when it kept the clipboard
    // through every try. The same as BeginClaim and EndClaim.
    bool Claim();
    // Begins a claim. Beside a bridge it is made on the placer's thread, so that freeing the
    // previous picture goes on while the program's thread does something else; elsewhere it
    // is made now.
    void BeginClaim();
    // Waits for the claim begun last; whether it had the clipboard.
    bool EndClaim();
    // The picture the announced formats are made of (a bitmap of the screen's depth, opaque);
    // beside a bridge, the picture whose formats are made now and placed on the clipboard.
    void Provide(std::shared_ptr<TBitmap> picture);
    // The capture's file is written, or its write failed: beside a bridge, the picture goes on
    // the clipboard now (ClipboardPlacer waits for this, a little).
    void FileDone() {
        if (placer_) placer_->FileDone();
    }
    // Whether the picture Provide gave is on the clipboard, for a claim that had it: beside a
    // bridge, once its file is done, waits until the placer has put it there (or could not);
    // elsewhere the claim's formats are announced, and rendered when asked.
    bool WaitPlaced() { return !upFront_ || !placer_ || placer_->WaitPlaced(); }
    // Takes back the announcement of a Claim whose picture never came (the screen copy failed):
    // the clipboard is emptied, if it is still this window's, so that it promises nothing;
    // beside a bridge the claim announced nothing and emptied it already, and nothing is placed.
    void Withdraw();

    UINT PngFormat() const { return png_; }

private:
    // Runs for every message of the hidden window: a program asks for one format
    // (WM_RENDERFORMAT), the window's end asks for all of them (WM_RENDERALLFORMATS), or the
    // clipboard was emptied by anyone and the picture is no longer its (WM_DESTROYCLIPBOARD).
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Opens the clipboard, trying again while another program holds it; requests sent to this
    // window meanwhile are answered.
    bool Open();
    // Puts `format` of the picture on the clipboard, already open for it, once; nothing when
    // there is no picture or it cannot be made.
    void Render(UINT format);
    // Renders every format still owed, on a clipboard opened here, if it is still this window's.
    void RenderAll();
    // Which of the three formats a clipboard format is: 0, 1, 2; -1 for another.
    int Slot(UINT format) const;

    // Starts waking the bridge, if the platform has one, or stops.
    void WakeBridge(bool on);
    // The placer, started the first time it is needed.
    ClipboardPlacer& Placer();

    UINT png_ = 0;
    ClipboardBridge bridge_;
    std::unique_ptr<ClipboardPlacer> placer_;
    bool upFront_ = false;  // the last claim's formats are made before they are announced
    bool claimed_ = false;  // the last claim without a bridge had the clipboard
    std::shared_ptr<TBitmap> picture_;
    bool rendered_[3] = {};
};

}  // namespace vcl
