#include "vcl/win32/TControl.h"

#include "vcl/core/LayoutSchema.h"

namespace vcl {

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Invalidated before and after the change, so that the form repaints both the area left behind
    // and the new one.
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Needed when hiding too, since the form must then paint what lay beneath.
    Invalidate();
}

bool TControl::ContainsPoint(int formX, int formY) const {
    // The right and bottom edges are outside: left 10 and width 5 cover x from 10 to 14, so
    // adjoining controls never share a point.
    return visible_ && formX >= left_ && formX < left_ + width_ && formY >= top_ && formY < top_ + height_;
}

void TControl::Invalidate() {
    if (parent_) parent_->InvalidateArea(left_, top_, width_, height_);
}

void TControl::Repaint() {
    if (!parent_) return;
    Invalidate();
    parent_->Update();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

// Sets no repaint going and bypasses SetBounds, so an override of SetBounds does not see these
// values.
void TControl::ApplyProperty(const PropertySetting& s) {
    if (!s.Is<ControlProperty>()) return TComponent::ApplyProperty(s);
    switch (s.Id<ControlProperty>()) {
        case ControlProperty::Left: left_ = s.Int(); return;
        case ControlProperty::Top: top_ = s.Int(); return;
        case ControlProperty::Width: width_ = s.Int(); return;
        case ControlProperty::Height: height_ = s.Int(); return;
        case ControlProperty::Cursor: cursor_ = s.Enum<TCursor>(); return;
        case ControlProperty::Hint: hint_ = s.Text(); return;
        case ControlProperty::ShowHint: showHint_ = s.Bool(); return;
        case ControlProperty::Visible: visible_ = s.Bool(); return;
        case ControlProperty::Align: align_ = s.Enum<TAlign>(); return;
    }
}

void TControl::ApplyEvent(PropertyId event, const TEventHandler& h) {
    if (!event.Is<ControlEvent>()) return TComponent::ApplyEvent(event, h);
    switch (event.As<ControlEvent>()) {
        // std::get throws if the handler holds another signature than the event's.
        case ControlEvent::OnClick: OnClick = std::get<TNotifyEvent>(h); return;
        case ControlEvent::OnMouseDown: OnMouseDown = std::get<TMouseEvent>(h); return;
        case ControlEvent::OnMouseMove: OnMouseMove = std::get<TMouseMoveEvent>(h); return;
        case ControlEvent::OnMouseUp: OnMouseUp = std::get<TMouseEvent>(h); return;
    }
}

}  // namespace vcl
