// Loading a window's layout fails loudly, naming the line, when it names a handler the form does
// not have, a handler of the wrong kind, or a picture the program does not carry; and the
// program's own layouts load with every control bound.

#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "app/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"

namespace {

// A form with one handler of each of two kinds, loading whatever layout text it is given.
class TTestForm : public vcl::TForm {
public:
    explicit TTestForm(vcl::TComponent* owner) : TForm(owner) {}
    void Load(const std::string& text) { LoadLayoutText(text, "TForm9", "test.form"); }
    void Clicked(vcl::TObject*) {}
    void Moved(vcl::TObject*, vcl::TShiftState, int, int) {}

protected:
    vcl::TEventHandler ResolveHandler(const std::string& name) override { return kHandlers.Bind(this, name); }

private:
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
        TTestForm form(nullptr);
        try {
            form.Load(r.text);
            EXPECT_EQ(r.message, nullptr) << "loaded: " << r.text;
        } catch (const vcl::ELayoutError& e) {
            ASSERT_NE(r.message, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
}

TEST(LayoutLoad, TheProgramsWindowsLoadWithEveryControlBound) {
    vcl::Application->Initialize();
    TForm1 selector(nullptr);
    TForm3 frame(nullptr);
    TForm4 logo(nullptr);
    EXPECT_EQ(selector.Width(), 115);
    EXPECT_EQ(selector.Height(), 55);
    EXPECT_EQ(selector.Controls().size(), 8u);  // seven pictures and buttons, and the edit field
    EXPECT_EQ(selector.Timer1->Interval(), 10u);
    EXPECT_TRUE(selector.Timer1->Enabled());
    EXPECT_EQ(selector.Pantalla->Hint(), "_Copiar Toda la Pantalla !");
    EXPECT_EQ(selector.Fondo->Hint(), "_Busque y Sit\xFA" "e la Imagen !");
    EXPECT_EQ(selector.Edit1->Text(), "Edit1");
    EXPECT_FALSE(selector.Pantalla->Transparent());
    EXPECT_EQ(selector.Pantalla->Picture()->BottomLeft(), 0xFFFFFFu);
    EXPECT_EQ(frame.Width(), 115);
    EXPECT_EQ(frame.Height(), 56);
    EXPECT_TRUE(logo.VisibleAtCreation());
    EXPECT_EQ(logo.Logo->Picture()->Width(), 371);
    EXPECT_EQ(logo.Logo->Picture()->Height(), 76);
    EXPECT_EQ(logo.Logo->Picture()->BottomLeft(), 0xE0DFE3u);  // 224, 223, 227
    EXPECT_TRUE(logo.Logo->Transparent());
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
