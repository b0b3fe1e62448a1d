#include "vcl/TForm.h"

#include <windowsx.h>

#include <algorithm>
#include <memory>

#include "vcl/GdiCounter.h"
#include "vcl/Graphics.h"
#include "vcl/LayoutLoader.h"
#include "vcl/LayoutSchema.h"
#include "vcl/PixelBuffer.h"
#include "vcl/TApplication.h"
#include "vcl/TControl.h"
#include "vcl/TEdit.h"
#include "vcl/Win32Text.h"

namespace vcl {

namespace {

const wchar_t kClassName[] = L"RecorteForm";

void RegisterFormClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window in CreateHandle
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
    registered = true;
}

LPCWSTR CursorId(TCursor cursor) {
    switch (cursor) {
        case TCursor::crCross: return MAKEINTRESOURCEW(32515);      // IDC_CROSS
        case TCursor::crSizeAll: return MAKEINTRESOURCEW(32646);    // IDC_SIZEALL
        case TCursor::crHandPoint: return MAKEINTRESOURCEW(32649);  // IDC_HAND
        default: return MAKEINTRESOURCEW(32512);                     // IDC_ARROW
    }
}

TShiftState ShiftOf(WPARAM wParam) {
    TShiftState s;
    s.shift = (wParam & MK_SHIFT) != 0;
    s.ctrl = (wParam & MK_CONTROL) != 0;
    s.alt = GetKeyState(VK_MENU) < 0;
    s.left = (wParam & MK_LBUTTON) != 0;
    s.right = (wParam & MK_RBUTTON) != 0;
    s.middle = (wParam & MK_MBUTTON) != 0;
    return s;
}

}  // namespace

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() {
    DestroyHandle();
}

HWND TForm::Handle() {
    if (!handle_) CreateHandle();
    return handle_;
}

void TForm::CreateHandle() {
    RegisterFormClass();
    const bool isMain = Application->MainForm() == this;
    DWORD exStyle = isMain ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    if (formStyle_ == TFormStyle::fsStayOnTop) exStyle |= WS_EX_TOPMOST;
    HWND owner = isMain ? nullptr : Application->Handle();
    // A form that never activates (a decoration) carries a system menu style, invisible on a
    // borderless window, so that Wine hands it to a window manager like the others and the
    // manager keeps it below always-on-top windows.
    const DWORD style = WS_POPUP | WS_CLIPCHILDREN | (ActivateOnShow ? 0 : WS_SYSMENU);
    handle_ = CreateWindowExW(exStyle, kClassName, win32_text::Widen(caption_).c_str(), style,
                              left_, top_, width_, height_, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!handle_) throw Exception("Cannot create the window of " + Name() + ": " + win32_text::ErrorText(GetLastError()));
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm::WindowProc));
    if (!font_) {
        font_ = GdiCounter::Track(CreateFontA(fontHeight_, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                              DEFAULT_PITCH | FF_DONTCARE, fontName_.c_str()));
    }
    for (TControl* c : controls_)
        if (auto* edit = dynamic_cast<TEdit*>(c)) edit->CreateHandle(handle_, font_);
}

void TForm::DestroyHandle() {
    for (TControl* c : controls_)
        if (auto* edit = dynamic_cast<TEdit*>(c)) edit->DestroyHandle();
    if (handle_) {
        HWND old = handle_;
        handle_ = nullptr;
        SetWindowLongPtrW(old, GWLP_USERDATA, 0);
        DestroyWindow(old);
    }
    if (font_) {
        GdiCounter::Delete(font_);
        font_ = nullptr;
    }
    captured_ = nullptr;
    pressed_ = nullptr;
    trackingLeave_ = false;
}

void TForm::RecreateHandle() {
    DestroyHandle();
    CreateHandle();
    if (visible_) ShowWindow(handle_, ActivateOnShow ? SW_SHOW : SW_SHOWNOACTIVATE);
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == formStyle_) return;
    formStyle_ = style;
    if (handle_) RecreateHandle();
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
    if (handle_) SetWindowPos(handle_, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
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
        const bool mainShown = main && main != this && main->visible_ && main->handle_;
        SetWindowPos(h, mainShown ? main->handle_ : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (mainShown && main->formStyle_ == TFormStyle::fsStayOnTop) {
            // Wine restacks only a window that moves to the very top: lift the main window
            // again, out of the topmost band and back, so that the display shows it in front.
            const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
            SetWindowPos(main->handle_, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
            SetWindowPos(main->handle_, HWND_TOPMOST, 0, 0, 0, 0, flags);
        }
    }
    UpdateWindow(h);  // painted at once: a splash may be hidden again before the loop runs
}

void TForm::Hide() {
    visible_ = false;
    if (handle_) ShowWindow(handle_, SW_HIDE);
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    if (!canClose) return;
    Hide();
    if (Application->MainForm() == this) Application->Terminate();
}

void TForm::Repaint() {
    if (!handle_) return;
    InvalidateRect(handle_, nullptr, FALSE);
    UpdateWindow(handle_);
}

void TForm::Update() {
    if (handle_) UpdateWindow(handle_);
}

void TForm::InvalidateArea(int left, int top, int width, int height) {
    if (!handle_ || width <= 0 || height <= 0) return;
    RECT r{left, top, left + width, top + height};
    InvalidateRect(handle_, &r, FALSE);
}

TControl* TForm::ControlAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->ContainsPoint(x, y)) return *it;
    return nullptr;
}

