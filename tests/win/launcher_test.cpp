// Where the editor hand-off looks for Paint: only the system and Windows directories and the
// absolute entries of PATH, never the working directory or a relative entry; and the shell's
// opening of the file when there is no Paint.

#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "selector/EditorLauncher.h"

using namespace wintest;

namespace {

std::string SystemPaint() {
    char dir[MAX_PATH];
    GetSystemDirectoryA(dir, MAX_PATH);
    return std::string(dir) + "\\mspaint.exe";
}

// CreateDirectoryA's result is ignored, so a folder that already exists, such as the scratch
// folder itself, is fine. The source is the system's own copy, so planting has to come before
// SystemPaintHidden moves that copy away.
void Plant(const std::string& dir) {
    CreateDirectoryA(dir.c_str(), nullptr);
    CopyFileA(SystemPaint().c_str(), (dir + "\\mspaint.exe").c_str(), FALSE);
}

// Moves the system's Paint aside for the life of the object.
struct SystemPaintHidden {
    // Renaming inside the system directory needs the rights to do so; the outcome is kept in
    // moved, and the tests assert it before relying on Paint being absent.
    SystemPaintHidden() { moved = MoveFileA(SystemPaint().c_str(), (SystemPaint() + ".aside").c_str()) != 0; }
    // Runs on leaving the test's scope, also when an ASSERT returns early, so Paint gets its name
    // back.
    ~SystemPaintHidden() { MoveFileA((SystemPaint() + ".aside").c_str(), SystemPaint().c_str()); }
    bool moved;
};

std::string Lower(std::string s) {
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TEST(Launcher, SystemDirectoryComesFirst) {
    const std::string cwd = EnterScratchFolder("launch-first");
    Plant(cwd);
    Plant(cwd + "\\abs");
    EXPECT_EQ(Lower(EditorLauncher::FindPaint(cwd + "\\abs;.")), Lower(SystemPaint()));
}

TEST(Launcher, OnlyAbsolutePathEntriesAreSearched) {
    const std::string cwd = EnterScratchFolder("launch-path");
    Plant(cwd);  // the working directory itself
    Plant(cwd + "\\rel");
    Plant(cwd + "\\abs two");
    Plant(cwd + "\\abs3");
    // Without this the system's copy would win and the PATH entries would never decide the result.
    SystemPaintHidden hidden;
    ASSERT_TRUE(hidden.moved);
    // The quoted row shows that quotes are stripped, that a space is kept and that the earlier
    // entry wins. In the row after it, a missing folder and an empty entry are passed over, and
    // the trailing backslash of abs3 is not doubled in the result.
    struct Row {
        std::string path;
        std::string found;  // empty: none
    } rows[] = {
        {"", ""},
        {".", ""},
        {"rel;.\\rel;..\\" + cwd.substr(cwd.rfind('\\') + 1) + "\\rel", ""},
        {"rel;" + cwd + "\\abs3", cwd + "\\abs3\\mspaint.exe"},
        {"\"" + cwd + "\\abs two\";" + cwd + "\\abs3", cwd + "\\abs two\\mspaint.exe"},
        {cwd + "\\missing;;" + cwd + "\\abs3\\", cwd + "\\abs3\\mspaint.exe"},
        {"\\" + cwd.substr(3) + "\\abs3", ""},  // drive-relative
    };
    for (const Row& r : rows) EXPECT_EQ(Lower(EditorLauncher::FindPaint(r.path)), Lower(r.found)) << r.path;
}

TEST(Launcher, WithoutPaintTheShellOpensTheFile) {
    const std::string cwd = EnterScratchFolder("launch-shell");
    Plant(cwd);
    Plant(cwd + "\\rel");
    {
        vcl::BmpPixels image;
        image.width = image.height = 2;
        image.pixels.assign(4, 0xFFFFFF);
        const std::vector<uint8_t> bytes = vcl::BmpCodec::Encode(image, 24);
        HANDLE f = CreateFileA("BMP_tmp.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(f);
    }
    SystemPaintHidden hidden;
    ASSERT_TRUE(hidden.moved);
    char oldPath[4096] = {};
    GetEnvironmentVariableA("PATH", oldPath, sizeof oldPath);
    // Both planted copies are made reachable through relative entries placed ahead of the real
    // PATH, so a search that accepted them would start the wrong program.
    SetEnvironmentVariableA("PATH", (std::string(".;rel;") + oldPath).c_str());
    // Counted before opening, so that the wait below is for a new line and not for one left by an
    // earlier run.
    const size_t before = RecorderLines().size();
    const bool opened = EditorLauncher::Open("BMP_tmp.bmp");
    // Restored before the checks, since the ASSERT below may leave the test.
    SetEnvironmentVariableA("PATH", oldPath);
    EXPECT_TRUE(opened);
    ASSERT_TRUE(WaitRecorderLines(before, 5000));
    const std::string line = Lower(RecorderLines().back());
    EXPECT_NE(line.find("\\recorder.exe\t"), std::string::npos) << "the shell's opening ran: " << line;
    EXPECT_NE(line.find("bmp_tmp.bmp"), std::string::npos) << line;
    EXPECT_EQ(line.find(Lower(cwd) + "\\mspaint.exe"), std::string::npos) << line;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
