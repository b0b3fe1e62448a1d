#pragma once

#include <string>
#include <vector>

#include "vcl/core/Types.h"

namespace vcl {

class TControl;

// What a control needs of the form it sits on: its area of the form marked for painting and
// painted, the form's font, and its other controls. The form is the one parent there is; the
// controls know it only through this face.
class TControlParent {
public:
    virtual void InvalidateArea(int left, int top, int width, int height) = 0;
    // Paints whatever is marked for painting now.
    virtual void Update() = 0;
    // The font the controls draw their text in, and its colour.
    virtual const std::string& FontName() const = 0;
    virtual int FontHeight() const = 0;
    virtual TColor FontColor() const = 0;
    // The controls on the form, bottom first.
    virtual const std::vector<TControl*>& Controls() const = 0;

protected:
    ~TControlParent() = default;
};

}  // namespace vcl
