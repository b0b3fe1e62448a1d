#include "vcl/win32/TForm.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "vcl/gdi/GdiCounter.h"
#include "vcl/win32/Graphics.h"
#include "vcl/core/LayoutSchema.h"
#include "vcl/win32/TControl.h"
#include "vcl/win32/TWinControl.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

namespace {

const TWindowClass kFormClass{L"Form", MAKEINTRESOURCEW(32512) /* IDC_ARROW */};
const wchar_t kProgramIcon[] = L"MAINICON";

}  // namespace

TForm::TForm(TComponent* owner) : TComponent(owner), host_(dynamic_cast<TFormHost*>(owner)) {}

TForm::~TForm() {
    if (host_) host_->Forget(this);
    DestroyHandle();
}

HWND TForm::Handle() {
    if (!WindowHandle()) CreateHandle();
    ApplyDeferredNow();
    return WindowHandle();
}

void TForm::CreateHandle() {
    const bool isMain = IsMainForm();
    DWORD exStyle = isMain ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    if (formStyle_ == TFormStyle::fsStayOnTop) exStyle |= WS_EX_TOPMOST;
    // A decoration never takes the keyboard: a window manager that focuses each new window is
    // sent back to the active one.
    if (!ActivateOnShow) exStyle |= WS_EX_NOACTIVATE;
    // A form that never activates (a decoration) is a plain popup, which Wine keeps out of a
    // window manager's hands: the display server moves, reshapes and hides it the moment the
    // program asks, where a manager would do it only when it gets to it (and would answer a move
    // with geometries of earlier ones). The main window stays in front of it by its shape.
    const DWORD style = WS_POPUP | WS_CLIPCHILDREN;
    // Owned by no other window: the tool window's style keeps a decoration out of the taskbar,
    // and a hidden owner would cost the start-up a window on the display before the splash.
    CreateWindowHandle(kFormClass, exStyle, win32_text::Widen(caption_).c_str(), style, left_, top_, width_, height_,
                       nullptr, Name());
    // A window made to be shown gets its controls' windows once it is on screen (Show).
    if (!showing_) CreateChildWindows();
}

void TForm::CreateChildWindows() {
    if (childWindowsMade_ || !WindowHandle()) return;
    childWindowsMade_ = true;
    if (!font_) font_.Reset(graphics::MakeFont(fontName_, fontHeight_));
    for (TControl* c : controls_)
        if (auto* child = dynamic_cast<TWinControl*>(c)) child->CreateHandle(WindowHandle(), font_.Get());
}

void TForm::DestroyHandle() {
    // What waited for this window goes with it (and nothing is applied while it goes).
    boundsPending_ = repaintPending_ = zOrderPending_ = unmapPending_ = keptActivation_ = false;
    pendingShape_.Reset();
    ownShape_.Reset();
    for (TControl* c : controls_)
        if (auto* child = dynamic_cast<TWinControl*>(c)) child->DestroyHandle();
    DestroyWindowHandle();
    childWindowsMade_ = false;
    font_.Reset();
    mouse_.Reset();
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == formStyle_) return;
    formStyle_ = style;
    if (!WindowHandle()) return;
    // The window changes band (always on top or not) once the handler is done: a style made
    // normal and back within one handler leaves the window as it is.
    zOrderPending_ = true;
    Defer();
}

