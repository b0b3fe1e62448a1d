#include "selector/selector_form.h"

#include <windows.h>

#include <memory>

#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "precision/DragAids.h"
#include "precision/Lupa.h"
#include "precision/Medida.h"
#include "selector/ClickSound.h"
#include "selector/EditorLauncher.h"
#include "model/DragGeometry.h"
#include "model/TilePlacement.h"
#include "vcl/win32/Exceptions.h"
#include "vcl/win32/LongPath.h"
#include "vcl/win32/ReplacedFile.h"
#include "vcl/win32/ScreenPatch.h"
#include "vcl/win32/Win32Text.h"
#include "vcl/layout/LayoutLoader.h"

using namespace vcl;
using model::DragGeometry;
using model::TilePlacement;

int CaptureLeft = 0;
int CaptureTop = 0;
int CaptureWidth = 0;
int CaptureHeight = 0;
std::string CaptureFileName;
bool CaptureToClipboard = false;
bool CornerDragActive = false;
const char kSnapshotFile[] = "BMP_tmp.bmp";

CaptureRequest CurrentCaptureRequest() {
    return CaptureRequest{Rect::Sized(CaptureLeft, CaptureTop, CaptureWidth, CaptureHeight), CaptureFileName,
                          CaptureToClipboard};
}

void SetCaptureRequest(const CaptureRequest& request) {
    CaptureLeft = request.area.left;
    CaptureTop = request.area.top;
    CaptureWidth = int(request.area.Width());
    CaptureHeight = int(request.area.Height());
    CaptureFileName = request.fileName;
    CaptureToClipboard = request.toClipboard;
}

TForm1* Form1 = nullptr;

namespace {

// The side of the tile, and of the square the corner handles' anchors are taken from.
constexpr int kTile = 53;
// The four notches cut out of the tile's sides, in the order they are subtracted: top, bottom,
// left, right (right and bottom exclusive).
constexpr RECT kNotches[] = {{13, 0, 40, 4}, {13, 49, 40, 53}, {0, 13, 4, 40}, {49, 13, 53, 40}};
constexpr DWORD kSettleMs = 5;  // lets windows just hidden repaint before the copy
constexpr DWORD kLogoHoldMs = 1000;
constexpr DWORD kLeaveMs = 500;  // the longest a copy waits for the hidden selector to go

const char kCursorFailed[] = "Posici\xF3n Cursor Falla!!!";
// Around the snapshot's full path.
const char kOpenFailed[] = "La imagen se guard\xF3 en %s, pero no se pudo abrir con Paint.";
const char kReadBackFailed[] = "No se pudo leer la imagen de %s: %s.";
const char kNotABitmap[] = "no es una imagen BMP v\xE1lida";
const char kClipboardBusy[] =
    "La imagen se guard\xF3 en BMP_tmp.bmp, pero no se pudo copiar al portapapeles: otro programa lo ocupa.";

const HandlerTable<TForm1> kHandlers = {
    {"FormActivate", &TForm1::FormActivate},
    {"FormCloseQuery", &TForm1::FormCloseQuery},
    {"PantallaClick", &TForm1::PantallaClick},
    {"PantallaMouseDown", &TForm1::PantallaMouseDown},
    {"PantallaMouseUp", &TForm1::PantallaMouseUp},
    {"FondoMouseDown", &TForm1::FondoMouseDown},
    {"FondoMouseMove", &TForm1::FondoMouseMove},
    {"FondoMouseUp", &TForm1::FondoMouseUp},
    {"PantallaMouseMove", &TForm1::PantallaMouseMove},
    {"CerrarMouseMove", &TForm1::CerrarMouseMove},
    {"Timer1Timer", &TForm1::Timer1Timer},
    {"FormKeyDown", &TForm1::FormKeyDown},
    {"iz_arMouseDown", &TForm1::iz_arMouseDown},
    {"de_arMouseDown", &TForm1::de_arMouseDown},
    {"iz_abMouseDown", &TForm1::iz_abMouseDown},
    {"de_abMouseDown", &TForm1::de_abMouseDown},
    {"de_abMouseMove", &TForm1::de_abMouseMove},
    {"iz_arMouseUp", &TForm1::iz_arMouseUp},
    {"CerrarClick", &TForm1::CerrarClick},
};

// The editor hand-off: Paint on the snapshot, or the shell's opening of it; failing both, the
// user is told where the picture is.
void OpenSnapshot() {
    if (EditorLauncher::Open(kSnapshotFile)) return;
    std::string text = kOpenFailed;
    text.replace(text.find("%s"), 2, long_path::ShownFull(kSnapshotFile));
    ShowMessage(text);
}

// Why the snapshot file could not be read back, in the user's words; the platform's own text,
// when there is no better one, after them.
std::string ReadFailureCause(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return "el archivo ya no est\xE1";
        case ERROR_ACCESS_DENIED: return "no hay permiso para leerlo";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return "otro programa tiene el archivo abierto";
        default: return "error del sistema (" + win32_text::ErrorText(code) + ")";
    }
}

