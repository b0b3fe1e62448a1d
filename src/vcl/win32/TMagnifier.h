#pragma once

#include <cstdint>
#include <vector>

#include "vcl/gdi/DibSurface.h"
#include "vcl/core/Geometry.h"
#include "vcl/win32/TControl.h"

namespace vcl {

// A magnifying glass without a window of its own: the screen's pixels around a point, each one a
// square of Zoom x Zoom (no smoothing), inside a one-pixel black border. The pixel at the point is
// outlined, and the edges of a marked rectangle are drawn on the pixels just inside it, so that
// one sees which pixels are in. Lines are black on light pixels and white on dark ones.
class TMagnifier : public TControl {
public:
    explicit TMagnifier(TComponent* owner) : TControl(owner) {}

    int Zoom() const { return zoom_; }
    // How many screen pixels it shows across and down: odd, so that the point is the middle one.
    int SpanX() const;
    int SpanY() const;
    // The sides of the marked rectangle that lie on an edge found on the screen, drawn in
    // kEdgeColour: so that one sees what the corner snapped to.
    enum Side : unsigned { kNoSide = 0, kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };
    static constexpr uint32_t kEdgeColour = 0xFF00FF;
    // Copies the screen's pixels around `at` in one block copy (pixels off every screen are
    // black) and marks `marked` (an empty one marks nothing), its sides in `onEdges` in
    // kEdgeColour; the control is repainted with the form.
    void Look(Point at, const Rect& marked, unsigned onEdges = kNoSide);
    // Copies the pixels around the same point again, for a screen that changes under a resting
    // cursor (and for windows the display server had not yet moved at the last copy); true when
    // they differ from what it shows, and the control is then repainted with the form.
    bool Relook();
    Point LookedAt() const { return at_; }

    void Paint(PixelBuffer& buffer) override;
    void ApplyProperty(const PropertySetting& setting) override;

private:
    // The block filled from the screen around at_; false when it cannot be.
    bool Copy();

    int zoom_ = 8;
    Point at_;
    Rect marked_;
    unsigned onEdges_ = kNoSide;
    bool looked_ = false;          // the block holds the pixels around at_
    DibSurface block_;             // SpanX() x SpanY() screen pixels, the point in the middle
    std::vector<uint32_t> shown_;  // the block's pixels at the last copy, for Relook to compare
};

}  // namespace vcl