void TForm::ApplyDeferred() {
    if (!WindowHandle()) return;
    HWND h = WindowHandle();
    // A hidden window changes band, and asks for leave tracking, once it is shown again: neither
    // matters off the screen, and a window hidden for a copy of the screen is usually shown
    // again in the same handler, in the band it left.
    const bool shown = visible_ && IsWindowVisible(h);
    if (shown) mouse_.ApplyDeferred();
    if (unmapPending_) Unmap();
    if (zOrderPending_ && shown) {
        zOrderPending_ = false;
        const bool onTop = formStyle_ == TFormStyle::fsStayOnTop;
        if (((GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) != onTop)
            SetWindowPos(h, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    GdiRegion shape(std::move(pendingShape_));
    if (shape && !ActivateOnShow) {
        ownShape_ = CopyOf(shape.Get());
        CutOutMainWindow(shape.Get());
    }
    // In the order a single write would take: the shape for the new size, then the move. When
    // the whole window is painted right after, the shape need not redraw it first.
    if (shape) shape.HandToWindow(h, !repaintPending_);
    if (boundsPending_) {
        boundsPending_ = false;
        SetWindowPos(h, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (repaintPending_) {
        repaintPending_ = false;
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
    }
}

void TForm::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    if (OnCanResize) {
        bool resize = true;
        OnCanResize(this, width, height, resize);
        if (!resize) return;
    }
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    AlignControls();
    if (WindowHandle()) {
        boundsPending_ = true;
        Defer();
    }
}

void TForm::SetShape(GdiRegion region) {
    if (!WindowHandle()) CreateHandle();
    pendingShape_ = std::move(region);
    Defer();
}

void TForm::RestoreShape(GdiRegion shape) {
    HWND h = Handle();
    const GdiRegion current(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(h, current.Get()) != ERROR && EqualRgn(current.Get(), shape.Get())) return;
    shape.HandToWindow(h, true);
}

GdiRegion TForm::CopyOf(HRGN region) {
    GdiRegion copy(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(copy.Get(), region, nullptr, RGN_COPY);
    return copy;
}

TForm* TForm::OtherMainForm() const {
    TForm* main = host_ ? host_->MainForm() : nullptr;
    return main == this ? nullptr : main;
}

void TForm::CutOutMainWindow(HRGN shape) const {
    const TForm* main = OtherMainForm();
    if (!main || !main->visible_ || !main->WindowHandle()) return;
    const int dx = main->left_ - left_, dy = main->top_ - top_;
    if (dx >= width_ || dy >= height_ || dx + main->width_ <= 0 || dy + main->height_ <= 0) return;  // apart
    GdiRegion front(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(main->WindowHandle(), front.Get()) == ERROR)
        front.Reset(CreateRectRgn(0, 0, main->width_, main->height_));
    OffsetRgn(front.Get(), dx, dy);
    CombineRgn(shape, shape, front.Get(), RGN_DIFF);
}

void TForm::FollowWindowPos(const WINDOWPOS& pos) {
    if (boundsPending_) return;  // the program's own bounds are on their way to the window
    if (!(pos.flags & SWP_NOMOVE)) {
        left_ = pos.x;
        top_ = pos.y;
    }
    if (!(pos.flags & SWP_NOSIZE) && (pos.cx != width_ || pos.cy != height_)) {
        width_ = pos.cx;
        height_ = pos.cy;
        AlignControls();
    }
}

void TForm::AlignControls() {
    for (TControl* c : controls_)
        if (c->Align() == TAlign::alClient) c->SetBounds(0, 0, width_, height_);
}

void TForm::Show() {
    const bool first = !shownOnce_;
    if (first) {
        shownOnce_ = true;
        if (position_ == TPosition::poDesktopCenter) {
            const int l = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width_) / 2);
            const int t = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height_) / 2);
            SetBounds(l, t, width_, height_);
        }
    }
    if (unmapPending_) {
        // Hidden and not yet unmapped: it is still on the screen, and keeps its place in the
        // stacking and the activation it had.
        unmapPending_ = false;
        visible_ = true;
        return;
    }
    showing_ = true;
    HWND h;
    try {
        if (first) FirstShowing();
        h = Handle();
    } catch (...) {
        showing_ = false;
        throw;
    }
    showing_ = false;
    const bool wasVisible = visible_ && IsWindowVisible(h);
    visible_ = true;
    if (ActivateOnShow) {
        // Hidden while it was active, the window kept the activation (see Hide); under Wine the
        // display server's keyboard focus left with the window all the same. The activation
        // goes to the desktop first, so that showing the window activates it again and gives
        // it the keyboard, as after any hide.
        if (std::exchange(keptActivation_, false) && !wasVisible && GetForegroundWindow() == h)
            SetForegroundWindow(GetDesktopWindow());
        ShowWindow(h, SW_SHOW);  // a window that appears comes in front by itself
        if (wasVisible) SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else if (!wasVisible) {
        // A decoration such as the rubber band, shown again on every mouse move: only its
        // first showing costs anything. It goes right below the main window, so that the
        // always-on-top main window stays in front of it on every display server; its shape
        // leaves out wherever the main window is now.
        if (ownShape_) {
            GdiRegion shape = CopyOf(ownShape_.Get());
            CutOutMainWindow(shape.Get());
            shape.HandToWindow(h, true);
        }
        TForm* main = OtherMainForm();
        const bool mainShown = main && main->visible_ && main->WindowHandle();
        // A decoration of the normal band goes to the top of that band, right below every
        // always-on-top window: placed after an always-on-top main window it would join that
        // band whenever another always-on-top window (a hidden one too) follows the main one.
        HWND after = HWND_TOP;
        if (mainShown)
            after = formStyle_ != TFormStyle::fsStayOnTop && main->formStyle_ == TFormStyle::fsStayOnTop
                        ? HWND_NOTOPMOST
                        : main->WindowHandle();
        SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (mainShown && main->formStyle_ == TFormStyle::fsStayOnTop) {
            // Wine restacks only a window that moves to the very top: lift the main window
            // again, out of the topmost band and back, so that the display shows it in front.
            const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
            SetWindowPos(main->WindowHandle(), HWND_NOTOPMOST, 0, 0, 0, 0, flags);
            SetWindowPos(main->WindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, flags);
        }
    }
    // The program's icon, which only the taskbar and the window list show, comes once the loop
    // runs: loading it holds up nothing on the screen then.
    if (first && IsMainForm()) host_->OnLoop(this, [this] { ShowProgramIcon(); });
    if (zOrderPending_ || mouse_.LeaveWanted()) Defer();  // what waited while it was hidden
    UpdateWindow(h);  // painted at once: a splash may be hidden again before the loop runs
    // The controls' own windows, and the font they show, once the form is on screen: a window
    // made to be shown waits only for what it draws.
    CreateChildWindows();
}

void TForm::ShowProgramIcon() {
    HWND h = WindowHandle();
    if (!h) return;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    struct Size {
        WPARAM which;
        int width, height;  // system metrics
    };
    for (const Size& s : {Size{ICON_BIG, SM_CXICON, SM_CYICON}, Size{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
        // Shared: the system keeps the one copy for the life of the process.
        HANDLE icon = LoadImageW(instance, kProgramIcon, IMAGE_ICON, GetSystemMetrics(s.width),
                                 GetSystemMetrics(s.height), LR_SHARED);
        if (icon) SendMessageW(h, WM_SETICON, s.which, reinterpret_cast<LPARAM>(icon));
    }
}

void TForm::TakeKeyboard() {
    HWND h = Handle();
    if (GetForegroundWindow() != h) SetForegroundWindow(h);
    if (GetFocus() != h) SetFocus(h);
}

void TForm::Hide() {
    const bool wasVisible = visible_;
    visible_ = false;
    HWND h = WindowHandle();
    if (unmapPending_) return;  // already on its way off the screen
    // A window that activates may be in a window manager's hands, which reshapes the frame it
    // puts around the window only when it gets to it (the selector's place then stays on the
    // screen, in the manager's colour, past the pause before a copy): it is unmapped at once,
    // and Wine waits for the manager to let it go.
    if (!h || !wasVisible || !IsWindowVisible(h) || ActivateOnShow) {
        ApplyDeferredNow();
        h = WindowHandle();
        if (!h) return;
        if (wasVisible && IsWindowVisible(h)) {
            // Off the screen without activating another window, which costs Wine several
            // milliseconds before a copy of the screen; the activation moves on when the window
            // is shown again (Show), or stays with it if it is not.
            keptActivation_ = GetForegroundWindow() == h;
            SetWindowPos(h, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            ShowWindow(h, SW_HIDE);
        }
        return;
    }
    // A decoration, which no window manager handles, is unmapped once the handler is done,
    // unless it is shown again first; a copy of the screen that the handler makes meanwhile
    // takes it off the area copied first (TakeOffArea).
    unmapPending_ = true;
    Defer();
}

void TForm::TakeOffArea(const RECT& area) {
    HWND h = WindowHandle();
    if (!unmapPending_ || !h) return;
    // What the window shows, in screen pixels: at most its shape as given (the window's own
    // shape leaves out the main window too), or the whole window. Its own record of the shape
    // spares asking the platform, which costs Wine a round trip to its server.
    RECT bounds;
    if (!GetWindowRect(h, &bounds)) return;
    GdiRegion shown = ownShape_
                          ? CopyOf(ownShape_.Get())
                          : GdiRegion(CreateRectRgn(0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top));
    OffsetRgn(shown.Get(), bounds.left, bounds.top);
    if (RectInRegion(shown.Get(), &area)) Unmap();
}

void TForm::Unmap() {
    unmapPending_ = false;
    // A decoration is no window manager's and never active: the display server takes it off
    // the screen at once, and nothing else changes.
    SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    if (!canClose) return;
    Hide();
    if (IsMainForm()) host_->Terminate();
}

void TForm::Repaint() {
    if (!WindowHandle()) return;
    if (HasDeferred()) {
        repaintPending_ = true;  // painted once the window has what waits for it
        Defer();
        return;
    }
    InvalidateRect(WindowHandle(), nullptr, FALSE);
    UpdateWindow(WindowHandle());
}

void TForm::Update() {
    if (!WindowHandle()) return;
    if (HasDeferred()) {
        repaintPending_ = true;
        Defer();
        return;
    }
    UpdateWindow(WindowHandle());
}

void TForm::InvalidateArea(int left, int top, int width, int height) {
    if (!WindowHandle() || width <= 0 || height <= 0) return;
    RECT r{left, top, left + width, top + height};
    InvalidateRect(WindowHandle(), &r, FALSE);
}

void TForm::PaintNow() {
    HWND h = Handle();  // applies what waits for the window
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
}

void TForm::HoldPainted(DWORD ms) {
    const DWORD start = GetTickCount();
    PaintNow();
    HWND h = WindowHandle();
    for (;;) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= ms) break;
        // Waiting for painting lets the platform take the display server's requests to draw
        // again and put what was painted on the screen; input stays where it is.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(ms - spent, 20), QS_PAINT);
        MSG msg;
        while (PeekMessageW(&msg, h, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

TControl* TForm::ControlAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->ContainsPoint(x, y)) return *it;
    return nullptr;
}

void TForm::InsertControl(TControl* control) {
    control->SetParent(this);
    controls_.push_back(control);
    control->Invalidate();
}

// ---- layout ----

TEventHandler TForm::ResolveHandler(const std::string&) { return {}; }

void TForm::ApplyProperty(const PropertySetting& s) {
    if (!s.Is<FormProperty>()) return TComponent::ApplyProperty(s);
    switch (s.Id<FormProperty>()) {
        case FormProperty::Left: left_ = s.Int(); return;
        case FormProperty::Top: top_ = s.Int(); return;
        case FormProperty::Width: width_ = s.Int(); return;  // also ClientWidth: borderless
        case FormProperty::Height: height_ = s.Int(); return;
        case FormProperty::Caption: caption_ = s.Text(); return;
        case FormProperty::BorderStyle: borderStyle_ = s.Enum<TBorderStyle>(); return;
        case FormProperty::Color: color_ = s.Color(); return;
        case FormProperty::FontName: fontName_ = s.Text(); return;
        case FormProperty::FontHeight: fontHeight_ = s.Int(); return;
        case FormProperty::FontColor: fontColor_ = s.Color(); return;
        case FormProperty::FormStyle: formStyle_ = s.Enum<TFormStyle>(); return;
        case FormProperty::Position: position_ = s.Enum<TPosition>(); return;
        case FormProperty::Visible: visibleAtCreation_ = s.Bool(); return;
        case FormProperty::HorzScrollBarVisible:
        case FormProperty::VertScrollBarVisible: return;  // only False is allowed: forms never scroll
        case FormProperty::PixelsPerInch: pixelsPerInch_ = s.Int(); return;
    }
}

void TForm::ApplyEvent(PropertyId event, const TEventHandler& h) {
    if (!event.Is<FormEvent>()) return TComponent::ApplyEvent(event, h);
    switch (event.As<FormEvent>()) {
        case FormEvent::OnActivate: OnActivate = std::get<TNotifyEvent>(h); return;
        case FormEvent::OnCloseQuery: OnCloseQuery = std::get<TCloseQueryEvent>(h); return;
        case FormEvent::OnCanResize: OnCanResize = std::get<TCanResizeEvent>(h); return;
        case FormEvent::OnKeyDown: OnKeyDown = std::get<TKeyEvent>(h); return;
    }
}

// ---- messages ----

LRESULT TForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: painter_.Paint(WindowHandle(), color_, controls_); return 0;
        case WM_ERASEBKGND: return 1;  // every pixel is painted by the painter
        case WM_WINDOWPOSCHANGED:
            FollowWindowPos(*reinterpret_cast<const WINDOWPOS*>(lParam));
            break;  // the system's handling sends WM_MOVE and WM_SIZE
        case WM_ACTIVATE:
            // A decoration hidden in a handler that still has the activation (it never should)
            // is unmapped as soon as another window has it, not left until the handler is done.
            if (LOWORD(wParam) == WA_INACTIVE && unmapPending_) Unmap();
            if (LOWORD(wParam) != WA_INACTIVE && OnActivate) OnActivate(this);
            return 0;
        case WM_NCHITTEST:
            if (!TakesMouse) return HTTRANSPARENT;
            break;
        case WM_MOUSEACTIVATE:
            if (!TakesMouse) return MA_NOACTIVATE;
            break;
        case WM_MOUSEMOVE: mouse_.Move(wParam, lParam); return 0;
        case WM_KEYDOWN:
            if (OnKeyDown) {
                uint16_t key = static_cast<uint16_t>(wParam);
                TShiftState shift;
                shift.shift = GetKeyState(VK_SHIFT) < 0;
                shift.ctrl = GetKeyState(VK_CONTROL) < 0;
                OnKeyDown(this, key, shift);
                return 0;
            }
            break;
        case WM_MOUSELEAVE: mouse_.Leave(); return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: mouse_.Button(msg, wParam, lParam); return 0;
        case WM_CAPTURECHANGED:
            mouse_.CaptureChanged(reinterpret_cast<HWND>(lParam));
            Defer();  // the leave tracking it asks for again
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && mouse_.SetControlCursor()) return TRUE;
            break;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            // Asked by a child window about itself: its control answers.
            if (TWinControl* child = TWinControl::FromHandle(reinterpret_cast<HWND>(lParam));
                child && child->Parent() == this) {
                LRESULT result = 0;
                if (child->ParentMessage(msg, wParam, lParam, result)) return result;
            }
            break;
        case WM_CLOSE: Close(); return 0;
        case WM_ENDSESSION:
            // Windows is ending: the main form's clean-up runs as on any close.
            if (wParam && IsMainForm() && OnCloseQuery) {
                bool canClose = true;
                OnCloseQuery(this, canClose);
            }
            return 0;
        default: break;
    }
    return DefaultHandling(msg, wParam, lParam);
}

}  // namespace vcl
