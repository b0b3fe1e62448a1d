#include "vcl/TEdit.h"

#include "vcl/LayoutValues.h"
#include "vcl/Win32Text.h"

namespace vcl {

TEdit::~TEdit() { DestroyHandle(); }

void TEdit::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (handle_) SetWindowTextW(handle_, win32_text::Widen(text_).c_str());
}

void TEdit::SetFontColor(TColor color) {
    if (color == fontColor_) return;
    fontColor_ = color;
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TEdit::CreateHandle(HWND parent, HFONT font) {
    DestroyHandle();
    handle_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", win32_text::Widen(text_).c_str(),
                              WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (Visible() ? WS_VISIBLE : 0), Left(), Top(),
                              Width(), Height(), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (handle_ && font) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void TEdit::DestroyHandle() {
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
    handle_ = nullptr;
}

void TEdit::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    if (handle_) MoveWindow(handle_, left, top, width, height, TRUE);
}

bool TEdit::ApplyProperty(const LayoutProperty& p) {
    if (p.name == "Text") text_ = layout_values::Text(p);
    else if (p.name == "Font.Color") fontColor_ = layout_values::Color(layout_values::Text(p));
    else return TControl::ApplyProperty(p);
    return true;
}

}  // namespace vcl
