#include "vcl/TForm.h"

#include <algorithm>
#include <memory>

#include "vcl/GdiCounter.h"
#include "vcl/LayoutReader.h"
#include "vcl/LayoutSchema.h"
#include "vcl/LayoutValues.h"
#include "vcl/TApplication.h"
#include "vcl/TBevel.h"
#include "vcl/TEdit.h"
#include "vcl/TImage.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TTimer.h"
#include "vcl/TWinControl.h"
#include "vcl/Win32Text.h"

namespace vcl {

namespace lv = layout_values;

namespace {

const TWindowClass kFormClass{L"RecorteForm", MAKEINTRESOURCEW(32512) /* IDC_ARROW */, L"MAINICON"};

// Creates a control of a layout's class, owned by and placed on the form; nullptr for a class
// that is no control (the timer), which the caller creates itself.
TControl* CreateControl(const std::string& className, TForm* form) {
    if (className == "TImage") return new TImage(form);
    if (className == "TSpeedButton") return new TSpeedButton(form);
    if (className == "TEdit") return new TEdit(form);
    if (className == "TBevel") return new TBevel(form);
    return nullptr;
}

}  // namespace

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() {
    DestroyHandle();
}

HWND TForm::Handle() {
    if (!WindowHandle()) CreateHandle();
    ApplyDeferredNow();
    return WindowHandle();
}

void TForm::CreateHandle() {
    const bool isMain = Application->MainForm() == this;
    DWORD exStyle = isMain ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    if (formStyle_ == TFormStyle::fsStayOnTop) exStyle |= WS_EX_TOPMOST;
    HWND owner = isMain ? nullptr : Application->Handle();
    // A form that never activates (a decoration) carries a system menu style, invisible on a
    // borderless window, so that Wine hands it to a window manager like the others and the
    // manager keeps it below always-on-top windows.
    const DWORD style = WS_POPUP | WS_CLIPCHILDREN | (ActivateOnShow ? 0 : WS_SYSMENU);
    CreateWindowHandle(kFormClass, exStyle, win32_text::Widen(caption_).c_str(), style, left_, top_, width_, height_, owner,
                       Name());
    if (!font_) {
        font_.Reset(CreateFontA(fontHeight_, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, fontName_.c_str()));
    }
    for (TControl* c : controls_)
        if (auto* child = dynamic_cast<TWinControl*>(c)) child->CreateHandle(WindowHandle(), font_.Get());
}

void TForm::DestroyHandle() {
    // What waited for this window goes with it (and nothing is applied while it goes).
    boundsPending_ = repaintPending_ = recreatePending_ = false;
    pendingShape_.Reset();
    for (TControl* c : controls_)
        if (auto* child = dynamic_cast<TWinControl*>(c)) child->DestroyHandle();
    DestroyWindowHandle();
    font_.Reset();
    mouse_.Reset();
}

void TForm::RecreateHandle() {
    DestroyHandle();
    CreateHandle();
    if (visible_) ShowWindow(WindowHandle(), ActivateOnShow ? SW_SHOW : SW_SHOWNOACTIVATE);
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == formStyle_) return;
    formStyle_ = style;
    if (!WindowHandle()) return;
    // The new window is built once the handler is done, or, when the form is hidden first,
    // only when it is needed again. The old window's shape goes with it.
    recreatePending_ = true;
    pendingShape_.Reset();
    Defer();
}

