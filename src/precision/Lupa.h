#pragma once

#include "vcl/Vcl.h"

// The magnifier of a corner drag: a small always-on-top window beside the cursor that shows the
// pixels around it enlarged, the cursor's pixel outlined and the capture rectangle's edges drawn.
// It never takes the focus or the mouse, and is never on the taskbar.
class TForm6 : public vcl::TForm {
public:
    explicit TForm6(vcl::TComponent* owner);

    vcl::TMagnifier* Magnifier1 = nullptr;

    // Shows the pixels around the screen point `cursor` with `capture`'s edges (those in
    // `onEdges`, TMagnifier's sides, marked as lying on an edge), the window's top-left corner at
    // `topLeft`.
    void ShowAround(vcl::Point cursor, const vcl::Rect& capture, vcl::Point topLeft, unsigned onEdges);
    // Runs on the drag's ticks while the cursor rests: copies the same pixels again and repaints
    // when they changed, so that what it shows is the screen as it is now.
    void Refresh();
};

extern TForm6* Form6;