// The closing sequence's read-back failed for `cause`.
Exception ReadBackError(const std::string& cause) {
    std::string text = kReadBackFailed;
    text.replace(text.find("%s"), 2, long_path::ShownFull(kSnapshotFile));
    text.replace(text.find("%s"), 2, cause);
    return Exception(text);
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    vcl::LayoutLoader::Load(*this, "TForm1");
    BindControl(Fondo, "Fondo");
    BindControl(iz_ar, "iz_ar");
    BindControl(de_ar, "de_ar");
    BindControl(iz_ab, "iz_ab");
    BindControl(de_ab, "de_ab");
    BindControl(Pantalla, "Pantalla");
    BindControl(Cerrar, "Cerrar");
    BindControl(Edit1, "Edit1");
    BindControl(Timer1, "Timer1");
    // The clipboard's hidden window waits until the selector is on the screen: no capture can
    // come before the loop runs.
    Application->OnLoop(this, [this] { snapshot_.Clipboard().Make(); });
}

TEventHandler TForm1::ResolveHandler(const std::string& name) { return kHandlers.Bind(this, name); }

GdiRegion TForm1::TileShape() {
    GdiRegion shape(CreateRectRgn(0, 0, kTile, kTile));
    for (const RECT& n : kNotches) {
        const GdiRegion notch(CreateRectRgn(n.left, n.top, n.right, n.bottom));
        CombineRgn(shape.Get(), shape.Get(), notch.Get(), RGN_DIFF);
    }
    return shape;
}

void TForm1::FirstShowing() {
    SetHeight(kTile);
    SetWidth(kTile);
    SetShape(TileShape());
}

void TForm1::FormActivate(TObject*) {
    SetHeight(kTile);
    SetWidth(kTile);
    // Every activation ends a corner drag, except the drag whose own press brought it: under a
    // window manager the activation a press asks for can arrive after the press, while the left
    // button still holds the drag.
    if (!(cornerDrag_.Held() && GetCapture() == Handle())) {
        if (cornerDrag_.Active()) DragAids::Hide();
        LetPointerGo();
        cornerDrag_.Interrupt();
        SetCornerDragActive();
    }
    Application->SetHintHidePause(900);
    RestoreShape(TileShape());
    Repaint();
    if (Form4) Form4->Close();
}

void TForm1::FormCloseQuery(TObject*, bool&) {
    // Only the program's own regular file goes (a link, a folder or a device of that name stays);
    // no file, or one in use: nothing to do, the close goes ahead.
    ReplacedFile::RemoveOwnFile(kSnapshotFile);
}

// The editor hand-off of a user's capture; then, if the clipboard was held by another program,
// the user is told once, with Paint already on its way.
void TForm1::OpenAndTellAboutClipboard() {
    OpenSnapshot();
    if (clipboardMissed_) ShowMessage(kClipboardBusy);
}

void TForm1::ShowAgainOnTop() {
    Show();
    SetFormStyle(TFormStyle::fsStayOnTop);
    FormActivate(this);
}

