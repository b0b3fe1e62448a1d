/*
 * Runs a borderless window that draws its own controls. LoadLayout parses and checks a layout,
 * then creates the controls and sets their properties and handlers, which needs no window yet. The
 * window is made on the first call of Handle and can be dropped and made again from the fields
 * kept here. WindowProc hands messages to HandleMessage, which composes damaged rectangles from
 * the control list and routes the mouse to the control under the cursor or the one holding the
 * capture. Edits differ: they have windows of their own, created and destroyed with the form's.
 */
#include "vcl/TForm.h"

#include <windowsx.h>

#include <algorithm>
#include <memory>

#include "vcl/GdiCounter.h"
#include "vcl/Graphics.h"
#include "vcl/LayoutReader.h"
#include "vcl/LayoutSchema.h"
#include "vcl/LayoutValues.h"
#include "vcl/PixelBuffer.h"
#include "vcl/TApplication.h"
#include "vcl/TBevel.h"
#include "vcl/TEdit.h"
#include "vcl/TImage.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TTimer.h"
#include "vcl/Win32Text.h"

namespace vcl {

namespace lv = layout_values;

namespace {

const wchar_t kClassName[] = L"RecorteForm";

void RegisterFormClass() {
    static bool registered = false;
    // A class name can be registered only once per module, and all forms share this one.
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
    // Mouse messages carry Shift and Ctrl in wParam but not Alt, which has to be read from the key
    // state.
    s.alt = GetKeyState(VK_MENU) < 0;
    s.left = (wParam & MK_LBUTTON) != 0;
    s.right = (wParam & MK_RBUTTON) != 0;
    s.middle = (wParam & MK_MBUTTON) != 0;
    return s;
}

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
    if (!handle_) CreateHandle();
    return handle_;
}

void TForm::CreateHandle() {
    RegisterFormClass();
    const bool isMain = Application->MainForm() == this;
    // The main form gets a taskbar button; the others are tool windows without one, owned by the
    // application's hidden window.
    DWORD exStyle = isMain ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    if (formStyle_ == TFormStyle::fsStayOnTop) exStyle |= WS_EX_TOPMOST;
    // A decoration never takes the keyboard: a window manager that focuses each new window is
    // sent back to the active one.
    if (!ActivateOnShow) exStyle |= WS_EX_NOACTIVATE;
    HWND owner = isMain ? nullptr : Application->Handle();
    // A form that never activates (a decoration) carries a system menu style, invisible on a
    // borderless window, so that Wine hands it to a window manager like the others and the
    // manager keeps it below always-on-top windows.
    const DWORD style = WS_POPUP | WS_CLIPCHILDREN | (ActivateOnShow ? 0 : WS_SYSMENU);
    handle_ = CreateWindowExW(exStyle, kClassName, win32_text::Widen(caption_).c_str(), style,
                              left_, top_, width_, height_, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!handle_) throw Exception("Cannot create the window of " + Name() + ": " + win32_text::ErrorText(GetLastError()));
    // The form pointer goes in before the window procedure is switched, because WindowProc looks
    // it up. Messages sent during CreateWindowExW still go to DefWindowProcW and never reach the
    // form.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm::WindowProc));
    // The font has to exist before the loop below, which hands it to the edits.
    if (!font_) {
        font_ = GdiCounter::Track(CreateFontA(fontHeight_, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                              DEFAULT_PITCH | FF_DONTCARE, fontName_.c_str()));
    }
    for (TControl* c : controls_)
        if (auto* edit = dynamic_cast<TEdit*>(c)) edit->CreateHandle(handle_, font_);
}

// Undoes CreateHandle and forgets the mouse state tied to the window; the fields stay, so
// CreateHandle can build an equal window later. Calling it without a window does no harm, as the
// destructor may do.
void TForm::DestroyHandle() {
    // Destroying the form's window would take its child windows along, so the edits give up their
    // handles first, and none still uses the font when it is deleted below.
    for (TControl* c : controls_)
        if (auto* edit = dynamic_cast<TEdit*>(c)) edit->DestroyHandle();
    if (handle_) {
        HWND old = handle_;
        // Handle and user data are cleared before DestroyWindow, so the messages it sends find no
        // form in WindowProc and get the default handling.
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
    // A new window starts hidden; visible_ remembers whether the old one was shown.
    if (visible_) ShowWindow(handle_, ActivateOnShow ? SW_SHOW : SW_SHOWNOACTIVATE);
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == formStyle_) return;
    formStyle_ = style;
    // Topmost is given as a style when the window is created, so an existing window is replaced.
    // Without one, CreateHandle picks up the new style later.
    if (handle_) RecreateHandle();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // The handler is asked about a pure move as well: taking a 300 by 200 form from left 10 to 20
    // calls it with 300 and 200. A refusal drops the whole change, position included.
    if (OnCanResize) {
        bool resize = true;
        OnCanResize(this, width, height, resize);
        if (!resize) return;
    }
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Controls take the new size before the window does, so a paint caused by SetWindowPos finds
    // them in place.
    AlignControls();
    if (handle_) SetWindowPos(handle_, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::AlignControls() {
    for (TControl* c : controls_)
        if (c->Align() == TAlign::alClient) c->SetBounds(0, 0, width_, height_);
}

void TForm::Show() {
    // Centring happens at the first showing only; later ones keep the place the form was moved to.
    // It comes before Handle, so a window not yet made is created in the centre.
    if (!shownOnce_) {
        shownOnce_ = true;
        if (position_ == TPosition::poDesktopCenter) {
            // On a 1920 by 1080 primary screen a 400 by 300 form goes to left 760, top 390. For a
            // form larger than the screen max gives 0, which keeps its top left corner visible.
            const int l = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width_) / 2);
            const int t = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height_) / 2);
            SetBounds(l, t, width_, height_);
        }
    }
    HWND h = Handle();
    // Both are checked because Windows may have hidden the window while visible_ still says true.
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

