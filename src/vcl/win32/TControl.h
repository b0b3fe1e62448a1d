#pragma once

#include <string>

#include "vcl/win32/TComponent.h"
#include "vcl/win32/TControlParent.h"

namespace vcl {

class PixelBuffer;

// A control on a form: its bounds in the form's client coordinates, visibility, cursor, hint and
// mouse events. Controls without a window of their own are painted and hit-tested by their form.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner) : TComponent(owner) {}

    TControlParent* Parent() const { return parent_; }
    virtual void SetParent(TControlParent* parent) { parent_ = parent; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual void SetBounds(int left, int top, int width, int height);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    TAlign Align() const { return align_; }
    TCursor Cursor() const { return cursor_; }
    const std::string& Hint() const { return hint_; }
    bool ShowHint() const { return showHint_; }
    void SetHint(std::string hint) { hint_ = std::move(hint); }
    void SetShowHint(bool show) { showHint_ = show; }

    // True for a point in the form's client coordinates that lies on this control.
    bool ContainsPoint(int formX, int formY) const;
    // Marks the control's area of the form for painting, and paints it at once.
    void Repaint();
    void Invalidate();

    // Draws the control into the form's buffer; controls with a window of their own draw nothing.
    virtual void Paint(PixelBuffer&) {}
    virtual bool HasOwnWindow() const { return false; }

    // Mouse input in the control's own coordinates, delivered by the form; they run the events.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();

    void ApplyProperty(const PropertySetting& setting) override;
    void ApplyEvent(PropertyId event, const TEventHandler& handler) override;

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

private:
    TControlParent* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    TAlign align_ = TAlign::alNone;
    TCursor cursor_ = TCursor::crDefault;
    std::string hint_;
    bool showHint_ = false;
};

}  // namespace vcl
