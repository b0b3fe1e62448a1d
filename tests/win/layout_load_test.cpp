// Loading a window's layout fails loudly, naming the line, when it names a handler the form does
// not have, a handler of the wrong kind, or a picture the program does not carry; and the
// program's own layouts load with every control bound, and its pictures decode to the artwork.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "WinTestSupport.h"
#include "app/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"
#include "vcl/TPicture.h"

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

// The bytes of an RCDATA resource of a module, empty when it has none of that name.
std::vector<uint8_t> ResourceBytes(HMODULE module, const char* name) {
    HRSRC res = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL data = res ? LoadResource(module, res) : nullptr;
    const uint8_t* bytes = data ? static_cast<const uint8_t*>(LockResource(data)) : nullptr;
    return bytes ? std::vector<uint8_t>(bytes, bytes + SizeofResource(module, res)) : std::vector<uint8_t>();
}

// Every picture the program carries, read from its resources as the image controls read it,
// is pixel for pixel the 24-bit picture drawn beside the layouts; and this test program carries
// the very bytes of recorte.exe's resources.
TEST(LayoutLoad, ThePicturesAreTheArtworkPixelForPixel) {
    HMODULE exe = LoadLibraryExA(RECORTE_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr) << RECORTE_EXE;
    for (const char* name : {"FONDO", "IZ_AR", "DE_AR", "IZ_AB", "DE_AB", "PANTALLA", "LOGO"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> carried = ResourceBytes(nullptr, name);
        EXPECT_FALSE(carried.empty());
        EXPECT_EQ(carried, ResourceBytes(exe, name));

        std::string file = name;
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const std::vector<uint8_t> referenceBytes = wintest::ReadFileBytes(RECORTE_RESOURCES "/" + file + ".bmp");
        ASSERT_GT(referenceBytes.size(), 30u);
        EXPECT_EQ(referenceBytes[28], 24) << "the reference is the 24-bit picture";
        const vcl::BmpPixels reference = vcl::BmpCodec::Decode(referenceBytes.data(), referenceBytes.size());

        vcl::TPicture picture;
        picture.LoadFromResource(name);
        ASSERT_EQ(picture.Width(), reference.width);
        ASSERT_EQ(picture.Height(), reference.height);
        EXPECT_TRUE(std::equal(reference.pixels.begin(), reference.pixels.end(), picture.Pixels()));
    }
    FreeLibrary(exe);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
