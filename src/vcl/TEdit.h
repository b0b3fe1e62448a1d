#pragma once

#include <windows.h>

#include <string>

#include "vcl/TControl.h"

namespace vcl {

// A one-line edit field: a real EDIT child window of its form, re-created with the form's window.
// Its text and font colour are kept here and only handed to the window when they change.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner) : TControl(owner) {}
    ~TEdit() override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);

    bool HasOwnWindow() const override { return true; }
    HWND Handle() const { return handle_; }
    // Creates the EDIT window inside the form's window; the form calls it whenever its own
    // window is created.
    void CreateHandle(HWND parent, HFONT font);
    void DestroyHandle();
    void SetBounds(int left, int top, int width, int height) override;
    bool ApplyProperty(const LayoutProperty& property) override;

private:
    HWND handle_ = nullptr;
    std::string text_;
    TColor fontColor_ = clWindowText;
};

}  // namespace vcl
