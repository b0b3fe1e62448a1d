#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "model/CornerDrag.h"
#include "model/CursorReadout.h"
#include "precision/EdgeFinder.h"
#include "selector/Snapshot.h"
#include "vcl/Vcl.h"
#include "vcl/win32/CursorClip.h"

// The capture request: the rectangle of the screen and the file that every snapshot reads.
// Each command fills all five before it calls BMP_Copy.
extern int CaptureLeft;
extern int CaptureTop;
extern int CaptureWidth;
extern int CaptureHeight;
extern std::string CaptureFileName;
// Whether the picture also goes on the clipboard: true for the user's captures, false for the
// closing sequence's own snapshot.
extern bool CaptureToClipboard;
// The capture request as one value, read from the five fields and the flag above.
CaptureRequest CurrentCaptureRequest();
// Writes a capture request into the five fields and the flag: the one place that does.
void SetCaptureRequest(const CaptureRequest& request);

// A corner drag is in progress: set by a press on a corner handle, cleared by its release and
// by every activation of the selector.
extern bool CornerDragActive;

// The snapshot file every command writes, the closing sequence reads back and the exit removes.
extern const char kSnapshotFile[];

// The selector: the program's main window, a notched 53 x 53 always-on-top tile. Its background
// moves it, its corner handles outline a region to capture, its centre icon captures the whole
// screen and the tiny button in the icon ends the program.
class TForm1 : public vcl::TForm {
public:
    explicit TForm1(vcl::TComponent* owner);

    vcl::TImage* Fondo = nullptr;
    vcl::TImage* iz_ar = nullptr;
    vcl::TImage* de_ar = nullptr;
    vcl::TImage* iz_ab = nullptr;
    vcl::TImage* de_ab = nullptr;
    vcl::TImage* Pantalla = nullptr;
    vcl::TSpeedButton* Cerrar = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    vcl::TTimer* Timer1 = nullptr;

    // The latest cursor sample, in screen pixels; the region command works from it.
    vcl::Point CursorPos;
    bool Dragging = false;
    int GrabX = 0;
    int GrabY = 0;
    int AnchorX = 0;
    int AnchorY = 0;

    // Runs on every activation of the window, and from the whole-screen command: the tile's
    // size and notched shape, the hint pause, the logo window hidden.
    void FormActivate(vcl::TObject* Sender);
    // Runs before the main window closes, however it is closed: removes the snapshot file.
    void FormCloseQuery(vcl::TObject* Sender, bool& CanClose);
    // Runs on a click on the centre icon: the whole primary screen into the file, then Paint.
    void PantallaClick(vcl::TObject* Sender);
    // Run for a press and a release on the centre icon: the press gets the whole-screen capture
    // ready, as a click may follow; the release lets go of what the click did not take.
    void PantallaMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void PantallaMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    // Run for presses, moves and releases on the background: moving the selector.
    void FondoMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void FondoMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void FondoMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    // Run for moves over the centre icon and over the close button: the icon's hover look.
    void PantallaMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void CerrarMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    // Runs for a key pressed while the selector has the keyboard: Esc abandons a corner drag; an
    // arrow key moves the drag's far corner and the pointer by one pixel (Shift: ten), or with no
    // drag the selector itself.
    void FormKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
    // Runs every 10 ms: samples the cursor and writes the position readout; while a corner drag
    // is held with the left button, a sample the frame was not placed from places it again;
    // otherwise during a corner drag the magnifier copies the screen under it again.
    void Timer1Timer(vcl::TObject* Sender);
    // Where the sampler reads the cursor; the system's GetCursorPos.
    BOOL(WINAPI* ReadCursor)(LPPOINT) = GetCursorPos;
    // Run for a press on each corner handle, with any button: the anchor of a region.
    void iz_arMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void de_arMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void iz_abMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void de_abMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    // Runs for every move over (or captured by) a corner handle: places the frame window from a
    // cursor sample taken then.
    void de_abMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    // Runs for every release over (or captured by) a corner handle: captures the region.
    void iz_arMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    // Runs on a click on the close button: the floating-logo effect, then the end.
    void CerrarClick(vcl::TObject* Sender);