void TForm::ApplyDeferred() {
    if (!WindowHandle()) return;
    GdiRegion shape(std::move(pendingShape_));
    if (recreatePending_) {
        recreatePending_ = false;
        boundsPending_ = false;  // the new window is made with the bounds as they are
        RecreateHandle();
    }
    HWND h = WindowHandle();
    // In the order a single write would take: the shape for the new size, then the move.
    if (shape) shape.HandToWindow(h, true);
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
    if (!shownOnce_) {
        shownOnce_ = true;
        if (position_ == TPosition::poDesktopCenter) {
            const int l = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width_) / 2);
            const int t = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height_) / 2);
            SetBounds(l, t, width_, height_);
        }
    }
    HWND h = Handle();
    const bool wasVisible = visible_ && IsWindowVisible(h);
    visible_ = true;
    if (ActivateOnShow) {
        ShowWindow(h, SW_SHOW);  // a window that appears comes in front by itself
        if (wasVisible) SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else if (!wasVisible) {
        // A decoration such as the rubber band, shown again on every mouse move: only its
        // first showing costs anything. It goes right below the main window, so that the
        // always-on-top main window stays in front of it on every display server.
        TForm* main = Application->MainForm();
        const bool mainShown = main && main != this && main->visible_ && main->WindowHandle();
        SetWindowPos(h, mainShown ? main->WindowHandle() : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (mainShown && main->formStyle_ == TFormStyle::fsStayOnTop) {
            // Wine restacks only a window that moves to the very top: lift the main window
            // again, out of the topmost band and back, so that the display shows it in front.
            const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
            SetWindowPos(main->WindowHandle(), HWND_NOTOPMOST, 0, 0, 0, 0, flags);
            SetWindowPos(main->WindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, flags);
        }
    }
    UpdateWindow(h);  // painted at once: a splash may be hidden again before the loop runs
}

void TForm::Hide() {
    visible_ = false;
    if (recreatePending_) {
        // Hidden before its new window was built: nothing of it stays on screen, and the
        // window is built when it is needed again.
        DestroyHandle();
        return;
    }
    ApplyDeferredNow();
    if (WindowHandle()) ShowWindow(WindowHandle(), SW_HIDE);
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    if (!canClose) return;
    Hide();
    if (Application->MainForm() == this) Application->Terminate();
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

void TForm::LoadLayout(const std::string& className) {
    HRSRC res = FindResourceA(nullptr, className.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
    const char* text = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    if (!text) throw ELayoutError("The layout of " + className + " is missing from the program");
    LoadLayoutText(std::string_view(text, SizeofResource(nullptr, res)), className, className + ".form");
}

void TForm::LoadLayoutText(std::string_view text, const std::string& className, const std::string& source) {
    LayoutNode root;
    try {
        root = LayoutReader::Parse(text, source);
        LayoutSchema::Check(root, source);
    } catch (const LayoutError& e) {
        throw ELayoutError(e.what());
    }
    if (root.className != className)
        throw ELayoutError(source + ":" + std::to_string(root.line) + ": the layout is of " + root.className +
                           ", not of " + className);
    SetName(root.name);
    for (const LayoutProperty& p : root.properties) ApplyLayoutProperty(this, "TForm", p, source);
    for (const LayoutNode& child : root.children) {
        TComponent* component = nullptr;
        if (TControl* control = CreateControl(child.className, this)) {
            control->SetParent(this);
            controls_.push_back(control);
            component = control;
        } else if (child.className == "TTimer") {
            component = new TTimer(this);
        } else {
            throw ELayoutError(source + ":" + std::to_string(child.line) + ": unknown class " + child.className);
        }
        component->SetName(child.name);
        for (const LayoutProperty& p : child.properties) ApplyLayoutProperty(component, child.className, p, source);
    }
    AlignControls();
}

void TForm::ApplyLayoutProperty(TComponent* target, const std::string& className, const LayoutProperty& p,
                                const std::string& source) {
    const std::string where = source + ":" + std::to_string(p.line) + ": ";
    const PropertyInfo* info = LayoutSchema::Find(className, p.name);
    if (info && info->type == PropertyType::Event) {
        const TEventHandler handler = ResolveHandler(p.value.text);
        if (std::holds_alternative<std::monostate>(handler))
            throw ELayoutError(where + "unknown handler '" + p.value.text + "' for " + p.name + " of " + Name());
        if (!target->ApplyEvent(p.name, handler))
            throw ELayoutError(where + "handler '" + p.value.text + "' does not fit " + p.name);
        return;
    }
    bool applied = false;
    try {
        applied = target->ApplyProperty(p);
    } catch (const Exception& e) {
        throw ELayoutError(where + e.Message());
    }
    if (!applied) throw ELayoutError(where + "property " + p.name + " of " + className + " is not supported");
}

TEventHandler TForm::ResolveHandler(const std::string&) { return {}; }

bool TForm::ApplyProperty(const LayoutProperty& p) {
    const std::string& n = p.name;
    if (n == "Left") left_ = lv::Int(p);
    else if (n == "Top") top_ = lv::Int(p);
    else if (n == "Width" || n == "ClientWidth") width_ = lv::Int(p);
    else if (n == "Height" || n == "ClientHeight") height_ = lv::Int(p);
    else if (n == "Caption") caption_ = lv::Text(p);
    else if (n == "BorderStyle") {}  // bsNone, the only border the schema allows
    else if (n == "Color") color_ = lv::Color(lv::Text(p));
    else if (n == "Font.Name") fontName_ = lv::Text(p);
    else if (n == "Font.Height") fontHeight_ = lv::Int(p);
    else if (n == "FormStyle") formStyle_ = lv::Text(p) == "fsStayOnTop" ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal;
    else if (n == "Position") position_ = lv::Text(p) == "poDesktopCenter" ? TPosition::poDesktopCenter : TPosition::poDesigned;
    else if (n == "Visible") visibleAtCreation_ = lv::Bool(p);
    else if (n == "HorzScrollBar.Visible" || n == "VertScrollBar.Visible") {
        if (lv::Bool(p)) return false;  // forms here never scroll
    } else return false;
    return true;
}

bool TForm::ApplyEvent(const std::string& event, const TEventHandler& h) {
    if (event == "OnActivate" && std::holds_alternative<TNotifyEvent>(h)) OnActivate = std::get<TNotifyEvent>(h);
    else if (event == "OnCloseQuery" && std::holds_alternative<TCloseQueryEvent>(h)) OnCloseQuery = std::get<TCloseQueryEvent>(h);
    else if (event == "OnCanResize" && std::holds_alternative<TCanResizeEvent>(h)) OnCanResize = std::get<TCanResizeEvent>(h);
    else return false;
    return true;
}

// ---- messages ----

LRESULT TForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            painter_.Paint(WindowHandle(), color_, controls_);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // every pixel is painted by the painter
        case WM_WINDOWPOSCHANGED:
            FollowWindowPos(*reinterpret_cast<const WINDOWPOS*>(lParam));
            break;  // the system's handling sends WM_MOVE and WM_SIZE
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && OnActivate) OnActivate(this);
            return 0;
        case WM_MOUSEMOVE:
            mouse_.Move(wParam, lParam);
            return 0;
        case WM_MOUSELEAVE:
            mouse_.Leave();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            mouse_.Button(msg, wParam, lParam);
            return 0;
        case WM_CAPTURECHANGED:
            mouse_.CaptureChanged(reinterpret_cast<HWND>(lParam));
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
        case WM_CLOSE:
            Close();
            return 0;
        case WM_ENDSESSION:
            // Windows is ending: the main form's clean-up runs as on any close.
            if (wParam && Application->MainForm() == this && OnCloseQuery) {
                bool canClose = true;
                OnCloseQuery(this, canClose);
            }
            return 0;
        default:
            break;
    }
    return DefaultHandling(msg, wParam, lParam);
}

}  // namespace vcl
