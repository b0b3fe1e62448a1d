#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "vcl/win32/ControlPainter.h"
#include "vcl/win32/Exceptions.h"
#include "vcl/gdi/GdiObject.h"
#include "vcl/win32/MouseRouter.h"
#include "vcl/win32/TComponent.h"
#include "vcl/win32/TControlParent.h"
#include "vcl/win32/TFormHost.h"
#include "vcl/win32/TWindow.h"

namespace vcl {

class TControl;

// A top-level window and the controls on it. Its layout is data read from the program's
// resources; handlers are bound by name. The window itself is created when first needed and
// lives as long as the form; FormStyle only moves it in or out of the always-on-top band, and
// Hide unmaps a decoration when the handler is done unless it is shown again before (a copy of
// the screen meanwhile unmaps those over the area copied first). Its bounds follow the window wherever
// it is moved, by the program, the system or a window manager. Bounds, shape and repaints asked
// for while a message is handled reach the window together, as one move and one shape, before
// the next message (or as soon as the form is shown, hidden or its handle is asked for).
class TForm : public TComponent, public TWindow, public TControlFinder, public TControlParent {
public:
    // The form's host is its owner when that hosts forms (the application); a form without one is
    // never the main form and shows no hints.
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // The window; created on first use, with everything asked of it so far applied.
    HWND Handle();

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int ClientWidth() const { return width_; }  // borderless: the client area is the whole window
    int ClientHeight() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Asks OnCanResize first (also for a pure move), then moves and sizes the window.
    void SetBounds(int left, int top, int width, int height);
    // Makes `region` the window's shape; it reaches the window with the bounds written in the
    // same handler.
    void SetShape(GdiRegion region);

