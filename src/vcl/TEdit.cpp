#include "vcl/TEdit.h"

#include "vcl/LayoutSchema.h"
#include "vcl/TForm.h"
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

void TEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (handle_) SendMessageW(handle_, EM_SETREADONLY, readOnly_ ? TRUE : FALSE, 0);
}

void TEdit::CreateHandle(HWND parent, HFONT font) {
    DestroyHandle();
    const DWORD style = WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (Visible() ? WS_VISIBLE : 0) | (readOnly_ ? ES_READONLY : 0);
    handle_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", win32_text::Widen(text_).c_str(), style, Left(), Top(),
                              Width(), Height(), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!handle_) return;
    if (font) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    PlaceInTabOrder();
}

// Tab visits sibling windows in their z-order: the new window goes right after the form's edit
// field with the highest TabOrder below its own, or first. Created one after another, the edit
// windows end up sorted by TabOrder.
void TEdit::PlaceInTabOrder() {
    if (!Parent()) return;
    const TEdit* before = nullptr;
    for (TControl* c : Parent()->Controls()) {
        const auto* edit = dynamic_cast<const TEdit*>(c);
        if (!edit || edit == this || !edit->handle_ || edit->tabOrder_ > tabOrder_) continue;
        if (!before || edit->tabOrder_ >= before->tabOrder_) before = edit;
    }
    SetWindowPos(handle_, before ? before->handle_ : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TEdit::DestroyHandle() {
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
    handle_ = nullptr;
}

void TEdit::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    if (handle_) MoveWindow(handle_, left, top, width, height, TRUE);
}

void TEdit::ApplyProperty(const PropertySetting& s) {
    if (!s.Is<EditProperty>()) return TControl::ApplyProperty(s);
    switch (s.Id<EditProperty>()) {
        case EditProperty::Text: text_ = s.Text(); return;
        case EditProperty::TabOrder: tabOrder_ = s.Int(); return;
        case EditProperty::ReadOnly: readOnly_ = s.Bool(); return;
        case EditProperty::FontColor: fontColor_ = s.Color(); return;
    }
}

}  // namespace vcl
