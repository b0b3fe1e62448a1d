// Loading a window's layout fails loudly, naming the line, when it names a handler the form does
// not have, a handler of the wrong kind, or a picture the program does not carry; every property
// and event a class describes reaches its object; the program's own layouts load with every
// control bound, and its pictures decode to the artwork.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>

#include "app/ProgramForms.h"
#include "WinTestSupport.h"
#include "vcl/core/LayoutSchema.h"
#include "vcl/core/PixelBuffer.h"
#include "vcl/layout/LayoutLoader.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "precision/Lupa.h"
#include "precision/Medida.h"
#include "selector/selector_form.h"
#include "vcl/win32/TPicture.h"

namespace {

// A form with one handler of each of two kinds, loading whatever layout text it is given.
class TTestForm : public vcl::TForm {
public:
    explicit TTestForm(vcl::TComponent* owner) : TForm(owner) {}
    // "TForm9" is the class the layout has to declare, and "test.form" is the source name the
    // loader puts in front of the line number, so the expected messages begin with "test.form:".
    void Load(const std::string& text) { vcl::LayoutLoader::LoadText(*this, text, "TForm9", "test.form"); }
    // The two handlers do nothing because only their signatures matter: Clicked takes the sender
    // alone and Moved also takes a shift state and two coordinates. Rows that assign one to an
    // event of another shape must fail.
    void Clicked(vcl::TObject*) {}
    void Moved(vcl::TObject*, vcl::TShiftState, int, int) {}

protected:
    // The loader's way from a handler name in the text to a method of this form. A name that is
    // not in kHandlers has to end as the "unknown handler" error.
    vcl::TEventHandler ResolveHandler(const std::string& name) override { return kHandlers.Bind(this, name); }

private:
    // One table serves every instance. It holds member pointers without an object, and Bind ties
    // the chosen one to the form being loaded.
    static inline const vcl::HandlerTable<TTestForm> kHandlers = {
        {"Clicked", &TTestForm::Clicked},
        {"Moved", &TTestForm::Moved},
    };
};

std::string Layout(const std::string& imageLines) {
    return "object Form9: TForm9\n"
           "  Width = 50\n"
           "  object Img: TImage\n" +
           imageLines + "  end\nend\n";
}

}  // namespace

