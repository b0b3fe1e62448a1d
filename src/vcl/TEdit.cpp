/*
 * Keeps an edit's text and colour in fields and passes them to its EDIT window if there is one.
 * The form creates that window, so values set earlier, as by a layout, take effect in
 * CreateHandle.
 */
#include "vcl/TEdit.h"

#include "vcl/Graphics.h"
#include "vcl/LayoutValues.h"
#include "vcl/Win32Text.h"

namespace vcl {

void TEdit::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (Handle()) SetWindowTextW(Handle(), win32_text::Widen(text_).c_str());
}

void TEdit::SetFontColor(TColor color) {
    if (color == fontColor_) return;
    fontColor_ = color;
    if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TEdit::CreateHandle(HWND parent, HFONT font) {
    // Drops an earlier window first, so that calling this twice does not leave two.
    DestroyHandle();
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", win32_text::Widen(text_).c_str(),
                                WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (Visible() ? WS_VISIBLE : 0), Left(), Top(),
                                Width(), Height(), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetHandle(edit);
    if (edit && font) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

bool TEdit::ParentMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    // An EDIT control that is read-only or disabled asks for its colours with WM_CTLCOLORSTATIC,
    // hence both messages.
    if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC) return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, graphics::ColorToRGB(fontColor_));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The brush belongs to the system and must not be deleted.
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    return true;
}

void TEdit::SetBounds(int left, int top, int width, int height) {
    // The base stores the bounds and invalidates the form; the child window has to be moved
    // separately.
    TControl::SetBounds(left, top, width, height);
    if (Handle()) MoveWindow(Handle(), left, top, width, height, TRUE);
}

bool TEdit::ApplyProperty(const LayoutProperty& p) {
    if (p.name == "Text") text_ = layout_values::Text(p);
    else if (p.name == "Font.Color") fontColor_ = layout_values::Color(layout_values::Text(p));
    else return TControl::ApplyProperty(p);
    return true;
}

}  // namespace vcl