void TForm::TakeKeyboard() {
    HWND h = Handle();
    // Foreground and focus are requested only when another window has them, so repeated calls cost
    // little. The foreground comes first, since keys go to the focus window of the foreground
    // thread.
    if (GetForegroundWindow() != h) SetForegroundWindow(h);
    if (GetFocus() != h) SetFocus(h);
}

void TForm::Hide() {
    visible_ = false;
    if (handle_) ShowWindow(handle_, SW_HIDE);
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    if (!canClose) return;
    // Closing hides the form and does not delete it, so it can be shown again. For the main form
    // it also ends the message loop, after which Run deletes the forms.
    Hide();
    if (Application->MainForm() == this) Application->Terminate();
}

void TForm::Repaint() {
    if (!handle_) return;
    // FALSE skips the background erase, which Paint makes needless. UpdateWindow then paints
    // before returning, whereas InvalidateArea leaves the painting to the message loop.
    InvalidateRect(handle_, nullptr, FALSE);
    UpdateWindow(handle_);
}

void TForm::Update() {
    if (handle_) UpdateWindow(handle_);
}

void TForm::InvalidateArea(int left, int top, int width, int height) {
    if (!handle_ || width <= 0 || height <= 0) return;
    // Windows treats right and bottom as exclusive: left 10, top 20, width 30 and height 40 give
    // the rectangle 10, 20, 40, 60.
    RECT r{left, top, left + width, top + height};
    InvalidateRect(handle_, &r, FALSE);
}