TEdit* TForm::EditOf(HWND child) const {
    for (TControl* c : controls_)
        if (auto* edit = dynamic_cast<TEdit*>(c); edit && edit->Handle() == child) return edit;
    return nullptr;
}

// ---- layout ----

void TForm::LoadLayout(const std::string& className) { LayoutLoader::Load(*this, className); }

void TForm::LoadLayoutText(std::string_view text, const std::string& className, const std::string& source) {
    LayoutLoader::LoadText(*this, text, className, source);
}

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
    }
}

// ---- messages ----

// Runs for every message of a form's window; every handler runs inside the exception display.
LRESULT CALLBACK TForm::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    bool handled = false;
    TApplication::Guard([&] {
        result = form->HandleMessage(hwnd, msg, wParam, lParam);
        handled = true;
    });
    return handled ? result : 0;
}

LRESULT TForm::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // every pixel is painted by Paint
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && hwnd == handle_ && OnActivate) OnActivate(this);
            return 0;
        case WM_MOUSEMOVE:
            MouseMove(wParam, lParam);
            return 0;
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            Application->HintMouseMove(nullptr);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            MouseButton(msg, wParam, lParam);
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd) {
                captured_ = nullptr;
                pressed_ = nullptr;
            }
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && SetControlCursor()) return TRUE;
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            if (TEdit* edit = EditOf(reinterpret_cast<HWND>(lParam))) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, graphics::ColorToRGB(edit->FontColor()));
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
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
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void TForm::Paint(HWND hwnd) {
    // Only the rectangles that need it are composed, so that a large ring-shaped window costs
    // no more than its ring.
    HRGN update = GdiCounter::Track(CreateRectRgn(0, 0, 0, 0));
    GetUpdateRgn(hwnd, update, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const DWORD size = GetRegionData(update, 0, nullptr);
    std::vector<char> data(size ? size : sizeof(RGNDATA));
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    if (size && GetRegionData(update, size, region)) {
        const RECT* rects = reinterpret_cast<const RECT*>(region->Buffer);
        for (DWORD i = 0; i < region->rdh.nCount; ++i) PaintRect(dc, rects[i]);
    } else {
        PaintRect(dc, ps.rcPaint);
    }
    EndPaint(hwnd, &ps);
    GdiCounter::Delete(update);
}

void TForm::PaintRect(HDC dc, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    paintPixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), graphics::ColorToPixel(color_));
    PixelBuffer buffer(paintPixels_.data(), w, h, r.left, r.top);
    for (TControl* c : controls_)
        if (c->Visible() && !c->HasOwnWindow()) c->Paint(buffer);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, r.left, r.top, w, h, 0, 0, 0, h, paintPixels_.data(), &info, DIB_RGB_COLORS);
}

void TForm::MouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (!trackingLeave_) {
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, handle_, 0};
        trackingLeave_ = TrackMouseEvent(&tme) != 0;
    }
    TControl* over = ControlAt(x, y);
    Application->HintMouseMove(over);
    TControl* target = captured_ ? captured_ : over;
    if (target) target->MouseMove(ShiftOf(wParam), x - target->Left(), y - target->Top());
}

void TForm::MouseButton(UINT msg, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    const bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    const TMouseButton button = (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)   ? TMouseButton::mbLeft
                                : (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) ? TMouseButton::mbRight
                                                                                  : TMouseButton::mbMiddle;
    const TShiftState shift = ShiftOf(wParam);
    if (down) {
        Application->CancelHint();
        TControl* target = ControlAt(x, y);
        if (!target) return;
        if (button == TMouseButton::mbLeft) {
            // Only the left button captures the mouse: moves and the release then come to this
            // control wherever the cursor goes.
            captured_ = target;
            pressed_ = target;
            SetCapture(handle_);
        }
        target->MouseDown(button, shift, x - target->Left(), y - target->Top());
        return;
    }
    TControl* target = ControlAt(x, y);
    bool click = false;
    if (button == TMouseButton::mbLeft) {
        if (captured_) target = captured_;
        click = pressed_ && pressed_ == target && target->ContainsPoint(x, y);
        captured_ = nullptr;
        pressed_ = nullptr;
        if (GetCapture() == handle_) ReleaseCapture();
    }
    if (!target) return;
    if (click) target->Click();
    target->MouseUp(button, shift, x - target->Left(), y - target->Top());
}

bool TForm::SetControlCursor() {
    POINT p;
    if (!GetCursorPos(&p) || !handle_) return false;
    ScreenToClient(handle_, &p);
    TControl* c = ControlAt(p.x, p.y);
    SetCursor(LoadCursorW(nullptr, CursorId(c ? c->Cursor() : TCursor::crDefault)));
    return true;
}

}  // namespace vcl
