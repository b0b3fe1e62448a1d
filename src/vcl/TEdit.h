#pragma once

#include <windows.h>

#include <string>

#include "vcl/TControl.h"

namespace vcl {

// A one-line edit field: a real EDIT child window of its form, re-created with the form's window.
// Its text, font colour and read-only state are kept here and only handed to the window when they
// change; its windows follow the form's edit fields in TabOrder, which is the order Tab visits.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner) : TControl(owner) {}
    ~TEdit() override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    int TabOrder() const { return tabOrder_; }

    bool HasOwnWindow() const override { return true; }
    HWND Handle() const { return handle_; }
    // Creates the EDIT window inside the form's window; the form calls it whenever its own
    // window is created.
    void CreateHandle(HWND parent, HFONT font);
    void DestroyHandle();
    void SetBounds(int left, int top, int width, int height) override;
    void ApplyProperty(const PropertySetting& setting) override;

private:
    void PlaceInTabOrder();

    HWND handle_ = nullptr;
    std::string text_;
    TColor fontColor_ = clWindowText;
    bool readOnly_ = false;
    int tabOrder_ = 0;
};

}  // namespace vcl
