// The snapshot file when it cannot be written or removed: a capture into a directory of that
// name, into a file held open without sharing or into a read-only file shows the file error,
// leaves what was there, starts no editor and leaves the selector usable; removing a file that is
// in use at the end fails quietly and the program still ends.
// (A handle of this process stands for another program's: sharing is checked across processes
// alike.)

#include <gtest/gtest.h>

#include "DialogWatcher.h"
#include "WinTestSupport.h"
#include "app/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"

using namespace wintest;

namespace {

const char kFile[] = "BMP_tmp.bmp";
const char kCreateError[] = "Cannot create file \"BMP_tmp.bmp\"";

void WriteKeep() {
    HANDLE f = CreateFileA(kFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, "keep", 4, &n, nullptr);
    CloseHandle(f);
}

HANDLE HoldOpen(DWORD share) {
    WriteKeep();
    return CreateFileA(kFile, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

bool Writable() {
    HANDLE f = CreateFileA(kFile, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    CloseHandle(f);
    return true;
}

// True when the close reached the end: the message loop was asked to stop.
bool QuitPosted() {
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) quit = true;
    return quit;
}

void ExpectSelectorUsable() {
    HWND h = Form1->Handle();
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(IsTopmost(h));
    EXPECT_EQ(WindowRect(h).right - WindowRect(h).left, 53);
    EXPECT_FALSE(ShapeContains(h, 26, 1)) << "top notch";
    EXPECT_FALSE(IsWindowVisible(Form3->Handle())) << "the frame is gone";
    EXPECT_FALSE(CornerDragActive);
}

// The two capture commands, run through the exception display as a click runs them; each
// returns the size of the picture it writes.
SIZE WholeScreen() {
    vcl::TApplication::Guard([] { Form1->PantallaClick(Form1->Pantalla); });
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}
SIZE Region() {
    vcl::TApplication::Guard([] {
        Form1->de_abMouseDown(Form1, vcl::TMouseButton::mbLeft, {}, 5, 5);
        const int x = Form1->AnchorX + 40, y = Form1->AnchorY + 30;
        MoveTo(x, y);  // the move handler samples the mouse there
        Release(x, y);
    });
    return SIZE{40, 30};
}

// A file the program cannot change or remove, as Windows keeps a read-only one. Root writes
// read-only files under Wine all the same, so there the file is also made immutable
// (chattr +i, run as a Unix program); Valid() says whether that took.
class ReadOnlyFile {
public:
    ReadOnlyFile() {
        WriteKeep();
        SetFileAttributesA(kFile, FILE_ATTRIBUTE_READONLY);
        if (Writable() && Chattr("+i")) PumpUntil([] { return !Writable(); }, 3000);
        valid_ = !Writable();
    }
    ~ReadOnlyFile() { Release(); }
    bool Valid() const { return valid_; }
    void Release() {
        SetFileAttributesA(kFile, FILE_ATTRIBUTE_NORMAL);
        if (FileExists(kFile) && !Writable() && Chattr("-i")) PumpUntil(Writable, 3000);
        SetFileAttributesA(kFile, FILE_ATTRIBUTE_NORMAL);
    }

private:
    // Starts chattr on the file; true when it started (Wine runs Unix programs). Its process
    // cannot be waited for from here: the caller waits for the file to change.
    static bool Chattr(const char* flag) {
        std::string commandLine = std::string("chattr ") + flag + " " + kFile;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessA("Z:\\usr\\bin\\chattr", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process))
            return false;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    }
    bool valid_ = false;
};

std::vector<std::string> folders;  // made by EnterFolder, removed at the end

// Empties the current folder of the snapshot file (or directory).
void ClearSnapshot() {
    SetFileAttributesA(kFile, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(kFile);
    RemoveDirectoryA(kFile);
}

// A fresh folder outside the Wine prefix when the test environment names one (an immutable file
// left behind by a killed run must not stop the prefix from being rebuilt), else under the
// temporary folder.
std::string EnterFolder(const std::string& name) {
    char unixDir[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("RECORTE_TEST_DIR", unixDir, MAX_PATH) || unixDir[0] != '/')
        return EnterScratchFolder(name);
    std::string dir = std::string("Z:") + unixDir + "\\files-" + name + "-" + std::to_string(GetCurrentProcessId());
    for (char& c : dir)
        if (c == '/') c = '\\';
    CreateDirectoryA(dir.c_str(), nullptr);
    SetCurrentDirectoryA(dir.c_str());
    ClearSnapshot();
    folders.push_back(dir);
    return dir;
}

void RemoveFolders() {
    for (const std::string& dir : folders)
        if (SetCurrentDirectoryA(dir.c_str())) {
            ClearSnapshot();
            SetCurrentDirectoryA("..");
            RemoveDirectoryA(dir.c_str());
        }
}

struct Command {
    const char* name;
    SIZE (*run)();
};

// Runs `command` against whatever the snapshot file is now, expecting the file error and no
// other effect; then, once `clear` has taken the obstacle away, the same command works.
template <class Clear>
void ExpectFileErrorThenRecovery(DialogWatcher& dialogs, SIZE (*command)(), Clear clear) {
    Form1->Show();
    Form1->SetFormStyle(vcl::TFormStyle::fsStayOnTop);
    Form1->SetBounds(200, 150, 53, 53);
    Form1->FormActivate(Form1);
    Pump(50);
    dialogs.Clear();
    size_t started = RecorderLines().size();
    command();
    ASSERT_TRUE(PumpUntil([&] { return !dialogs.Texts().empty(); }, 3000)) << "no error shown";
    EXPECT_NE(dialogs.Texts()[0].find(kCreateError), std::string::npos) << dialogs.Texts()[0];
    Pump(300);
    EXPECT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(RecorderLines().size(), started) << "no editor after a failed write";
    ExpectSelectorUsable();

    clear();
    dialogs.Clear();
    started = RecorderLines().size();
    const SIZE size = command();
    EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts()[0];
    EXPECT_EQ(ReadFileBytes(kFile).size(), 54u + size_t(size.cx) * size.cy * 4) << "the capture after";
    EXPECT_TRUE(WaitRecorderLines(started, 5000)) << "Paint after the capture after";
    ExpectSelectorUsable();
}

}  // namespace

TEST(Files, RegionIntoAnUnwritableFile) {
    DialogWatcher dialogs;
    {
        SCOPED_TRACE("a directory of that name");
        EnterFolder("dir");
        CreateDirectoryA(kFile, nullptr);
        ExpectFileErrorThenRecovery(dialogs, Region, [] {
            EXPECT_TRUE(GetFileAttributesA(kFile) & FILE_ATTRIBUTE_DIRECTORY) << "the directory stays";
            RemoveDirectoryA(kFile);
        });
    }
    {
        SCOPED_TRACE("held open without sharing");
        EnterFolder("held");
        HANDLE held = HoldOpen(0);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        ExpectFileErrorThenRecovery(dialogs, Region, [&] {
            CloseHandle(held);
            EXPECT_EQ(ReadFileBytes(kFile), std::vector<uint8_t>({'k', 'e', 'e', 'p'})) << "the old file is kept";
        });
    }
}

TEST(Files, CaptureIntoAReadOnlyFile) {
    DialogWatcher dialogs;
    const Command commands[] = {{"region", Region}, {"whole screen", WholeScreen}};
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        EnterFolder("readonly");
        ReadOnlyFile readOnly;
        if (!readOnly.Valid()) GTEST_SKIP() << "no way to make a file read-only for this user here";
        ExpectFileErrorThenRecovery(dialogs, c.run, [&] {
            EXPECT_EQ(ReadFileBytes(kFile), std::vector<uint8_t>({'k', 'e', 'e', 'p'})) << "the old file is kept";
            EXPECT_TRUE(GetFileAttributesA(kFile) & FILE_ATTRIBUTE_READONLY);
            readOnly.Release();
        });
    }
}

TEST(Files, RemovingAFileInUseAtTheEndFailsQuietly) {
    DialogWatcher dialogs;
    struct Row {
        const char* name;
        DWORD share;         // how the other program holds the file
        bool button;         // the close button (its capture fails too), else the platform's close
    } rows[] = {
        {"close request, held without sharing", 0, false},
        {"close request, held for reading as a viewer does", FILE_SHARE_READ, false},
        {"close button, held without sharing", 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EnterFolder("exit");
        HANDLE held = HoldOpen(r.share);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        Form1->Show();
        Form1->SetFormStyle(vcl::TFormStyle::fsStayOnTop);
        Form1->FormActivate(Form1);
        Form4->SetBounds(327, 347, 369, 73);
        QuitPosted();
        dialogs.Clear();
        if (r.button) vcl::TApplication::Guard([] { Form1->CerrarClick(Form1->Cerrar); });
        else SendMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(QuitPosted()) << "the program ends";
        Pump(300);
        EXPECT_FALSE(IsWindowVisible(Form1->Handle()));
        const std::vector<std::string> texts = dialogs.Texts();
        if (r.button) {
            ASSERT_EQ(texts.size(), 1u) << "only the capture's error";
            EXPECT_NE(texts[0].find(kCreateError), std::string::npos) << texts[0];
        } else {
            EXPECT_TRUE(texts.empty()) << texts[0];
        }
        EXPECT_TRUE(FileExists(kFile)) << "a file in use stays";
        CloseHandle(held);
        EXPECT_EQ(ReadFileBytes(kFile).size(), 4u);
    }
    // With a read-only file too.
    EnterFolder("exit-readonly");
    ReadOnlyFile readOnly;
    if (!readOnly.Valid()) return;
    Form1->Show();
    QuitPosted();
    dialogs.Clear();
    SendMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(QuitPosted()) << "the program ends";
    Pump(300);
    EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts()[0];
    EXPECT_TRUE(FileExists(kFile)) << "a read-only file stays";
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartProgram();
    const int status = RUN_ALL_TESTS();
    RemoveFolders();
    return status;
}