// The program's other windows that could be on the screen go before a copy of it: the hint, the
// frame with the read-out and the magnifier, the logo. Those that lie over the rectangle to be
// copied leave the screen now; the rest, when the command is done.
void TForm1::HideOwnWindows(const CaptureRequest& request) {
    Application->CancelHint();
    if (Form3 && Form3->Visible()) Form3->Hide();
    DragAids::Hide();
    if (Form4 && Form4->Visible()) Form4->Hide();
    const Rect& a = request.area;
    Application->UncoverArea(a.left, a.top, int(a.Width()), int(a.Height()));
}

CaptureRequest TForm1::WholeScreen() {
    return CaptureRequest{Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, kSnapshotFile,
                          true};
}

void TForm1::Capture(const CaptureRequest& request, const ScreenPatch& shown) {
    SetCaptureRequest(request);
    HideOwnWindows(request);
    PauseBeforeCopy(request, kSettleMs);
    // Hidden, the selector is off the screen at once without a window manager; under one it
    // may stay there until the manager gets to it, on a busy machine past the pause. A copy
    // that still shows the selector's pixels where it stood is made again once they have left,
    // for a bounded time (a desktop that happens to look like the selector there only makes the
    // copy that late).
    snapshot_.CopyOnceGone(shown, kLeaveMs);
    BMP_Copy(this);
}

void TForm1::PantallaClick(TObject*) {
    SetFormStyle(TFormStyle::fsNormal);
    const ScreenPatch shown = ShownOnScreen();
    Hide();
    try {
        Capture(pressedWholeScreen_ ? *pressedWholeScreen_ : WholeScreen(), shown);
    } catch (...) {
        ShowAgainOnTop();  // the selector comes back before the error is shown
        throw;
    }
    ShowAgainOnTop();
    ClickSound::Play();
    OpenAndTellAboutClipboard();
}

void TForm1::PantallaMouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != TMouseButton::mbLeft) return;
    pressedWholeScreen_ = WholeScreen();
    snapshot_.Expect(*pressedWholeScreen_);
}

void TForm1::PantallaMouseUp(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != TMouseButton::mbLeft) return;
    pressedWholeScreen_.reset();
    snapshot_.Forget();
}

void TForm1::PauseBeforeCopy(const CaptureRequest& request, DWORD ms) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    snapshot_.Prepare(request);
    // Asleep for all but the last millisecond or so, which is yielded away a slice at a time:
    // the pause ends on time rather than when a sleep happens to wake up.
    for (;;) {
        QueryPerformanceCounter(&now);
        const double left = double(ms) - double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
        if (left <= 0) break;
        Sleep(left > 1.5 ? DWORD(left - 1.0) : 0);
    }
}

ScreenPatch TForm1::ShownOnScreen() {
    const RECT area{Left(), Top(), Left() + Width(), Top() + Height()};
    return ScreenPatch::Of(area);
}

void TForm1::BMP_Copy(TObject*) {
    clipboardMissed_ = false;
    clipboardMissed_ = !snapshot_.Take(CurrentCaptureRequest());
}

// ---- moving and hover ----

void TForm1::FondoMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    // The keyboard comes to the selector, so that the arrow keys move it afterwards.
    TakeKeyboard();
    Dragging = true;
    GrabX = X;
    GrabY = Y;
    edges_.Forget();
}

void TForm1::FondoMouseMove(TObject*, TShiftState, int X, int Y) {
    Pantalla->SetTransparent(true);
    if (Dragging) MoveTileWithHand({Left() + X, Top() + Y});
}

void TForm1::MoveTileWithHand(Point cursor) {
    // The grabbed point stays under the cursor: x and y are relative to the window's current
    // position.
    Point wanted{cursor.x - GrabX, cursor.y - GrabY};
    ctrlAtPlacement_ = SnapWanted();
    if (ctrlAtPlacement_)
        wanted = edges_.Tile(wanted, {Width(), Height()}, OwnWindowsOnScreen());
    else
        edges_.Let();
    MoveTileTo(wanted);
}

bool TForm1::SnapWanted() { return GetKeyState(VK_CONTROL) < 0; }