TControl* TForm::ControlAt(int x, int y) const {
    // Searched backwards because later controls are painted over earlier ones, so the one seen on
    // top gets the mouse. Hidden controls fail ContainsPoint and let it through to what lies
    // below.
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

void TForm::LoadLayout(const std::string& className) {
    HRSRC res = FindResourceA(nullptr, className.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
    const char* text = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    if (!text) throw ELayoutError("The layout of " + className + " is missing from the program");
    // Resource data has no terminating zero, so its length comes from SizeofResource. The memory
    // belongs to the loaded module and is not freed.
    LoadLayoutText(std::string_view(text, SizeofResource(nullptr, res)), className, className + ".form");
}

void TForm::LoadLayoutText(std::string_view text, const std::string& className, const std::string& source) {
    LayoutNode root;
    try {
        root = LayoutReader::Parse(text, source);
        LayoutSchema::Check(root, source);
    } catch (const LayoutError& e) {
        // Parser and schema errors leave here as ELayoutError, the same type as the other failures
        // of loading.
        throw ELayoutError(e.what());
    }
    if (root.className != className)
        throw ELayoutError(source + ":" + std::to_string(root.line) + ": the layout is of " + root.className +
                           ", not of " + className);
    // The form is named before its properties are applied, since an unknown handler is reported
    // with Name().
    SetName(root.name);
    // Looked up as "TForm" because the schema knows the form's properties under that name,
    // whatever the form's own class is.
    for (const LayoutProperty& p : root.properties) ApplyLayoutProperty(this, "TForm", p, source);
    for (const LayoutNode& child : root.children) {
        TComponent* component = nullptr;
        if (TControl* control = CreateControl(child.className, this)) {
            // A control needs its parent for repainting and its place in controls_ for painting
            // and hit tests; the order in the layout becomes the stacking order. If a later
            // property throws, the form still owns the component and frees it.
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
    // Done last, when both the form's size and the Align values are known; ApplyProperty only
    // stores them.
    AlignControls();
}

void TForm::ApplyLayoutProperty(TComponent* target, const std::string& className, const LayoutProperty& p,
                                const std::string& source) {
    const std::string where = source + ":" + std::to_string(p.line) + ": ";
    const PropertyInfo* info = LayoutSchema::Find(className, p.name);
    // Event properties hold the name of a handler, not a value, so they take the path through
    // ResolveHandler and ApplyEvent.
    if (info && info->type == PropertyType::Event) {
        const TEventHandler handler = ResolveHandler(p.value.text);
        // An empty handler means the name is unknown. A known one of the wrong signature is
        // refused by ApplyEvent and gets its own message below.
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

// Knows no names itself, so an event property resolved here is reported as an unknown handler.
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
        // False makes ApplyLayoutProperty report the property as not supported, so a layout that
        // asks for scroll bars fails to load.
        if (lv::Bool(p)) return false;  // forms here never scroll
    } else return false;
    return true;
}

bool TForm::ApplyEvent(const std::string& event, const TEventHandler& h) {
    if (event == "OnActivate" && std::holds_alternative<TNotifyEvent>(h)) OnActivate = std::get<TNotifyEvent>(h);
    else if (event == "OnCloseQuery" && std::holds_alternative<TCloseQueryEvent>(h)) OnCloseQuery = std::get<TCloseQueryEvent>(h);
    else if (event == "OnCanResize" && std::holds_alternative<TCanResizeEvent>(h)) OnCanResize = std::get<TCanResizeEvent>(h);
    else if (event == "OnKeyDown" && std::holds_alternative<TKeyEvent>(h)) OnKeyDown = std::get<TKeyEvent>(h);
    else return false;
    return true;
}

// ---- messages ----

// Runs for every message of a form's window; every handler runs inside the exception display.
LRESULT CALLBACK TForm::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // There is no form once DestroyHandle has cleared the user data; the last messages of a window
    // end here.
    if (!form) return DefWindowProcW(hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    bool handled = false;
    TApplication::Guard([&] {
        result = form->HandleMessage(hwnd, msg, wParam, lParam);
        // Reached only if no exception was thrown; otherwise the message counts as dealt with and
        // gives 0, without default handling after half-done work.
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
            // The default handling, which would give this window the keyboard focus, is skipped;
            // TakeKeyboard asks for the focus explicitly.
            if (LOWORD(wParam) != WA_INACTIVE && hwnd == handle_ && OnActivate) OnActivate(this);
            return 0;
        case WM_MOUSEMOVE:
            MouseMove(wParam, lParam);
            return 0;
        case WM_KEYDOWN:
            // With a handler, the key goes no further; without one, it falls through to
            // DefWindowProcW.
            if (OnKeyDown) {
                uint16_t key = static_cast<uint16_t>(wParam);
                TShiftState shift;
                shift.shift = GetKeyState(VK_SHIFT) < 0;
                shift.ctrl = GetKeyState(VK_CONTROL) < 0;
                shift.alt = GetKeyState(VK_MENU) < 0;
                OnKeyDown(this, key, shift);
                return 0;
            }
            break;
        case WM_MOUSELEAVE:
            // Windows drops the tracking request when it sends this message, so the next move has
            // to ask again.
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
            // lParam is the window that gains the capture. When another window takes it, or none
            // has it, the drag is over and no release may arrive, so the pressed control is
            // forgotten.
            if (reinterpret_cast<HWND>(lParam) != hwnd) {
                captured_ = nullptr;
                pressed_ = nullptr;
            }
            // Leave tracking does not outlive a capture: it is asked for again at once, so that a
            // mouse that leaves straight after a drag still ends the hint of the control it left.
            trackingLeave_ = false;
            TrackLeave();
            return 0;
        case WM_SETCURSOR:
            // TRUE stops Windows from putting back the arrow of the window class; outside the
            // client area the default handling chooses.
            if (LOWORD(lParam) == HTCLIENT && SetControlCursor()) return TRUE;
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            // lParam is the child that asks, and EditOf finds the control whose colour applies. An
            // unknown child gets the default colours.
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
    // The region must be read before BeginPaint, which marks the window as valid and empties it.
    GetUpdateRgn(hwnd, update, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const DWORD size = GetRegionData(update, 0, nullptr);
    // The first call returned the number of bytes needed, or 0 on failure; the buffer then still
    // holds one RGNDATA header, and the bounding rectangle is painted instead.
    std::vector<char> data(size ? size : sizeof(RGNDATA));
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    if (size && GetRegionData(update, size, region)) {
        const RECT* rects = reinterpret_cast<const RECT*>(region->Buffer);
        // If only a 4 pixel frame of a 400 by 300 window is damaged, its strips hold 2 * 400 * 4 +
        // 2 * 292 * 4 = 5536 pixels, against 120000 in the bounding rectangle.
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
    // Filling with the form's colour replaces the background erase. The vector is a member so that
    // its memory is reused from one rectangle to the next.
    paintPixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), graphics::ColorToPixel(color_));
    // The buffer gets the rectangle's corner as well, because controls are placed in form
    // coordinates while pixel 0 is the corner of this rectangle.
    PixelBuffer buffer(paintPixels_.data(), w, h, r.left, r.top);
    // List order puts later controls on top, the reverse of the search in ControlAt; changing one
    // needs the other changed too. Edits paint themselves in their own windows.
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
    TrackLeave();
    TControl* over = ControlAt(x, y);
    // Hints follow the control under the cursor even while another one holds the capture and
    // receives the moves.
    Application->HintMouseMove(over);
    TControl* target = captured_ ? captured_ : over;
    // With a capture the cursor may be outside the control: at x 30, a control whose left is 50
    // gets -20. Handlers must accept negative values and values beyond its size.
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
        // Cancelled even if the press hits no control, so a hint never stays up over a click.
        Application->CancelHint();
        TControl* target = ControlAt(x, y);
        if (!target) return;
        if (button == TMouseButton::mbLeft) {
            // Only the left button captures the mouse: moves and the release then come to this
            // control wherever the cursor goes.
            captured_ = target;
            // Both are set before MouseDown runs, so the drag is already in force when the handler
            // is called.
            pressed_ = target;
            SetCapture(handle_);
        }
        target->MouseDown(button, shift, x - target->Left(), y - target->Top());
        return;
    }
    TControl* target = ControlAt(x, y);
    bool click = false;
    if (button == TMouseButton::mbLeft) {
        // A captured release goes to the control that was pressed, wherever the cursor is. It
        // counts as a click only if the cursor is still inside it, so dragging off a button before
        // letting go cancels the click.
        if (captured_) target = captured_;
        click = pressed_ && pressed_ == target && target->ContainsPoint(x, y);
        captured_ = nullptr;
        pressed_ = nullptr;
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and that clears captured_ and
        // pressed_; the target and the click have to be worked out before this.
        if (GetCapture() == handle_) ReleaseCapture();
    }
    if (!target) return;
    // Click comes before MouseUp, and the same control is used for both, so a click handler must
    // not delete its control.
    if (click) target->Click();
    target->MouseUp(button, shift, x - target->Left(), y - target->Top());
}

void TForm::TrackLeave() {
    // A request lasts for one WM_MOUSELEAVE, so it is made once and not on each move. If it fails,
    // the flag stays false and the next move tries again.
    if (trackingLeave_ || !handle_) return;
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, handle_, 0};
    trackingLeave_ = TrackMouseEvent(&tme) != 0;
}

bool TForm::SetControlCursor() {
    POINT p;
    // WM_SETCURSOR carries no coordinates, so the position is asked for and converted from screen
    // to client. On false, HandleMessage falls back to the default handling.
    if (!GetCursorPos(&p) || !handle_) return false;
    ScreenToClient(handle_, &p);
    TControl* c = ControlAt(p.x, p.y);
    SetCursor(LoadCursorW(nullptr, CursorId(c ? c->Cursor() : TCursor::crDefault)));
    return true;
}

}  // namespace vcl
