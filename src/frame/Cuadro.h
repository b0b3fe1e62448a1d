#pragma once

#include "vcl/Vcl.h"

// The frame window: the rubber band of a region being selected. A separate window whose
// visible part is a 2-pixel raised ring along its edges, so that the screen inside stays
// visible; it reshapes itself on every change of its bounds.
class TForm3 : public vcl::TForm {
public:
    explicit TForm3(vcl::TComponent* owner);

    vcl::TBevel* Bevel1 = nullptr;

    // Runs before every move or resize of the window: the ring shape for the new size.
    void FormCanResize(vcl::TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);

protected:
    vcl::TEventHandler ResolveHandler(const std::string& name) override;
};

extern TForm3* Form3;