std::vector<Rect> TForm1::OwnWindowsOnScreen() {
    std::vector<Rect> own;
    for (TForm* form : std::initializer_list<TForm*>{this, Form4, Form5, Form6})
        if (form && form->Visible())
            own.push_back(Rect::Sized(form->Left(), form->Top(), form->Width(), form->Height()));
    // The frame is a ring of two pixels: the pixels inside it are the screen's. The ring of the
    // placement before counts too, for a display server that has not moved the window yet.
    if (Form3 && Form3->Visible()) {
        for (const Rect& f : {Rect::Sized(Form3->Left(), Form3->Top(), Form3->Width(), Form3->Height()), ringBefore_}) {
            own.push_back(Rect{f.left, f.top, f.right, f.top + 2});
            own.push_back(Rect{f.left, f.bottom - 2, f.right, f.bottom});
            own.push_back(Rect{f.left, f.top, f.left + 2, f.bottom});
            own.push_back(Rect{f.right - 2, f.top, f.right, f.bottom});
        }
    }
    return own;
}

Point TForm1::FarCorner(unsigned& onEdges, bool snap) {
    onEdges = TMagnifier::kNoSide;
    if (!snap) {
        edges_.Let();
        return CursorPos;
    }
    const model::EdgeSnap::Result r = edges_.FarCorner(CursorPos, {AnchorX, AnchorY}, OwnWindowsOnScreen());
    // The capture's side the corner makes: its right or bottom when the corner lies beyond the
    // anchor, its left or top otherwise.
    if (r.x.snapped) onEdges |= r.x.value > AnchorX ? TMagnifier::kRight : TMagnifier::kLeft;
    if (r.y.snapped) onEdges |= r.y.value > AnchorY ? TMagnifier::kBottom : TMagnifier::kTop;
    return {r.x.value, r.y.value};
}

void TForm1::MoveTileTo(Point wanted) {
    const Point at = TilePlacement::Keep(wanted, {Width(), Height()}, Monitors::WorkAreas());
    SetBounds(at.x, at.y, Width(), Height());
}

void TForm1::FondoMouseUp(TObject*, TMouseButton, TShiftState, int, int) { Dragging = false; }

void TForm1::PantallaMouseMove(TObject*, TShiftState, int, int) { Pantalla->SetTransparent(false); }

void TForm1::CerrarMouseMove(TObject*, TShiftState, int, int) { Pantalla->SetTransparent(true); }

// ---- cursor sampler ----

bool TForm1::SampleCursor() {
    POINT p;
    if (!ReadCursor(&p)) return false;
    CursorPos = Point{p.x, p.y};
    return true;
}

void TForm1::Timer1Timer(TObject*) {
    if (!SampleCursor()) {
        // CursorPos keeps the last good sample; one box at a time, however many ticks fail
        // while it is up.
        if (!cursorFailureShown_) {
            cursorFailureShown_ = true;
            ShowMessage(kCursorFailed);
            cursorFailureShown_ = false;
        }
        return;
    }
    const model::CursorReadout readout = model::ReadoutFor(CursorPos, Rect::Sized(Left(), Top(), Width(), Height()),
                                                           Size{ClientWidth(), ClientHeight()});
    Edit1->SetFontColor(readout.color);
    Edit1->SetText(readout.text);
    // A move event arrives ahead of the sample it would need, so the frame would stay one move
    // behind a resting mouse: the tick places it from the new sample, within one tick. While the
    // mouse rests the magnifier copies its pixels again: the screen may have changed under it, and
    // the display server may have moved the frame only after the placement's copy.
    // Ctrl going down or up takes the tile, or the far corner, onto the edges or off them at once:
    // the tile only while the left button holds it (a move left Dragging by another button's press
    // goes on only with the mouse's moves over it, as before).
    if (Dragging && GetCapture() == Handle() && SnapWanted() != ctrlAtPlacement_) MoveTileWithHand(CursorPos);
    if (!cornerDrag_.Active()) return;
    if ((cornerDrag_.Held() && CursorPos != framePlacedFrom_) || SnapWanted() != ctrlAtPlacement_)
        PlaceFrame();
    else
        DragAids::Refresh();
}

// ---- region selection ----