    // Copies the capture request's rectangle of the screen into the request's file, as a BMP of
    // the screen's depth, and when CaptureToClipboard says so onto the clipboard too, first.
    // ECaptureError when the screen cannot be copied, EFCreateError when the file cannot be
    // written (its message says where the picture is, the file's full path and the cause); an
    // empty rectangle writes nothing.
    void BMP_Copy(vcl::TObject* Sender);
    // Whether the last BMP_Copy found the clipboard held by another program, so that the
    // picture is in the file only.
    bool ClipboardMissed() const { return clipboardMissed_; }

protected:
    vcl::TEventHandler ResolveHandler(const std::string& name) override;
    // Runs at the first showing, before the window is mapped: the tile's size and shape, which
    // the first activation would give it at once, so that the window never shows at its design
    // size.
    void FirstShowing() override;

private:
    // The tile's outline: the 53 x 53 square less the four notches.
    static vcl::GdiRegion TileShape();
    // Reads the cursor into CursorPos through ReadCursor; false, keeping the last sample, when
    // the read fails.
    bool SampleCursor();
    // The capture request of the centre icon: the whole primary screen, into the file and onto
    // the clipboard.
    static CaptureRequest WholeScreen();
    // The whole screen as the press on the icon found it, for the click that follows it (reading
    // the screen's size again costs Wine a fraction of a millisecond on the way to the copy).
    std::optional<CaptureRequest> pressedWholeScreen_;
    // The one way a command copies the screen: the request written to the capture fields, the
    // program's other windows off its rectangle, the pause, the selector's pixels `shown` before
    // its hide gone from the screen (none: the selector stayed), then BMP_Copy.
    void Capture(const CaptureRequest& request, const vcl::ScreenPatch& shown);
    void HideOwnWindows(const CaptureRequest& request);
    void PressCorner(vcl::TMouseButton button, int anchorX, int anchorY);
    // Moves the tile's top-left corner towards `wanted`, as far as the tile stays wholly on the
    // monitors' work areas.
    void MoveTileTo(vcl::Point wanted);
    // Runs when the hand moves the tile by its background (from a move, or from a tick when
    // Ctrl went down or up): the grabbed point under the cursor, or, with Ctrl held, the tile's
    // corners on the edges near them.
    void MoveTileWithHand(vcl::Point cursor);
    // Places the frame, the read-out and the magnifier for the far corner: the cursor's sample,
    // or with Ctrl held the edges near it; `fromKeys`: the keys put the corner at CursorPos,
    // where it stays.
    void PlaceFrame(bool fromKeys = false);
    // The far corner for the cursor's sample: the sample itself, or with `snap` (Ctrl held) the
    // edges near it; which of its axes lie on an edge go to `onEdges` (TMagnifier's sides).
    vcl::Point FarCorner(unsigned& onEdges, bool snap);
    // The program's windows on the screen now, whose pixels are no edge of anything.
    std::vector<vcl::Rect> OwnWindowsOnScreen();
    // Whether Ctrl is down, as of the input being handled.
    static bool SnapWanted();
    // After the program moved the pointer during a drag: keeps it the program's until the
    // release (a confinement to the virtual screen, made once a drag), and lets it go at the
    // drag's end.
    void HoldPointerAfterWarp();
    void LetPointerGo();
    void ShowAgainOnTop();
    // The pause before a snapshot, `ms` in all and hardly more: the bitmap for the capture
    // request is made and its memory brought in meanwhile, so that the copy does not wait for it.
    void PauseBeforeCopy(const CaptureRequest& request, DWORD ms);
    // What the selector shows on the screen now, read before a command hides it for a copy.
    vcl::ScreenPatch ShownOnScreen();
    Snapshot snapshot_;
    void OpenAndTellAboutClipboard();
    bool cursorFailureShown_ = false;
    bool clipboardMissed_ = false;
    // The corner drag's phase; CornerDragActive says whether it is in progress, written with it.
    model::CornerDrag cornerDrag_;
    void SetCornerDragActive() { CornerDragActive = cornerDrag_.Active(); }
    vcl::CursorClip pointerClip_;   // HoldPointerAfterWarp's confinement, for the drag's rest
    vcl::Point framePlacedFrom_;    // the sample the frame window was last placed from
    vcl::Point farCorner_;          // the far corner the frame was last placed for
    bool ctrlAtPlacement_ = false;  // Ctrl was down at the last placement of the frame or tile
    vcl::Rect ringBefore_;          // the frame's bounds at the placement before the last
    EdgeFinder edges_;              // the corners' edges while Ctrl is held
};

extern TForm1* Form1;
