/*
 * Holds the position, look and handlers of a control that its parent form paints. Setters used at
 * run time invalidate the area on the form, while ApplyProperty fills the fields directly as a
 * layout is loaded. Mouse methods only call the assigned handler, with coordinates relative to the
 * control.
 */
#include "vcl/TControl.h"

#include "vcl/LayoutValues.h"
#include "vcl/TForm.h"

namespace vcl {

namespace lv = layout_values;

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // The old area is invalidated before the fields change and the new one after; without the
    // first call the control would stay visible where it was.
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
    Invalidate();
}

bool TControl::ContainsPoint(int formX, int formY) const {
    // Right and bottom edges are exclusive: with left 10 and width 20, x from 10 to 29 is inside
    // and 30 belongs to the neighbour.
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

// A derived class tries its own names first and passes the rest here; false tells the form that no
// class took the property.
bool TControl::ApplyProperty(const LayoutProperty& p) {
    const std::string& n = p.name;
    if (n == "Left") left_ = lv::Int(p);
    else if (n == "Top") top_ = lv::Int(p);
    else if (n == "Width") width_ = lv::Int(p);
    else if (n == "Height") height_ = lv::Int(p);
    else if (n == "Visible") visible_ = lv::Bool(p);
    else if (n == "Cursor") cursor_ = lv::Cursor(lv::Text(p));
    else if (n == "Hint") hint_ = lv::Text(p);
    else if (n == "ShowHint") showHint_ = lv::Bool(p);
    else if (n == "Align") align_ = lv::Text(p) == "alClient" ? TAlign::alClient : TAlign::alNone;
    else return false;
    return true;
}

bool TControl::ApplyEvent(const std::string& event, const TEventHandler& h) {
    // The stored signature is tested before std::get, which would throw on another one; a mismatch
    // ends in false.
    if (event == "OnClick" && std::holds_alternative<TNotifyEvent>(h)) OnClick = std::get<TNotifyEvent>(h);
    else if (event == "OnMouseDown" && std::holds_alternative<TMouseEvent>(h)) OnMouseDown = std::get<TMouseEvent>(h);
    else if (event == "OnMouseUp" && std::holds_alternative<TMouseEvent>(h)) OnMouseUp = std::get<TMouseEvent>(h);
    else if (event == "OnMouseMove" && std::holds_alternative<TMouseMoveEvent>(h)) OnMouseMove = std::get<TMouseMoveEvent>(h);
    else return false;
    return true;
}

}  // namespace vcl
