#pragma once

#include <windows.h>

#include <string>

#include "vcl/win32/TWinControl.h"

namespace vcl {

// A one-line edit field: a real EDIT child window of its form.
// Its text, font colour and read-only state are kept here and only handed to the window when they
// change; its windows follow the form's edit fields in TabOrder, which is the order Tab visits.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner) : TWinControl(owner) {}

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    int TabOrder() const { return tabOrder_; }

    void CreateHandle(HWND parent, HFONT font) override;
    // Its text in its font colour on the window background.
    bool ParentMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetBounds(int left, int top, int width, int height) override;
    void ApplyProperty(const PropertySetting& setting) override;

private:
    void PlaceInTabOrder();

    std::string text_;
    TColor fontColor_ = clWindowText;
    bool readOnly_ = false;
    int tabOrder_ = 0;
};

}  // namespace vcl
