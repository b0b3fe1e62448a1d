#pragma once

#include "vcl/win32/TControl.h"
#include "vcl/win32/TPicture.h"

namespace vcl {

// A picture control: draws its picture at natural size from its top-left corner, without
// stretching; when transparent, the pixels of the picture's bottom-left colour are left out.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);

    TPicture* Picture() { return &picture_; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    void Paint(PixelBuffer& buffer) override;
    void ApplyProperty(const PropertySetting& setting) override;

private:
    TPicture picture_;
    bool transparent_ = false;
};

}  // namespace vcl
