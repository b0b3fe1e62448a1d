#pragma once

#include <string>

#include "vcl/Vcl.h"

// The size read-out of a corner drag: a small always-on-top window beside the cursor that shows
// the width and height of the rectangle a release would capture. It never takes the focus or the
// mouse, and is never on the taskbar.
class TForm5 : public vcl::TForm {
public:
    explicit TForm5(vcl::TComponent* owner);

    vcl::TLabel* Label1 = nullptr;
    vcl::TBevel* Bevel1 = nullptr;

    // Shows `text` with the window's top-left corner at `topLeft`.
    void ShowText(const std::string& text, vcl::Point topLeft);
};

extern TForm5* Form5;
