// The closing sequence in-process, where it fails: whatever the snapshot file holds when it is
// read back shows its error in the user's words and the program still ends; a folder at the
// name is left alone, the logo shown all the same.

#include <gtest/gtest.h>

#include "DialogWatcher.h"
#include "WinTestSupport.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"

using namespace wintest;

namespace {

// True when the close reached the end: the message loop was asked to stop.
bool QuitPosted() {
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) quit = true;
    return quit;
}

void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
    HANDLE f = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    if (!bytes.empty()) ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(f);
}

std::vector<uint8_t> ValidBmp(int width, int height) {
    vcl::BmpPixels image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * height, 0x123456);
    return vcl::BmpCodec::Encode(image, 24);
}

}  // namespace

TEST(Closing, FailuresAreShownAndTheProgramStillEnds) {
    std::vector<uint8_t> truncated = ValidBmp(40, 30);
    truncated.resize(truncated.size() - 100);
    struct Case {
        const char* name;
        bool logoCaptured;  // false: the logo window has no area, so the copy writes nothing and
                            // the read-back meets whatever the file holds
        std::vector<uint8_t> file;
        bool directory;
        const char* cause;  // after the file's full path; none: no box, the logo shows
    } cases[] = {
        {"garbage",
         false,
         {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'},
         false,
         ": no es una imagen BMP v\xC3\xA1lida."},
        {"truncated", false, truncated, false, ": no es una imagen BMP v\xC3\xA1lida."},
        {"missing", false, {}, false, ": el archivo ya no est\xC3\xA1."},
        // The exit leaves a folder at the name alone, and so does the closing sequence: its
        // snapshot is kept in memory.
        {"a folder at the name", true, {}, true, nullptr},
    };
    DialogWatcher dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterScratchFolder(std::string("closing-") + (c.directory ? "folder" : c.name));
        if (c.directory)
            CreateDirectoryA("BMP_tmp.bmp", nullptr);
        else if (!c.file.empty())
            WriteFile("BMP_tmp.bmp", c.file);
        char full[MAX_PATH];
        GetFullPathNameA("BMP_tmp.bmp", MAX_PATH, full, nullptr);
        Form1->Show();
        Form1->SetFormStyle(vcl::TFormStyle::fsStayOnTop);
        Form1->FormActivate(Form1);
        Form4->SetBounds(327, 347, c.logoCaptured ? 369 : 0, c.logoCaptured ? 73 : 0);
        Form4->Fondo->Picture()->Clear();
        QuitPosted();
        dialogs.Clear();
        // Through the exception display, as a click on the button runs it.
        vcl::TApplication::Guard([] { Form1->CerrarClick(Form1->Cerrar); });
        if (c.cause) {
            ASSERT_TRUE(PumpUntil([&] { return !dialogs.Texts().empty(); }, 3000));
            EXPECT_EQ(dialogs.Texts()[0], "No se pudo leer la imagen de " + std::string(full) + c.cause);
            EXPECT_EQ(dialogs.Texts().size(), 1u);
        } else {
            EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts()[0];
            EXPECT_EQ(Form4->Fondo->Picture()->Width(), 369) << "the logo shows over the desktop's copy";
        }
        EXPECT_TRUE(QuitPosted()) << "the program ends";
        EXPECT_FALSE(IsWindowVisible(Form1->Handle()));
        if (c.directory) {
            EXPECT_TRUE(GetFileAttributesA("BMP_tmp.bmp") & FILE_ATTRIBUTE_DIRECTORY) << "the folder stays";
        } else {
            EXPECT_FALSE(FileExists("BMP_tmp.bmp")) << "the exit clean-up ran";
        }
        RemoveDirectoryA("BMP_tmp.bmp");
    }
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartProgram();
    return RUN_ALL_TESTS();
}
