#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "vcl/Exceptions.h"
#include "vcl/TComponent.h"

namespace vcl {

class TControl;
class TEdit;
struct LayoutNode;

// A top-level window and the controls on it. Its layout is data read from the program's
// resources; handlers are bound by name. The window itself is created when first needed, and
// created anew (losing its region) when FormStyle changes.
class TForm : public TComponent {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // The window; created on first use.
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int ClientWidth() const { return width_; }  // borderless: the client area is the whole window
    int ClientHeight() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Asks OnCanResize first (also for a pure move), then moves and sizes the window.
    void SetBounds(int left, int top, int width, int height);

    TColor Color() const { return color_; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TPosition Position() const { return position_; }
    const std::string& Caption() const { return caption_; }
    bool Visible() const { return visible_; }
    // The layout's Visible: the application shows such a form as soon as it is created.
    bool VisibleAtCreation() const { return visibleAtCreation_; }

    // Shows the window, brings it to the front and paints it; the first showing places a
    // poDesktopCenter form in the middle of the primary screen.
    void Show();
    void Hide();
    // Asks OnCloseQuery; the main form then ends the program, any other form is hidden.
    void Close();
    // Paints the whole window now.
    void Repaint();
    // Paints whatever is marked for painting now.
    void Update();
    void InvalidateArea(int left, int top, int width, int height);

    // Whether Show() activates the window; a form that only decorates the screen sets it false.
    bool ActivateOnShow = true;

    // The topmost visible control at a point of the client area, or nullptr.
    TControl* ControlAt(int x, int y) const;
    const std::vector<TControl*>& Controls() const { return controls_; }

    bool ApplyProperty(const LayoutProperty& property) override;
    bool ApplyEvent(const std::string& event, const TEventHandler& handler) override;

    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;
    TCanResizeEvent OnCanResize;
    TKeyEvent OnKeyDown;

    // Brings the window to the front as the active window with the keyboard focus, unless it
    // has them already (activating it runs OnActivate).
    void TakeKeyboard();

protected:
    // Reads the layout resource of that name (the form's class name): creates the controls in
    // order, sets every property and binds every handler. Fails with ELayoutError naming the line.
    void LoadLayout(const std::string& className);
    void LoadLayoutText(std::string_view text, const std::string& className, const std::string& source);
    // The form's handler of that name, empty when it has none.
    virtual TEventHandler ResolveHandler(const std::string& name);

    // Looks up a control of the layout by name and class; ELayoutError when it is missing.
    template <class T>
    void BindControl(T*& field, const char* name) {
        field = dynamic_cast<T*>(FindComponent(name));
        if (!field) throw ELayoutError(Name() + ": the layout has no control " + name + " of the expected class");
    }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void CreateHandle();
    void DestroyHandle();
    void RecreateHandle();
    void Paint(HWND hwnd);
    void PaintRect(HDC dc, const RECT& r);
    void AlignControls();
    void MouseButton(UINT msg, WPARAM wParam, LPARAM lParam);
    void MouseMove(WPARAM wParam, LPARAM lParam);
    // Asks for WM_MOUSELEAVE when the mouse leaves the window, unless already asked.
    void TrackLeave();
    bool SetControlCursor();
    void ApplyLayoutProperty(TComponent* target, const std::string& className, const struct LayoutProperty& p,
                             const std::string& source);
    TEdit* EditOf(HWND child) const;

    HWND handle_ = nullptr;
    HFONT font_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TColor color_ = clBtnFace;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TPosition position_ = TPosition::poDesigned;
    std::string caption_;
    std::string fontName_ = "MS Sans Serif";
    int fontHeight_ = -11;
    bool visible_ = false;
    bool visibleAtCreation_ = false;
    bool shownOnce_ = false;
    bool trackingLeave_ = false;
    std::vector<TControl*> controls_;
    TControl* captured_ = nullptr;  // the control a left-button press captured the mouse to
    TControl* pressed_ = nullptr;   // the control the left button went down on, for its click
    std::vector<uint32_t> paintPixels_;
};

}  // namespace vcl