TEST(LayoutLoad, BadReferencesNameTheLine) {
    struct Row {
        std::string text;
        // Part of the expected error text, or null when the layout has to load without an
        // exception.
        const char* message;
    } rows[] = {
        {Layout("    OnClick = Clicked\n    OnMouseMove = Moved\n"), nullptr},
        {Layout("    Left = 1\n    OnClick = Nobody\n"), "test.form:5: unknown handler 'Nobody'"},
        {Layout("    OnClick = Moved\n"), "test.form:4: handler 'Moved' does not fit OnClick"},
        {Layout("    OnMouseDown = Clicked\n"), "test.form:4: handler 'Clicked' does not fit OnMouseDown"},
        {Layout("    Picture = 'NO_SUCH_PICTURE'\n"), "test.form:4: Picture resource NO_SUCH_PICTURE not found"},
        {Layout("    Colour = clRed\n"), "test.form:4: unknown property 'Colour'"},
        {"object Form9: TForm8\nend\n", "test.form:1: the layout is of TForm8, not of TForm9"},
    };
    for (const Row& r : rows) {
        // A new form for each row, so nothing a half-finished load left behind can affect the next
        // one.
        TTestForm form(nullptr);
        try {
            form.Load(r.text);
            // Reached only when Load did not throw, which is right just for the rows without a
            // message.
            EXPECT_EQ(r.message, nullptr) << "loaded: " << r.text;
        } catch (const vcl::ELayoutError& e) {
            // This has to stop the test before the next line, since std::string::find must not be
            // given a null pointer.
            ASSERT_NE(r.message, nullptr) << e.what();
            // A substring match, so the exception may carry more text around the expected part.
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
}

namespace {

// A form with a handler of every kind, each counting its calls; CloseQuery and CanResize refuse.
class TTableForm : public vcl::TForm {
public:
    explicit TTableForm(vcl::TComponent* owner) : TForm(owner) {}
    void Load(const std::string& text) { vcl::LayoutLoader::LoadText(*this, text, "TForm9", "table.form"); }
    // Finds the control that OnControl names C. T may be a base class such as TControl, so one
    // check can serve several control classes. It throws instead of returning null, and the loop
    // that runs the rows turns that into a failure of the one row.
    template <class T>
    T& Control() {
        auto* c = dynamic_cast<T*>(FindComponent("C"));
        if (!c) throw std::runtime_error("no control C of the expected class");
        return *c;
    }

    // Both are written by Called. They start afresh with each form, so a check can expect exactly
    // one call without resetting anything.
    int calls = 0;
    vcl::TObject* sender = nullptr;
    void Notified(vcl::TObject* s) { Called(s); }
    void Mouse(vcl::TObject* s, vcl::TMouseButton, vcl::TShiftState, int, int) { Called(s); }
    void Moved(vcl::TObject* s, vcl::TShiftState, int, int) { Called(s); }
    // Answers no through the reference parameter, so a check can tell that the form obeyed the
    // handler and did not merely call it.
    void Query(vcl::TObject* s, bool& canClose) {
        Called(s);
        canClose = false;
    }
    // Refuses the new size and leaves the two proposed dimensions as they came, so a size that
    // stays the same is due to the refusal alone.
    void Resize(vcl::TObject* s, int&, int&, bool& resize) {
        Called(s);
        resize = false;
    }
    // The key code of the last Key call, copied because the handler gets it by reference and only
    // for the length of the call.
    uint16_t key = 0;
    void Key(vcl::TObject* s, uint16_t& k, vcl::TShiftState) {
        Called(s);
        key = k;
    }

protected:
    vcl::TEventHandler ResolveHandler(const std::string& name) override { return kHandlers.Bind(this, name); }

private:
    void Called(vcl::TObject* s) {
        ++calls;
        sender = s;
    }
    // One entry for each handler signature used in the rows. A layout can name only what is listed
    // here, so a new handler method needs its entry too.
    static inline const vcl::HandlerTable<TTableForm> kHandlers = {
        {"Notified", &TTableForm::Notified}, {"Mouse", &TTableForm::Mouse},   {"Moved", &TTableForm::Moved},
        {"Query", &TTableForm::Query},       {"Resize", &TTableForm::Resize}, {"Key", &TTableForm::Key},
    };
};

// The lines go straight into the form's own block, between its heading and its end.
std::string OnForm(const std::string& lines) { return "object Form9: TForm9\n" + lines + "end\n"; }
// Puts formLines before the control and more after it, all inside the form. The order matters for
// the tab order row: C is read first and the controls in more come later. The class name is free,
// so a TTimer can be C as well as a visible control.
std::string OnControl(const std::string& className, const std::string& lines, const std::string& formLines = "",
                      const std::string& more = "") {
    return "object Form9: TForm9\n" + formLines + "  object C: " + className + "\n" + lines + "  end\n" + more +
           "end\n";
}

LONG Style(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE); }
std::wstring WindowText(HWND hwnd) {
    // Room for 63 characters and the terminating zero. GetWindowTextW cuts off longer text, which
    // the short captions compared here do not reach.
    wchar_t text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    return text;
}

// The pixels a control paints over a buffer of its size, in 0x00RRGGBB.
std::vector<uint32_t> Painted(vcl::TControl& c) {
    // Starts out black, so a pixel the control leaves unpainted reads as 0 and cannot pass for
    // red.
    std::vector<uint32_t> pixels(static_cast<size_t>(c.Width() * c.Height()), 0);
    // The control's own Left and Top are given as the buffer's origin, so its top left corner
    // falls on element 0 wherever it stands in the form.
    vcl::PixelBuffer buffer(pixels.data(), c.Width(), c.Height(), c.Left(), c.Top());
    c.Paint(buffer);
    return pixels;
}
// True when some pixel has more than 96 (0x60) more red than green. Pure red 0xFF0000 gives 255
// and passes, while a grey such as 0xC0C0C0 gives 0, as does yellow 0xFFFF00. The threshold lets
// softened letter edges count without demanding exact red. The casts to int keep a greener pixel's
// difference negative instead of wrapping round.
bool AnyReddish(const std::vector<uint32_t>& pixels) {
    for (uint32_t p : pixels)
        if (static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((p >> 8) & 0xFF) > 0x60) return true;
    return false;
}

using Check = std::function<void(TTableForm&)>;
// One property or event, a layout that sets it, and the proof that it arrived. The class and
// property names must be spelt as in LayoutSchema, because the test looks them up there and also
// compares them with the whole schema.
struct Row {
    std::string className;  // "TForm" for the form's own properties
    // A dotted name such as "Font.Color" is one property here, not a path of two.
    std::string property;
    std::string layout;
    // Run after the layout has loaded, on a form that no other row has touched.
    Check check;
};

// Every class's own properties; the properties all controls share and the mouse events are added
// for each class that has them.
std::vector<Row> Rows() {
    using namespace vcl;
    std::vector<Row> rows = {
        {"TForm", "Left", OnForm("  Left = 12\n"), [](TTableForm& f) { EXPECT_EQ(f.Left(), 12); }},
        {"TForm", "Top", OnForm("  Top = 34\n"), [](TTableForm& f) { EXPECT_EQ(f.Top(), 34); }},
        {"TForm", "Width", OnForm("  Width = 77\n"), [](TTableForm& f) { EXPECT_EQ(f.Width(), 77); }},
        {"TForm", "Height", OnForm("  Height = 66\n"), [](TTableForm& f) { EXPECT_EQ(f.Height(), 66); }},
        {"TForm", "ClientWidth", OnForm("  ClientWidth = 78\n"),
         [](TTableForm& f) {
             // The form has no frame around its client area, so the client width, the outer width
             // and the width of the real window must all be 78.
             EXPECT_EQ(f.ClientWidth(), 78);
             EXPECT_EQ(f.Width(), 78);
             EXPECT_EQ(wintest::WindowRect(f.Handle()).right - wintest::WindowRect(f.Handle()).left, 78);
         }},
        {"TForm", "ClientHeight", OnForm("  ClientHeight = 67\n"),
         [](TTableForm& f) {
             EXPECT_EQ(f.ClientHeight(), 67);
             EXPECT_EQ(f.Height(), 67);
         }},
        {"TForm", "Caption", OnForm("  Caption = 'T'#237'tulo'\n"),
         [](TTableForm& f) {
             // #237 in the layout is the character code 0xED, an i with an acute accent. The form
             // keeps it as one byte, while the window has to show it as the UTF-16 character
             // U+00ED, so this also covers the conversion between them.
             EXPECT_EQ(f.Caption(), "T\xEDtulo");
             EXPECT_EQ(WindowText(f.Handle()), L"T\u00EDtulo");
         }},
        {"TForm", "BorderStyle", OnForm("  BorderStyle = bsNone\n"),
         [](TTableForm& f) {
             EXPECT_EQ(f.BorderStyle(), TBorderStyle::bsNone);
             // All three bits are tested together, so any one of them left in the window style
             // fails the row.
             EXPECT_EQ(Style(f.Handle()) & (WS_CAPTION | WS_THICKFRAME | WS_BORDER), 0);
         }},
        {"TForm", "Color", OnForm("  Color = clRed\n"), [](TTableForm& f) { EXPECT_EQ(f.Color(), clRed); }},
        {"TForm", "Font.Name", OnForm("  Font.Name = 'Arial'\n"),
         [](TTableForm& f) { EXPECT_EQ(f.FontName(), "Arial"); }},
        {"TForm", "Font.Height", OnForm("  Font.Height = -20\n"),
         [](TTableForm& f) { EXPECT_EQ(f.FontHeight(), -20); }},
        {"TForm", "Font.Color", OnForm("  Font.Color = clYellow\n"),
         [](TTableForm& f) { EXPECT_EQ(f.FontColor(), clYellow); }},
        {"TForm", "FormStyle", OnForm("  FormStyle = fsStayOnTop\n"),
         [](TTableForm& f) {
             EXPECT_EQ(f.FormStyle(), TFormStyle::fsStayOnTop);
             EXPECT_TRUE(wintest::IsTopmost(f.Handle()));
         }},
        {"TForm", "Position", OnForm("  Position = poDesktopCenter\n"),
         [](TTableForm& f) { EXPECT_EQ(f.Position(), TPosition::poDesktopCenter); }},
        {"TForm", "Visible", OnForm("  Visible = True\n"), [](TTableForm& f) { EXPECT_TRUE(f.VisibleAtCreation()); }},
        {"TForm", "HorzScrollBar.Visible", OnForm("  HorzScrollBar.Visible = False\n"),
         [](TTableForm& f) { EXPECT_EQ(Style(f.Handle()) & WS_HSCROLL, 0); }},
        {"TForm", "VertScrollBar.Visible", OnForm("  VertScrollBar.Visible = False\n"),
         [](TTableForm& f) { EXPECT_EQ(Style(f.Handle()) & WS_VSCROLL, 0); }},
        {"TForm", "PixelsPerInch", OnForm("  PixelsPerInch = 120\n"),
         [](TTableForm& f) { EXPECT_EQ(f.PixelsPerInch(), 120); }},
        {"TForm", "OnActivate", OnForm("  OnActivate = Notified\n"),
         [](TTableForm& f) {
             // Calls the event directly. This proves that the handler was bound, not that
             // activating the window raises the event.
             f.OnActivate(&f);
             EXPECT_EQ(f.calls, 1);
         }},
        {"TForm", "OnCloseQuery", OnForm("  Visible = True\n  OnCloseQuery = Query\n"),
         [](TTableForm& f) {
             // The form has to be showing first, or its visibility after Close would say nothing
             // about the refusal.
             f.Show();
             f.Close();  // refused by the handler: the form stays
             EXPECT_EQ(f.calls, 1);
             EXPECT_TRUE(f.Visible());
         }},
        {"TForm", "OnCanResize", OnForm("  Width = 40\n  OnCanResize = Resize\n"),
         [](TTableForm& f) {
             f.SetBounds(0, 0, 90, 90);  // refused by the handler
             // The count shows that the handler was asked, and the width still being 40 instead of
             // 90 shows that its answer was kept.
             EXPECT_EQ(f.calls, 1);
             EXPECT_EQ(f.Width(), 40);
         }},
        {"TForm", "OnKeyDown", OnForm("  OnKeyDown = Key\n"),
         [](TTableForm& f) {
             // SendMessageW returns only after the window has handled the message, so the results
             // can be read at once without pumping messages.
             SendMessageW(f.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
             EXPECT_EQ(f.calls, 1);
             EXPECT_EQ(f.key, VK_ESCAPE);
             EXPECT_EQ(f.sender, &f);
         }},

        {"TImage", "Picture", OnControl("TImage", "    Picture = 'LOGO'\n"),
         [](TTableForm& f) {
             EXPECT_EQ(f.Control<TImage>().Picture()->Width(), 371);
             EXPECT_EQ(f.Control<TImage>().Picture()->Height(), 76);
         }},
        {"TImage", "Transparent", OnControl("TImage", "    Transparent = True\n"),
         [](TTableForm& f) { EXPECT_TRUE(f.Control<TImage>().Transparent()); }},
        // The caption is drawn in the form's font colour; without it the face is plain.
        {"TSpeedButton", "Caption",
         OnControl("TSpeedButton", "    Width = 30\n    Height = 20\n    Caption = 'WM'\n", "  Font.Color = clRed\n"),
         [](TTableForm& f) {
             // The same button is painted with and without its caption. The second painting shows
             // that the red came from the letters and not from the button's face.
             auto& button = f.Control<TSpeedButton>();
             EXPECT_EQ(button.Caption(), "WM");
             EXPECT_TRUE(AnyReddish(Painted(button)));
             button.SetCaption("");
             EXPECT_FALSE(AnyReddish(Painted(button)));
         }},
        {"TSpeedButton", "Flat", OnControl("TSpeedButton", "    Flat = True\n"),
         [](TTableForm& f) { EXPECT_TRUE(f.Control<TSpeedButton>().Flat()); }},
        {"TEdit", "Text", OnControl("TEdit", "    Text = 'Hola'\n"),
         [](TTableForm& f) {
             // The result is dropped because the call is made for its effect: the form's window
             // has to exist before the edit's window is examined.
             f.Handle();
             EXPECT_EQ(f.Control<TEdit>().Text(), "Hola");
             EXPECT_EQ(WindowText(f.Control<TEdit>().Handle()), L"Hola");
         }},
        // Created C, D, E; Tab visits D, C, E.
        {"TEdit", "TabOrder",
         OnControl("TEdit", "    TabOrder = 1\n", "",
                   "  object D: TEdit\n    TabOrder = 0\n  end\n  object E: TEdit\n    TabOrder = 2\n  end\n"),
         [](TTableForm& f) {
             f.Handle();
             auto& c = f.Control<TEdit>();
             auto* d = dynamic_cast<TEdit*>(f.FindComponent("D"));
             auto* e = dynamic_cast<TEdit*>(f.FindComponent("E"));
             // The assertion leaves only this lambda, before the null pointers would be used. The
             // remaining rows still run.
             ASSERT_TRUE(d && e);
             EXPECT_EQ(c.TabOrder(), 1);
             // FALSE asks for the next control and not the previous one. Creation order would put
             // D after C, so finding C after D shows that TabOrder decides.
             EXPECT_EQ(GetNextDlgTabItem(f.Handle(), d->Handle(), FALSE), c.Handle());
             EXPECT_EQ(GetNextDlgTabItem(f.Handle(), c.Handle(), FALSE), e->Handle());
         }},
        {"TEdit", "ReadOnly", OnControl("TEdit", "    ReadOnly = True\n"),
         [](TTableForm& f) {
             f.Handle();
             EXPECT_TRUE(f.Control<TEdit>().ReadOnly());
             EXPECT_NE(Style(f.Control<TEdit>().Handle()) & ES_READONLY, 0);
             // The character goes straight to the edit's window, so neither keyboard focus nor a
             // message loop is needed.
             SendMessageW(f.Control<TEdit>().Handle(), WM_CHAR, 'x', 0);  // typing changes nothing
             EXPECT_EQ(GetWindowTextLengthW(f.Control<TEdit>().Handle()), 0);
         }},
        {"TEdit", "Font.Color", OnControl("TEdit", "    Font.Color = clRed\n"),
         [](TTableForm& f) { EXPECT_EQ(f.Control<TEdit>().FontColor(), clRed); }},
        {"TBevel", "Shape", OnControl("TBevel", "    Shape = bsFrame\n"),
         [](TTableForm& f) { EXPECT_EQ(f.Control<TBevel>().Shape(), TBevelShape::bsFrame); }},
        {"TBevel", "Style", OnControl("TBevel", "    Style = bsRaised\n"),
         [](TTableForm& f) { EXPECT_EQ(f.Control<TBevel>().Style(), TBevelStyle::bsRaised); }},
        // The caption in the form's font colour, on the label's colour; without it, the colour alone.
        {"TLabel", "Caption",
         OnControl("TLabel", "    Width = 40\n    Height = 20\n    Caption = '12 x 3'\n", "  Font.Color = clRed\n"),
         [](TTableForm& f) {
             auto& label = f.Control<TLabel>();
             EXPECT_EQ(label.Caption(), "12 x 3");
             EXPECT_TRUE(AnyReddish(Painted(label)));
             // Emptying the caption of the same label rules out its background as the source of
             // the red.
             label.SetCaption("");
             EXPECT_FALSE(AnyReddish(Painted(label)));
         }},
        {"TLabel", "Color", OnControl("TLabel", "    Width = 10\n    Height = 10\n    Color = clRed\n"),
         [](TTableForm& f) {
             EXPECT_EQ(f.Control<TLabel>().Color(), clRed);
             // Element 55 of a label 10 pixels wide is column 5 of row 5, near the middle. clRed
             // is 0x0000FF in the VCL's order, with red in the low byte, so the painted 0xFF0000
             // also shows that the channels were swapped.
             EXPECT_EQ(Painted(f.Control<TLabel>())[55], 0xFF0000u);
         }},
        // Right-aligned text leaves the left half of a wide label blank.
        {"TLabel", "Alignment",
         OnControl("TLabel", "    Width = 120\n    Height = 20\n    Caption = 'W'\n    Alignment = taRightJustify\n",
                   "  Font.Color = clRed\n"),
         [](TTableForm& f) {
             auto& label = f.Control<TLabel>();
             EXPECT_EQ(label.Alignment(), TAlignment::taRightJustify);
             const std::vector<uint32_t> pixels = Painted(label);
             std::vector<uint32_t> left, right;
             // Pixel (x, y) is element y * 120 + x. Columns 0 to 59 go to the left half and 60 to
             // 119 to the right, so the single W has to fit within 60 pixels.
             for (int y = 0; y < 20; ++y)
                 for (int x = 0; x < 120; ++x) (x < 60 ? left : right).push_back(pixels[size_t(y) * 120 + x]);
             EXPECT_FALSE(AnyReddish(left));
             EXPECT_TRUE(AnyReddish(right));
         }},
        {"TMagnifier", "Zoom", OnControl("TMagnifier", "    Width = 50\n    Height = 50\n    Zoom = 16\n"),
         [](TTableForm& f) {
             EXPECT_EQ(f.Control<TMagnifier>().Zoom(), 16);
             // Each screen point is drawn 16 pixels wide, and 48 / 16 = 3 of them fit across.
             EXPECT_EQ(f.Control<TMagnifier>().SpanX(), 3);  // 48 pixels inside the border
         }},
        {"TTimer", "Interval", OnControl("TTimer", "    Interval = 250\n"),
         [](TTableForm& f) { EXPECT_EQ(f.Control<TTimer>().Interval(), 250u); }},
        {"TTimer", "Enabled", OnControl("TTimer", "    Enabled = False\n"),
         [](TTableForm& f) { EXPECT_FALSE(f.Control<TTimer>().Enabled()); }},
        {"TTimer", "OnTimer", OnControl("TTimer", "    Interval = 10\n    OnTimer = Notified\n"),
         [](TTableForm& f) {
             // Timer messages arrive only while messages are being pumped. The condition is "more
             // than 0" because a 10 ms interval may bring several ticks before the wait ends.
             EXPECT_TRUE(wintest::PumpUntil([&] { return f.calls > 0; }, 2000));  // a real tick
             EXPECT_EQ(f.sender, &f.Control<TTimer>());
         }},
    };
    // These six classes are checked through TControl, so each adds nine rows, 54 in all. A new
    // control class has to be added here, or the completeness check at the end of the test reports
    // its shared properties as missing.
    for (const char* cls : {"TImage", "TSpeedButton", "TEdit", "TBevel", "TLabel", "TMagnifier"}) {
        const std::vector<Row> control = {
            {cls, "Left", OnControl(cls, "    Left = 5\n"),
             [](TTableForm& f) { EXPECT_EQ(f.Control<TControl>().Left(), 5); }},
            {cls, "Top", OnControl(cls, "    Top = 6\n"),
             [](TTableForm& f) { EXPECT_EQ(f.Control<TControl>().Top(), 6); }},
            {cls, "Width", OnControl(cls, "    Width = 17\n"),
             [](TTableForm& f) { EXPECT_EQ(f.Control<TControl>().Width(), 17); }},
            {cls, "Height", OnControl(cls, "    Height = 18\n"),
             [](TTableForm& f) { EXPECT_EQ(f.Control<TControl>().Height(), 18); }},
            {cls, "Cursor", OnControl(cls, "    Cursor = crHandPoint\n"),
             [](TTableForm& f) { EXPECT_EQ(f.Control<TControl>().Cursor(), TCursor::crHandPoint); }},
            {cls, "Hint", OnControl(cls, "    Hint = 'S'#237'!'\n"),
             [](TTableForm& f) { EXPECT_EQ(f.Control<TControl>().Hint(), "S\xED!"); }},
            {cls, "ShowHint", OnControl(cls, "    ShowHint = True\n"),
             [](TTableForm& f) { EXPECT_TRUE(f.Control<TControl>().ShowHint()); }},
            {cls, "Visible", OnControl(cls, "    Width = 9\n    Height = 9\n    Visible = False\n"),
             [](TTableForm& f) {
                 EXPECT_FALSE(f.Control<TControl>().Visible());
                 // The 9 by 9 size gives the point something to hit if the control were visible,
                 // so an empty answer is due to Visible = False.
                 EXPECT_EQ(f.ControlAt(1, 1), nullptr);
             }},
            {cls, "Align", OnControl(cls, "    Align = alClient\n", "  Width = 40\n  Height = 30\n"),
             [](TTableForm& f) {
                 auto& c = f.Control<TControl>();
                 EXPECT_EQ(c.Align(), TAlign::alClient);
                 // The layout gives the control no size of its own, so 40 by 30 can only come from
                 // filling the form.
                 EXPECT_EQ(c.Width(), 40);
                 EXPECT_EQ(c.Height(), 30);
             }},
        };
        rows.insert(rows.end(), control.begin(), control.end());
    }
    for (const char* cls : {"TImage", "TSpeedButton"}) {
        // These checks only raise the event. What must follow is the same for all four and is
        // added below.
        const std::vector<Row> mouse = {
            {cls, "OnClick", OnControl(cls, "    OnClick = Notified\n"),
             [](TTableForm& f) { f.Control<TControl>().Click(); }},
            {cls, "OnMouseDown", OnControl(cls, "    OnMouseDown = Mouse\n"),
             [](TTableForm& f) { f.Control<TControl>().MouseDown(TMouseButton::mbLeft, {}, 1, 1); }},
            {cls, "OnMouseMove", OnControl(cls, "    OnMouseMove = Moved\n"),
             [](TTableForm& f) { f.Control<TControl>().MouseMove({}, 1, 1); }},
            {cls, "OnMouseUp", OnControl(cls, "    OnMouseUp = Mouse\n"),
             [](TTableForm& f) { f.Control<TControl>().MouseUp(TMouseButton::mbLeft, {}, 1, 1); }},
        };
        for (const Row& row : mouse) {
            // A copy, because the row belongs to a vector that is destroyed at the end of this
            // pass, while the lambda that holds the check runs much later. Capturing the row by
            // reference would leave it dangling.
            const Check run = row.check;
            rows.push_back({row.className, row.property, row.layout, [run](TTableForm& f) {
                                run(f);
                                EXPECT_EQ(f.calls, 1);
                                EXPECT_EQ(f.sender, &f.Control<TControl>());
                            }});
        }
    }
    return rows;
}

}  // namespace

TEST(LayoutLoad, EveryDescribedPropertyAndEventReachesItsObject) {
    vcl::Application->Initialize(ProgramForms::kName);
    std::set<std::string> covered;
    for (const Row& row : Rows()) {
        // Adds the class and property to every failure reported in this pass, since the checks
        // share the same few lines of code.
        SCOPED_TRACE(row.className + "." + row.property);
        // The first half of the comparison with the schema: a row for something not described
        // stops the test before its layout is loaded.
        ASSERT_NE(vcl::LayoutSchema::Find(row.className, row.property), nullptr) << "not described";
        // Noted before the check runs, so a row that fails is not also reported below as missing.
        covered.insert(row.className + "." + row.property);
        TTableForm form(nullptr);
        try {
            form.Load(row.layout);
            // Inside the try block, so an exception from a check, such as a missing control C,
            // fails its own row and the loop goes on.
            row.check(form);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Every property and event of every description has its row above.
    std::vector<const vcl::ClassInfo*> classes = {&vcl::LayoutSchema::Form()};
    // The form's description is kept apart from those of the controls, so the two are joined here
    // for one loop to go through.
    for (const vcl::ClassInfo& c : vcl::LayoutSchema::ControlClasses()) classes.push_back(&c);
    // The second half of the comparison, from the schema to the rows. Describing a new property
    // without writing a row for it fails here with its name, such as "TEdit.TabOrder has no row".
    for (const vcl::ClassInfo* c : classes)
        for (const vcl::PropertyList& part : c->parts)
            for (const vcl::PropertyInfo& p : part)
                EXPECT_EQ(covered.count(std::string(c->name) + "." + p.name), 1u)
                    << c->name << "." << p.name << " has no row";
}

TEST(LayoutLoad, TheProgramsWindowsLoadWithEveryControlBound) {
    vcl::Application->Initialize(ProgramForms::kName);
    TForm1 selector(nullptr);
    TForm3 frame(nullptr);
    TForm4 logo(nullptr);
    EXPECT_EQ(selector.Width(), 115);
    EXPECT_EQ(selector.Height(), 55);
    EXPECT_EQ(selector.Controls().size(), 8u);  // seven pictures and buttons, and the edit field
    EXPECT_EQ(selector.Timer1->Interval(), 10u);
    EXPECT_TRUE(selector.Timer1->Enabled());
    EXPECT_EQ(selector.Pantalla->Hint(), "_Copiar Toda la Pantalla !");
    // The literal is split after \xFA because a hexadecimal escape takes in every hex digit that
    // follows. The e of the next word would be read as part of the number.
    EXPECT_EQ(selector.Fondo->Hint(),
              "_Busque y Sit\xFA"
              "e la Imagen !");
    EXPECT_EQ(selector.Edit1->Text(), "Edit1");
    EXPECT_TRUE(selector.Pantalla->Transparent());  // see-through until the mouse comes over it
    // White in the bottom left corner matters because VCL bitmaps by default take their
    // transparent colour from that pixel.
    EXPECT_EQ(selector.Pantalla->Picture()->BottomLeft(), 0xFFFFFFu);
    EXPECT_EQ(frame.Width(), 115);
    EXPECT_EQ(frame.Height(), 56);
    EXPECT_TRUE(logo.VisibleAtCreation());
    EXPECT_EQ(logo.Logo->Picture()->Width(), 371);
    EXPECT_EQ(logo.Logo->Picture()->Height(), 76);
    EXPECT_EQ(logo.Logo->Picture()->BottomLeft(), 0xE0DFE3u);  // 224, 223, 227
    EXPECT_TRUE(logo.Logo->Transparent());
    TForm5 readout(nullptr);
    TForm6 magnifier(nullptr);
    EXPECT_EQ(readout.Label1->Caption(), "0 x 0");
    EXPECT_EQ(readout.Label1->Alignment(), vcl::TAlignment::taCenter);
    EXPECT_EQ(readout.FormStyle(), vcl::TFormStyle::fsStayOnTop);
    // Unlike the logo, this window and the magnifier must load hidden.
    EXPECT_FALSE(readout.VisibleAtCreation());
    EXPECT_EQ(magnifier.Magnifier1->Zoom(), 8);
    // 17 points at 8 pixels each take up 136 pixels.
    EXPECT_EQ(magnifier.Magnifier1->SpanX(), 17);
    EXPECT_EQ(magnifier.FormStyle(), vcl::TFormStyle::fsStayOnTop);
    EXPECT_FALSE(magnifier.VisibleAtCreation());
}

// The bytes of an RCDATA resource of a module, empty when it has none of that name.
std::vector<uint8_t> ResourceBytes(HMODULE module, const char* name) {
    // The type is written as the number 10 in its ANSI form because the RT_RCDATA macro changes
    // its character type with UNICODE and might not suit FindResourceA.
    HRSRC res = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    // Each step runs only if the one before it succeeded, so a missing resource falls through to
    // the empty result.
    HGLOBAL data = res ? LoadResource(module, res) : nullptr;
    const uint8_t* bytes = data ? static_cast<const uint8_t*>(LockResource(data)) : nullptr;
    // The locked memory belongs to the module, so the bytes are copied out and stay valid after
    // the module is freed. The size comes from SizeofResource, as the data carries no end mark.
    return bytes ? std::vector<uint8_t>(bytes, bytes + SizeofResource(module, res)) : std::vector<uint8_t>();
}

// Every picture the program carries, read from its resources as the image controls read it,
// is pixel for pixel the 24-bit picture drawn beside the layouts; and this test program carries
// the very bytes of recorte.exe's resources.
TEST(LayoutLoad, ThePicturesAreTheArtworkPixelForPixel) {
    // The paths come as the source's UTF-8 and are read as UTF-16, so that a checkout path with
    // letters outside the ANSI code page works.
    HMODULE exe = LoadLibraryExW(L"" RECORTE_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // The test must stop here on failure. A null module means the running program to
    // FindResourceA, so the comparison below would set this program's resources against themselves
    // and pass. Loading as a data file runs none of the program's code, yet its resources can
    // still be read.
    ASSERT_NE(exe, nullptr) << RECORTE_EXE;
    for (const char* name : {"FONDO", "IZ_AR", "DE_AR", "IZ_AB", "DE_AB", "PANTALLA", "LOGO"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> carried = ResourceBytes(nullptr, name);
        // Needed besides the comparison, because a picture missing from both programs would give
        // two empty vectors, which are equal.
        EXPECT_FALSE(carried.empty());
        EXPECT_EQ(carried, ResourceBytes(exe, name));

        std::string file = name;
        // The resource FONDO has its artwork in fondo.bmp. The parameter is an unsigned char
        // because tolower is undefined for negative values.
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // The name is widened character by character, which is right only because these names are
        // plain ASCII. The empty L"" before the path macro makes the whole joined literal wide.
        std::ifstream in(
            std::filesystem::path(L"" RECORTE_RESOURCES L"/" + std::wstring(file.begin(), file.end()) + L".bmp"),
            std::ios::binary);
        const std::vector<uint8_t> referenceBytes{std::istreambuf_iterator<char>(in), {}};
        // A file that could not be opened reads as empty and stops here, before the byte at offset
        // 28 is used.
        ASSERT_GT(referenceBytes.size(), 30u);
        // The bit count of a BMP sits 14 bytes into the info header, which follows a 14-byte file
        // header, hence offset 28. It is stored low byte first, so 24 is found in this byte.
        EXPECT_EQ(referenceBytes[28], 24) << "the reference is the 24-bit picture";
        const vcl::BmpPixels reference = vcl::BmpCodec::Decode(referenceBytes.data(), referenceBytes.size());

        vcl::TPicture picture;
        picture.LoadFromResource(name);
        // Both sizes have to match before the pixels are compared. std::equal takes its length
        // from the reference alone and would read past the end of a smaller picture.
        ASSERT_EQ(picture.Width(), reference.width);
        ASSERT_EQ(picture.Height(), reference.height);
        EXPECT_TRUE(std::equal(reference.pixels.begin(), reference.pixels.end(), picture.Pixels()));
    }
    FreeLibrary(exe);
}

int main(int argc, char** argv) {
    // Takes Google Test's own options, such as a test filter, out of argv before the tests run.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