    TColor Color() const { return color_; }
    // The font the form's controls draw their text in, and its colour.
    const std::string& FontName() const override { return fontName_; }
    int FontHeight() const override { return fontHeight_; }
    TColor FontColor() const override { return fontColor_; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    // The resolution the layout was designed at; forms are not scaled by it.
    int PixelsPerInch() const { return pixelsPerInch_; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TPosition Position() const { return position_; }
    const std::string& Caption() const { return caption_; }
    bool Visible() const { return visible_; }
    // The layout's Visible: the application shows such a form as soon as it is created.
    bool VisibleAtCreation() const { return visibleAtCreation_; }

    // Shows the window, brings it to the front and paints it; the first showing places a
    // poDesktopCenter form in the middle of the primary screen.
    void Show();
    // Hides the window. A window that activates is unmapped at once. A decoration is unmapped
    // when the outermost handler is done (or its handle is asked for); shown again before that,
    // it keeps its place in the stacking and its activation.
    void Hide();
    // A decoration hidden in this handler and still on the screen over `area` (screen pixels)
    // is unmapped now, so that a copy of the area sees what lies under it; one clear of the area
    // stays until the handler is done.
    void TakeOffArea(const RECT& area);
    // Asks OnCloseQuery; the main form then ends the program, any other form is hidden.
    void Close();
    // Gives the window `shape` (window pixels) now, with a redraw, unless the window has that
    // shape already: setting a shape costs a round trip to the display server (about 2 ms under
    // Wine), asking for the one it has hardly anything.
    void RestoreShape(GdiRegion shape);
    // Paints the whole window now, or with the bounds and shape that wait for the window.
    void Repaint();
    // Paints whatever is marked for painting now, or with the bounds and shape that wait.
    void Update() override;
    void InvalidateArea(int left, int top, int width, int height) override;
    // Applies what waits for the window and paints the whole of it at once, even inside a
    // handler that is not done yet.
    void PaintNow();
    // Keeps the window on the screen, painted, for `ms` while the handler that calls it waits:
    // painted now (PaintNow), then only its own painting is answered until the time is up (the
    // display server may ask for it again). Other messages wait for the loop.
    void HoldPainted(DWORD ms);

    // Whether Show() activates the window; a form that only decorates the screen sets it false.
    bool ActivateOnShow = true;
    // Whether the window takes the mouse; one that only shows something beside the cursor sets
    // it false: hit tests pass through it and a press on it never activates it.
    bool TakesMouse = true;

    // The topmost visible control at a point of the client area, or nullptr.
    TControl* ControlAt(int x, int y) const override;
    const std::vector<TControl*>& Controls() const override { return controls_; }
    // Places a control made in code on the form, above the controls it has.
    void InsertControl(TControl* control);

    void ApplyProperty(const PropertySetting& setting) override;
    void ApplyEvent(PropertyId event, const TEventHandler& handler) override;

    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;
    TCanResizeEvent OnCanResize;
    TKeyEvent OnKeyDown;

    // Brings the window to the front as the active window with the keyboard focus, unless it
    // has them already (activating it runs OnActivate).
    void TakeKeyboard();

protected:
    // The form's handler of that name, empty when it has none; LayoutLoader binds the layout's
    // events through it.
    virtual TEventHandler ResolveHandler(const std::string& name);
    // Runs once, at the first Show, after the first placement and before the window is mapped:
    // a form that takes another size or shape as soon as it is on screen takes it here, so that
    // the window appears once, already in it.
    virtual void FirstShowing() {}

    // Looks up a control of the layout by name and class; ELayoutError when it is missing.
    template <class T>
    void BindControl(T*& field, const char* name) {
        field = dynamic_cast<T*>(FindComponent(name));
        if (!field) throw ELayoutError(Name() + ": the layout has no control " + name + " of the expected class");
    }

private:
    friend class LayoutLoader;  // adds the controls it creates and resolves their handlers

    // Runs for every message of the form's window.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void CreateHandle();
    void DestroyHandle();
    // Makes the windows of the controls that have one (the edit fields), with the form's font.
    void CreateChildWindows();
    // The main window's icon (big and small), from the program's MAINICON.
    void ShowProgramIcon();
    // Unmaps a decoration that Hide left on the screen until the handler is done.
    void Unmap();
    // Applies the bounds, shape, style and repaint asked for since the last time.
    void ApplyDeferred() override;
    bool HasDeferred() const {
        return boundsPending_ || repaintPending_ || zOrderPending_ || unmapPending_ || pendingShape_;
    }
    static GdiRegion CopyOf(HRGN region);
    // A decoration's shape leaves out the main window where the two overlap (in the decoration's
    // bounds): a display server may stack the decoration above it (a window manager keeps the
    // windows it manages below all others), and the main window must show, and take the mouse,
    // in front of it.
    void CutOutMainWindow(HRGN shape) const;
    // Runs when the window has moved or changed size, whoever did it: the bounds follow it.
    void FollowWindowPos(const WINDOWPOS& pos);
    void AlignControls();
    // The host's main form when that is another form, or nullptr.
    TForm* OtherMainForm() const;
    bool IsMainForm() const { return host_ && host_->MainForm() == this; }

    GdiFont font_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TColor color_ = clBtnFace;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TPosition position_ = TPosition::poDesigned;
    std::string caption_;
    std::string fontName_ = "MS Sans Serif";
    int fontHeight_ = -11;
    TColor fontColor_ = clWindowText;
    TBorderStyle borderStyle_ = TBorderStyle::bsNone;
    int pixelsPerInch_ = 96;
    bool visible_ = false;
    bool visibleAtCreation_ = false;
    bool shownOnce_ = false;
    bool childWindowsMade_ = false;  // the controls' own windows exist
    bool showing_ = false;           // Show is making the window
    std::vector<TControl*> controls_;
    bool boundsPending_ = false;   // the bounds have not reached the window yet
    bool repaintPending_ = false;  // a repaint waits for them
    bool zOrderPending_ = false;   // the style changed: the window goes in or out of the top band
    bool unmapPending_ = false;    // hidden, to be unmapped when the handler is done
    bool keptActivation_ = false;  // hidden while active: the activation moves on at its next showing
    GdiRegion pendingShape_;       // the shape that waits to reach the window
    GdiRegion ownShape_;           // a decoration's shape as given, before the main window is cut out
    TFormHost* const host_;
    MouseRouter mouse_{*this, *this, host_};
    ControlPainter painter_;
};

}  // namespace vcl