void TForm1::PressCorner(TMouseButton button, int anchorX, int anchorY) {
    // The keyboard comes to the selector, so that Esc can abandon the drag. Activating the window
    // runs FormActivate, which ends any drag, so it comes before this one starts.
    TakeKeyboard();
    ClickSound::Play();
    SampleCursor();  // what the frame's first placement compares with is where the mouse is now
    AnchorX = anchorX;
    AnchorY = anchorY;
    cornerDrag_.Press(button == TMouseButton::mbLeft);
    SetCornerDragActive();
    framePlacedFrom_ = farCorner_ = CursorPos;
    ctrlAtPlacement_ = SnapWanted();
    edges_.Forget();
    // The region's size is known only at the release; the picture it replaces is held now.
    snapshot_.Expect(CaptureRequest{Rect{}, kSnapshotFile, true});
}

void TForm1::iz_arMouseDown(TObject*, TMouseButton b, TShiftState, int, int) { PressCorner(b, Left(), Top()); }
void TForm1::de_arMouseDown(TObject*, TMouseButton b, TShiftState, int, int) { PressCorner(b, Left() + kTile, Top()); }
void TForm1::iz_abMouseDown(TObject*, TMouseButton b, TShiftState, int, int) { PressCorner(b, Left(), Top() + kTile); }
void TForm1::de_abMouseDown(TObject*, TMouseButton b, TShiftState, int, int) {
    PressCorner(b, Left() + kTile, Top() + kTile);
}

void TForm1::FormKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        if (!cornerDrag_.Active()) return;
        Form3->Close();
        DragAids::Hide();
        LetPointerGo();
        cornerDrag_.Abandon();
        SetCornerDragActive();
        snapshot_.Forget();
        return;
    }
    ArrowKeys::Step step;
    if (!ArrowKeys::Add(Key, Shift.shift, step)) return;
    // The arrow keys already waiting behind this one make one step with it, so that however fast
    // they come the program keeps up, and a release that follows them is handled next. During a
    // drag the pointer moves that the program's own steps cause are taken out with them.
    ArrowKeys::TakeQueued(Handle(), cornerDrag_.Active(), step);
    if (!cornerDrag_.Active()) {
        // No drag held: the tile itself moves, and with it the anchor of the next drag; it stays
        // wholly on the screens.
        MoveTileTo({Left() + step.dx, Top() + step.dy});
        return;
    }
    // The far corner of the drag moves, and the pointer with it, as far as the screens go: the
    // release captures from there.
    // From an edge the corner was put on, the keys move it from there; it stays where they put
    // it, Ctrl held or not, until the hand moves it.
    SampleCursor();
    const Point from = farCorner_ != framePlacedFrom_ ? farCorner_ : CursorPos;
    CursorPos =
        DragGeometry::KeepOnScreen({from.x + step.dx, from.y + step.dy}, Monitors::Bounds(), Monitors::PointerReach());
    HoldPointerAfterWarp();
    SetCursorPos(CursorPos.x, CursorPos.y);
    // A release next in the queue hides the frame at once: it is not placed for it first.
    if (step.releaseNext) {
        framePlacedFrom_ = farCorner_ = CursorPos;
        ctrlAtPlacement_ = SnapWanted();
        edges_.Let();
    } else {
        PlaceFrame(true);
    }
}

void TForm1::HoldPointerAfterWarp() {
    // Under Wine a pointer moved by the program is let go by the display server, so the release
    // of a held button would go to whatever lies under it, often no window of the program, and
    // the drag would never end. A confinement holds the pointer for the program again: to the
    // whole virtual screen but its last column, which no drag down or right can reach anyway
    // (the far edge is not captured). It ends with the drag.
    // Once a drag: the confinement lasts through every later warp.
    const Rect reach = Monitors::PointerReach();
    pointerClip_.Hold(RECT{reach.left, reach.top, reach.right, reach.bottom});
}

void TForm1::LetPointerGo() { pointerClip_.Release(); }

void TForm1::de_abMouseMove(TObject*, TShiftState, int, int) {
    if (!cornerDrag_.Active()) return;
    // The move comes before the tick that would sample where it went: the frame is placed from
    // a sample taken now, never from one older than the move (a failed read keeps the last).
    SampleCursor();
    // A move that brings nothing new (the one a program's own warp of the pointer causes) leaves
    // the frame where it is.
    if (Form3->Visible() && CursorPos == framePlacedFrom_) return;
    PlaceFrame();
}

