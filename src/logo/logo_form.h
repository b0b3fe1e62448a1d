#pragma once

#include "vcl/Vcl.h"

// The logo window: the splash at start-up, and the stage of the closing sequence, where its
// background holds a copy of the desktop beneath so that the wordmark seems to float on it.
class TForm4 : public vcl::TForm {
public:
    explicit TForm4(vcl::TComponent* owner);

    vcl::TImage* Fondo = nullptr;
    vcl::TImage* Logo = nullptr;
};

extern TForm4* Form4;
