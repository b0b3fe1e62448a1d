#pragma once

#include <windows.h>

#include <string>

#include "vcl/TWinControl.h"

namespace vcl {

// A one-line edit field: a real EDIT child window of its form, re-created with the form's window.
// Its text and font colour are kept here and only handed to the window when they change.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner) : TWinControl(owner) {}

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);

    void CreateHandle(HWND parent, HFONT font) override;
    // Its text in its font colour on the window background.
    bool ParentMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetBounds(int left, int top, int width, int height) override;
    bool ApplyProperty(const LayoutProperty& property) override;

private:
    std::string text_;
    TColor fontColor_ = clWindowText;
};

}  // namespace vcl