void TForm1::PlaceFrame(bool fromKeys) {
    const Point anchor{AnchorX, AnchorY};
    unsigned onEdges = TMagnifier::kNoSide;
    if (fromKeys) edges_.Let();
    ctrlAtPlacement_ = SnapWanted();
    farCorner_ = fromKeys ? CursorPos : FarCorner(onEdges, ctrlAtPlacement_);
    const DragGeometry::Result geometry = DragGeometry::Of(anchor, farCorner_);
    const Rect& frame = geometry.frame;
    if (Form3->Visible()) ringBefore_ = Rect::Sized(Form3->Left(), Form3->Top(), Form3->Width(), Form3->Height());
    Form3->SetTop(frame.top);
    Form3->SetHeight(int(frame.Height()));
    Form3->SetLeft(frame.left);
    Form3->SetWidth(int(frame.Width()));
    Form3->Show();
    // The size read-out and the magnifier follow every placement of the frame.
    DragAids::Follow(anchor, farCorner_, geometry.capture, onEdges);
    framePlacedFrom_ = CursorPos;
}

void TForm1::iz_arMouseUp(TObject*, TMouseButton, TShiftState Shift, int, int) {
    // The rectangle the frame shows, or, for a sample or a Ctrl the frame has not followed yet,
    // the one it would show: found while the frame is still there to be left out. Ctrl is read
    // from the release itself, as GetKeyState would give it here without a round trip to Wine's
    // server.
    unsigned onEdges = TMagnifier::kNoSide;
    const bool snap = Shift.ctrl;
    const Point corner =
        CursorPos == framePlacedFrom_ && snap == ctrlAtPlacement_ ? farCorner_ : FarCorner(onEdges, snap);
    edges_.Forget();
    Form3->Close();
    DragAids::Hide();
    LetPointerGo();
    const bool captures = cornerDrag_.Release();
    SetCornerDragActive();
    if (!captures) {  // the release that ends a drag abandoned with Esc
        snapshot_.Forget();
        return;
    }
    const CaptureRequest region{DragGeometry::Of({AnchorX, AnchorY}, corner).capture, kSnapshotFile, true};
    // Released on the anchor's row or column: there is nothing to capture, and no editor opens
    // on whatever an earlier capture left.
    if (region.area.Empty()) {
        SetCaptureRequest(region);
        snapshot_.Forget();
        return;
    }
    Capture(region, ScreenPatch());  // the selector stays on the screen, beside the region
    OpenAndTellAboutClipboard();
}

// ---- closing sequence ----

void TForm1::CerrarClick(TObject*) {
    SetFormStyle(TFormStyle::fsNormal);
    const ScreenPatch shown = ShownOnScreen();
    Hide();
    cornerDrag_.Interrupt();
    SetCornerDragActive();
    // The snapshot goes through the file only where the exit removes it again; whatever else
    // stands at the name (a link, a folder, a pipe) stays as the exit leaves it, and the
    // snapshot is kept in memory instead. The clipboard keeps the user's last capture.
    const bool throughFile = ReplacedFile::HoldsOwnFileOrNothing(kSnapshotFile);
    const CaptureRequest logoArea{Rect::Sized(Form4->Left(), Form4->Top(), Form4->Width(), Form4->Height()),
                                  throughFile ? kSnapshotFile : "", false};
    try {
        Capture(logoArea, shown);
        Form4->Show();
        try {
            if (throughFile)
                Form4->Fondo->Picture()->LoadFromFile(kSnapshotFile);
            else
                Form4->Fondo->Picture()->LoadFromBytes(snapshot_.Kept());
        } catch (const EInvalidGraphic&) {
            throw ReadBackError(kNotABitmap);
        } catch (const EFOpenError& e) {
            throw ReadBackError(ReadFailureCause(e.Code()));
        }
        // On the screen, painted, before the sound and through the hold, whatever waits for it.
        Form4->PaintNow();
        ClickSound::Play();
        Form4->HoldPainted(kLogoHoldMs);
    } catch (const std::exception& e) {
        // The error is shown, and the program still ends: the selector is already gone.
        Application->ShowException(e);
    }
    Close();
}
