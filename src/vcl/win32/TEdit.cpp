#include "vcl/win32/TEdit.h"

#include "vcl/win32/Graphics.h"
#include "vcl/core/LayoutSchema.h"
#include "vcl/win32/Win32Text.h"

namespace vcl {

void TEdit::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (Handle()) SetWindowTextW(Handle(), win32_text::Widen(text_).c_str());
}

void TEdit::SetFontColor(TColor color) {
    if (color == fontColor_) return;
    fontColor_ = color;
    // The repaint makes the control ask for its colours again, and ParentMessage then supplies the
    // new one.
    if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (Handle()) SendMessageW(Handle(), EM_SETREADONLY, readOnly_ ? TRUE : FALSE, 0);
}

void TEdit::CreateHandle(HWND parent, HFONT font) {
    DestroyHandle();
    const DWORD style =
        WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (Visible() ? WS_VISIBLE : 0) | (readOnly_ ? ES_READONLY : 0);
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", win32_text::Widen(text_).c_str(), style, Left(), Top(),
                                Width(), Height(), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetHandle(edit);
    if (!edit) return;
    if (font) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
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
        if (!edit || edit == this || !edit->Handle() || edit->tabOrder_ > tabOrder_) continue;
        // On equal TabOrder the later control wins: with fields of order 1, 2 and 2, a new 2 goes
        // after the second 2, while a new 0 finds none and goes to the top.
        if (!before || edit->tabOrder_ >= before->tabOrder_) before = edit;
    }
    SetWindowPos(Handle(), before ? before->Handle() : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool TEdit::ParentMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    // A read-only or disabled edit control sends WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT.
    if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC) return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, graphics::ColorToRGB(fontColor_));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The system owns this brush, so nobody deletes it.
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    return true;
}

void TEdit::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    if (Handle()) MoveWindow(Handle(), left, top, width, height, TRUE);
}

void TEdit::ApplyProperty(const PropertySetting& s) {
    // Writes fields only: text and read-only state set here reach the window when CreateHandle
    // next runs.
    if (!s.Is<EditProperty>()) return TControl::ApplyProperty(s);
    switch (s.Id<EditProperty>()) {
        case EditProperty::Text: text_ = s.Text(); return;
        case EditProperty::TabOrder: tabOrder_ = s.Int(); return;
        case EditProperty::ReadOnly: readOnly_ = s.Bool(); return;
        case EditProperty::FontColor: fontColor_ = s.Color(); return;
    }
}

}  // namespace vcl
