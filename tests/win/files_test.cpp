// The snapshot file when it cannot be written or removed, or when something else sits at its
// name. A capture that cannot write the file still puts the picture on the clipboard, says so
// with the file's full path and the cause, leaves what was there exactly as it was and no new
// file beside it, starts no editor and leaves the selector usable; a link at the name is
// replaced, never written through. The exit removes only the program's own regular file.
// Working folders work to the deepest a program starts in; none is ever the Windows folder.
// (A handle of this process stands for another program's: sharing is checked across processes
// alike. Links, pipes, devices, immutable folders and a full disk are made by Unix programs,
// which Wine runs.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "DialogWatcher.h"
#include "WinTestSupport.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/Snapshot.h"
#include "selector/selector_form.h"

using namespace wintest;

namespace {

const char kFile[] = "BMP_tmp.bmp";
// What the box says (UTF-8, as the watcher reads it) before the full path, and after it.
const char kOnClipboardOnly[] = "La imagen est\xC3\xA1 en el portapapeles, pero no se pudo guardar en ";
const char kNoPermission[] = ": no hay permiso para escribir ah\xC3\xAD.";
const char kFolder[] = ": hay una carpeta con ese nombre.";
const char kNotAFile[] = ": hay algo con ese nombre que no es un archivo.";
const char kInUse[] = ": otro programa tiene el archivo abierto.";
const char kDiskFull[] = ": el disco est\xC3\xA1 lleno.";
const char kFolderGone[] = ": la carpeta ya no existe.";
const char kWindowsFolder[] =
    ": Recorte no guarda im\xC3\xA1genes en la carpeta de Windows; \xC3\xA1"
    "bralo desde otra carpeta.";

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

// The selector shown, on top and active, as after its first activation.
void ShowSelectorActive() {
    Form1->Show();
    Form1->SetFormStyle(vcl::TFormStyle::fsStayOnTop);
    Form1->FormActivate(Form1);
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
        if (!CreateProcessA("Z:\\usr\\bin\\chattr", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process))
            return false;
        // (A Unix program: no handles to close, see RunUnix.)
        if (process.hProcess) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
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

// The Unix path of a folder that EnterFolder made on drive Z:, empty for any other.
std::string UnixPath(const std::string& dir) {
    if (dir.size() < 3 || (dir[0] != 'Z' && dir[0] != 'z') || dir[1] != ':') return {};
    std::string path = dir.substr(2);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// The snapshot file's full path in UTF-8, as the watcher reads the box's text (a checkout path
// may hold letters outside ASCII).
std::string FullPathUtf8() {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(L"BMP_tmp.bmp", MAX_PATH, full, nullptr);
    char utf8[4 * MAX_PATH] = {};
    WideCharToMultiByte(CP_UTF8, 0, full, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

// `text` as one argument of a Windows command line: in double quotes, a quote inside as \" and
// the backslashes before one doubled.
std::string CommandLineWord(const std::string& text) {
    std::string word = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        word.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        word += c;
    }
    return word.append(2 * backslashes, '\\') + "\"";
}

// Runs `command` with the Unix shell in the Unix folder `where` and waits for it (up to 20 s);
// true when it succeeded. Its process cannot be waited for from here, so it leaves a mark. The
// folder reaches the shell as an argument of its own, never inside the script's text, so its
// path may hold anything (a space, a quote).
bool RunUnix(const std::string& where, const std::string& command) {
    static int runs = 0;
    const std::string mark = "unix-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
    const std::string markPath = where + "/../" + mark;
    const std::string script = "cd \"$1\" && { " + command + "; } >/dev/null 2>&1; echo $? >\"$1/../" + mark +
                               ".tmp\" && mv \"$1/../" + mark + ".tmp\" \"$1/../" + mark + "\"";
    std::string commandLine = "sh -c " + CommandLineWord(script) + " sh " + CommandLineWord(where);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA("Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    // A Unix program gets no process or thread handle here (Wine leaves the process's null and
    // whatever was on the stack in the thread's): closing that once closed this program's own
    // standard output, and the rest of the report went nowhere.
    if (process.hProcess) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    std::string windowsMark = "Z:" + markPath;
    for (char& c : windowsMark)
        if (c == '/') c = '\\';
    if (!PumpUntil([&] { return FileExists(windowsMark); }, 20000)) return false;
    const std::vector<uint8_t> status = ReadFileBytes(windowsMark);
    DeleteFileA(windowsMark.c_str());
    return !status.empty() && status[0] == '0';
}

// Turns a hang into a failure: a command that has not returned within `ms` ends the test
// program with a message naming it.
class Watchdog {
public:
    Watchdog(const char* what, DWORD ms) : what_(what), ms_(ms), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        thread_ = CreateThread(nullptr, 0, &Watchdog::Watch, this, 0, nullptr);
    }
    ~Watchdog() {
        SetEvent(done_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        CloseHandle(done_);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    static DWORD WINAPI Watch(void* self) {
        auto* w = static_cast<Watchdog*>(self);
        if (WaitForSingleObject(w->done_, w->ms_) == WAIT_TIMEOUT) {
            fprintf(stderr, "FAILED: %s hung for %lu ms\n", w->what_, static_cast<unsigned long>(w->ms_));
            fflush(stderr);
            ExitProcess(3);
        }
        return 0;
    }
    const char* what_;
    DWORD ms_;
    HANDLE done_;
    HANDLE thread_;
};

// The names in the current folder other than the snapshot's own and `keep`.
std::vector<std::string> OtherNames(const std::vector<std::string>& keep = {}) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("*", &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == ".." || name == kFile) continue;
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
}

// Runs `command` against whatever the snapshot file is now, expecting the file error and no
// other effect; then, once `clear` has taken the obstacle away, the same command works.
// The box names the full path and `cause`; the clipboard holds the capture; nothing new is left
// beside the file (`keep`: what the case itself put there).
template <class Clear>
void ExpectFileErrorThenRecovery(DialogWatcher& dialogs, SIZE (*command)(), const char* cause, Clear clear,
                                 const std::vector<std::string>& keep = {}) {
    Form1->Show();
    Form1->SetFormStyle(vcl::TFormStyle::fsStayOnTop);
    Form1->SetBounds(200, 150, 53, 53);
    Form1->FormActivate(Form1);
    Pump(50);
    dialogs.Clear();
    ASSERT_TRUE(PutTextOnClipboard());
    const std::string full = FullPathUtf8();
    size_t started = RecorderLines().size();
    SIZE size{};
    {
        Watchdog watchdog("a capture onto what is at the name", 20000);
        size = command();
    }
    ASSERT_TRUE(PumpUntil([&] { return !dialogs.Texts().empty(); }, 3000)) << "no error shown";
    EXPECT_EQ(dialogs.Texts()[0], kOnClipboardOnly + full + cause);
    Pump(300);
    EXPECT_EQ(dialogs.Texts().size(), 1u) << dialogs.Texts().back();
    EXPECT_EQ(RecorderLines().size(), started) << "no editor after a failed write";
    const std::vector<uint8_t> dib = ClipboardDib();
    EXPECT_EQ(dib.size(), 40u + size_t(size.cx) * size.cy * 4) << "the capture is on the clipboard";
    if (dib.size() >= 40) {
        EXPECT_EQ(reinterpret_cast<const BITMAPINFOHEADER*>(dib.data())->biWidth, size.cx);
        EXPECT_EQ(reinterpret_cast<const BITMAPINFOHEADER*>(dib.data())->biHeight, size.cy);
    }
    EXPECT_EQ(OtherNames(keep), std::vector<std::string>()) << "left beside it: " << Joined(OtherNames(keep));
    ExpectSelectorUsable();

    clear();
    dialogs.Clear();
    started = RecorderLines().size();
    size = command();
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
        ExpectFileErrorThenRecovery(dialogs, Region, kFolder, [] {
            EXPECT_TRUE(GetFileAttributesA(kFile) & FILE_ATTRIBUTE_DIRECTORY) << "the directory stays";
            RemoveDirectoryA(kFile);
        });
    }
    {
        SCOPED_TRACE("held open without sharing");
        EnterFolder("held");
        HANDLE held = HoldOpen(0);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        ExpectFileErrorThenRecovery(dialogs, Region, kInUse, [&] {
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
        ExpectFileErrorThenRecovery(dialogs, c.run, kNoPermission, [&] {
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
        DWORD share;  // how the other program holds the file
        bool button;  // the close button (its capture fails too), else the platform's close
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
        ShowSelectorActive();
        Form4->SetBounds(327, 347, 369, 73);
        QuitPosted();
        dialogs.Clear();
        if (r.button)
            vcl::TApplication::Guard([] { Form1->CerrarClick(Form1->Cerrar); });
        else
            SendMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(QuitPosted()) << "the program ends";
        Pump(300);
        EXPECT_FALSE(IsWindowVisible(Form1->Handle()));
        const std::vector<std::string> texts = dialogs.Texts();
        if (r.button) {
            ASSERT_EQ(texts.size(), 1u) << "only the capture's error";
            EXPECT_EQ(texts[0], "No se pudo guardar la imagen en " + FullPathUtf8() + kInUse);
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

// Rows made by the Unix shell in the folder: `setUp` puts something at the name, `after` must hold
// once the capture (or the exit) is done.
struct UnixRow {
    const char* name;
    const char* setUp;
    const char* after;
};

// The folder for a row made by the Unix shell; empty (and the test skipped) where it cannot be.
std::string EnterUnixFolder(const std::string& name) {
    const std::string unix = UnixPath(EnterFolder(name));
    // Emptied from Unix too: Paint's stand-in may still hold the last row's picture.
    if (unix.empty() || !RunUnix(unix, "rm -rf ./* && true")) return {};
    return unix;
}

TEST(Files, ALinkAtTheNameIsReplacedNeverWrittenThrough) {
    const UnixRow rows[] = {
        {"a link to another file", "echo target >target && ln -s target BMP_tmp.bmp",
         "test -f BMP_tmp.bmp && ! test -L BMP_tmp.bmp && grep -qx target target"},
        {"a dangling link", "ln -s nowhere BMP_tmp.bmp",
         "test -f BMP_tmp.bmp && ! test -L BMP_tmp.bmp && ! test -e nowhere"},
    };
    DialogWatcher dialogs;
    for (const UnixRow& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string unix = EnterUnixFolder("link");
        if (unix.empty()) GTEST_SKIP() << "Unix programs cannot be run from here";
        ASSERT_TRUE(RunUnix(unix, r.setUp));
        ShowSelectorActive();
        dialogs.Clear();
        const size_t started = RecorderLines().size();
        const SIZE size = Region();
        EXPECT_TRUE(WaitRecorderLines(started, 5000)) << "Paint opens the new picture";
        EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts()[0];
        EXPECT_TRUE(RunUnix(unix, r.after)) << "the link itself is replaced by the picture: " << r.after;
        EXPECT_EQ(ReadFileBytes(kFile).size(), 54u + size_t(size.cx) * size.cy * 4);
        EXPECT_EQ(ClipboardDib().size(), 40u + size_t(size.cx) * size.cy * 4);
    }
}

TEST(Files, CaptureOntoWhatIsNoFileNeverWaits) {
    const struct {
        UnixRow row;
        const char* cause;
        const Command command;
    } rows[] = {
        {{"a pipe", "mkfifo BMP_tmp.bmp", "test -p BMP_tmp.bmp"}, kNotAFile, {"whole screen", WholeScreen}},
        {{"a pipe", "mkfifo BMP_tmp.bmp", "test -p BMP_tmp.bmp"}, kNotAFile, {"region", Region}},
        {{"a device", "mknod BMP_tmp.bmp c 1 3", "test -c BMP_tmp.bmp"}, kNotAFile, {"region", Region}},
        {{"a socket", "python3 -c \"import socket; socket.socket(socket.AF_UNIX).bind('BMP_tmp.bmp')\"",
          "test -S BMP_tmp.bmp"},
         kNotAFile,
         {"region", Region}},
        {{"a link to a folder", "mkdir aim && ln -s aim BMP_tmp.bmp", "test -L BMP_tmp.bmp && test -d aim"},
         kFolder,
         {"region", Region}},
    };
    DialogWatcher dialogs;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.row.name) + ", " + r.command.name);
        const std::string unix = EnterUnixFolder("nofile");
        if (unix.empty()) GTEST_SKIP() << "Unix programs cannot be run from here";
        ASSERT_TRUE(RunUnix(unix, r.row.setUp));
        ExpectFileErrorThenRecovery(dialogs, r.command.run, r.cause,
                                    [&] {
                                        EXPECT_TRUE(RunUnix(unix, r.row.after)) << "left as it was: " << r.row.after;
                                        RunUnix(unix, "rm BMP_tmp.bmp");
                                    },
                                    {"aim"});
    }
}

TEST(Files, CaptureIntoAReadOnlyFolder) {
    DialogWatcher dialogs;
    const std::string unix = EnterUnixFolder("readonly-folder");
    if (unix.empty()) GTEST_SKIP() << "Unix programs cannot be run from here";
    WriteKeep();
    if (!RunUnix(unix, "chattr +i .")) GTEST_SKIP() << "no way to make a folder read-only for this user here";
    ExpectFileErrorThenRecovery(dialogs, Region, kNoPermission, [&] {
        RunUnix(unix, "chattr -i .");
        EXPECT_EQ(ReadFileBytes(kFile), std::vector<uint8_t>({'k', 'e', 'e', 'p'})) << "the old file is kept";
    });
}

TEST(Files, CaptureOntoAFullDisk) {
    DialogWatcher dialogs;
    const std::string dir = EnterFolder("full");
    const std::string unix = UnixPath(dir);
    if (unix.empty() || !RunUnix(unix, "mkdir -p disk && mount -t tmpfs -o size=8m tmpfs disk"))
        GTEST_SKIP() << "cannot mount a small disk (tmpfs) here: this needs root and mount rights";
    ASSERT_TRUE(SetCurrentDirectoryA((dir + "\\disk").c_str()));
    WriteKeep();
    RunUnix(unix + "/disk", "cat /dev/zero >fill");
    const Command commands[] = {{"region", Region}, {"whole screen", WholeScreen}};
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        ExpectFileErrorThenRecovery(
            dialogs, c.run, kDiskFull,
            [&] {
                EXPECT_EQ(ReadFileBytes(kFile), std::vector<uint8_t>({'k', 'e', 'e', 'p'})) << "the old file is kept";
                RunUnix(unix + "/disk", "rm fill");
            },
            {"fill"});
        ClearSnapshot();
        WriteKeep();
        RunUnix(unix + "/disk", "cat /dev/zero >fill");
    }
    ClearSnapshot();
    SetCurrentDirectoryA(dir.c_str());
    // Paint's stand-in may still have the last picture open: the disk goes once it lets go, or
    // is detached at once.
    RunUnix(unix,
            "for i in 1 2 3 4 5 6 7 8 9 10; do umount disk && break; sleep 0.3; done; "
            "if mountpoint -q disk; then umount -l disk; fi; rmdir disk");
    EXPECT_FALSE(RunUnix(unix, "mountpoint -q disk")) << "the small disk is gone";
}

TEST(Files, TheExitRemovesOnlyTheProgramsOwnFile) {
    const UnixRow rows[] = {
        {"its own regular file", "echo old >BMP_tmp.bmp", "! test -e BMP_tmp.bmp"},
        {"a link to another file", "echo target >target && ln -s target BMP_tmp.bmp",
         "test -L BMP_tmp.bmp && grep -qx target target"},
        {"a dangling link", "ln -s nowhere BMP_tmp.bmp", "test -L BMP_tmp.bmp"},
        {"a folder", "mkdir BMP_tmp.bmp", "test -d BMP_tmp.bmp"},
        {"a pipe", "mkfifo BMP_tmp.bmp", "test -p BMP_tmp.bmp"},
        {"a device", "mknod BMP_tmp.bmp c 1 3", "test -c BMP_tmp.bmp"},
        {"what a killed write left, and names that are not its own",
         "echo half >BMP_tmp.bmp.0123abcd.tmp && echo other >BMP_tmp.bmp.notmine.tmp && echo t >target && "
         "ln -s target BMP_tmp.bmp.89abcdef.tmp",
         "! test -e BMP_tmp.bmp.0123abcd.tmp && test -f BMP_tmp.bmp.notmine.tmp && test -L BMP_tmp.bmp.89abcdef.tmp && "
         "test -f target"},
    };
    DialogWatcher dialogs;
    for (const UnixRow& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string unix = EnterUnixFolder("exit-unix");
        if (unix.empty()) GTEST_SKIP() << "Unix programs cannot be run from here";
        ASSERT_TRUE(RunUnix(unix, r.setUp));
        Form1->Show();
        QuitPosted();
        dialogs.Clear();
        {
            Watchdog watchdog("the exit clean-up", 20000);
            SendMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
        }
        EXPECT_TRUE(QuitPosted()) << "the program ends";
        EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts()[0];
        EXPECT_TRUE(RunUnix(unix, r.after)) << r.after;
        RunUnix(unix, "rm -rf ./*");
    }
}

// A press that may lead to a capture gives the old picture a second name beside it, so that the
// new file's arrival frees nothing on its way; the second name goes with the capture, and with a
// press that leads to none. The old picture stays whole at its name until a new one replaces it.
TEST(Files, TheOldPicturesSecondNameLastsOnlyWhileACaptureMayFollow) {
    using vcl::TMouseButton;
    struct Row {
        const char* name;
        void (*press)();
        void (*end)();
        bool captures;
    };
    const Row rows[] = {
        {"a click on the icon", [] { Form1->PantallaMouseDown(Form1->Pantalla, TMouseButton::mbLeft, {}, 5, 5); },
         [] {
             vcl::TApplication::Guard([] { Form1->PantallaClick(Form1->Pantalla); });
             Form1->PantallaMouseUp(Form1->Pantalla, TMouseButton::mbLeft, {}, 5, 5);
         },
         true},
        {"a press on the icon released off it",
         [] { Form1->PantallaMouseDown(Form1->Pantalla, TMouseButton::mbLeft, {}, 5, 5); },
         [] { Form1->PantallaMouseUp(Form1->Pantalla, TMouseButton::mbLeft, {}, 40, 40); }, false},
        {"a corner drag", [] { Form1->de_abMouseDown(Form1, TMouseButton::mbLeft, {}, 5, 5); },
         [] {
             const int x = Form1->AnchorX + 40, y = Form1->AnchorY + 30;
             MoveTo(x, y);
             vcl::TApplication::Guard([x, y] { Release(x, y); });
         },
         true},
        {"a corner drag abandoned with Esc", [] { Form1->de_abMouseDown(Form1, TMouseButton::mbLeft, {}, 5, 5); },
         [] {
             MoveTo(Form1->AnchorX + 40, Form1->AnchorY + 30);
             uint16_t key = VK_ESCAPE;
             Form1->FormKeyDown(Form1, key, {});
             Release(Form1->AnchorX + 40, Form1->AnchorY + 30);
         },
         false},
        {"a corner drag released on the anchor's row",
         [] { Form1->de_abMouseDown(Form1, TMouseButton::mbLeft, {}, 5, 5); },
         [] {
             MoveTo(Form1->AnchorX + 40, Form1->AnchorY);
             Release(Form1->AnchorX + 40, Form1->AnchorY);
         },
         false},
    };
    DialogWatcher dialogs;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EnterFolder("second-name");
        WriteKeep();
        ShowSelectorActive();
        dialogs.Clear();
        r.press();
        const std::vector<std::string> held = OtherNames();
        ASSERT_EQ(held.size(), 1u) << "one second name beside the old picture: " << Joined(held);
        EXPECT_EQ(ReadFileBytes(held[0]), ReadFileBytes(kFile)) << "the second name holds the old picture";
        r.end();
        EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts()[0];
        EXPECT_TRUE(OtherNames().empty()) << "left beside the picture: " << Joined(OtherNames());
        const std::vector<uint8_t> now = ReadFileBytes(kFile);
        if (r.captures)
            EXPECT_GT(now.size(), 54u) << "the new picture took the name";
        else
            EXPECT_EQ(std::string(now.begin(), now.end()), "keep") << "the old picture stays";
    }
}

// The new file made during the pause before a copy goes again when nothing is written to it:
// the copy failed, the capture was forgotten, or the capture taken was another file's.
TEST(Files, ANewFileMadeBeforeTheCopyGoesWhenNothingIsWrittenToIt) {
    const CaptureRequest huge{vcl::Rect::Sized(0, 0, 60000, 60000), kFile, false};  // no bitmap that size
    const CaptureRequest small{vcl::Rect::Sized(0, 0, 8, 8), kFile, false};
    struct Row {
        const char* name;
        const CaptureRequest& prepared;
        void (*then)(Snapshot&);
    } rows[] = {
        {"the copy fails", huge,
         [](Snapshot& s) {
             EXPECT_THROW(s.Take(CaptureRequest{vcl::Rect::Sized(0, 0, 60000, 60000), kFile, false}),
                          vcl::ECaptureError);
         }},
        {"forgotten", small, [](Snapshot& s) { s.Forget(); }},
        {"another file taken", small,
         [](Snapshot& s) {
             s.Take(CaptureRequest{vcl::Rect::Sized(0, 0, 8, 8), "other.bmp", false});
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EnterFolder("made-before");
        WriteKeep();
        Snapshot snapshot;
        snapshot.Prepare(r.prepared);
        ASSERT_EQ(OtherNames().size(), 1u) << "the new file beside the name: " << Joined(OtherNames());
        r.then(snapshot);
        EXPECT_TRUE(OtherNames({"other.bmp"}).empty()) << "left beside the picture: " << Joined(OtherNames());
        const std::vector<uint8_t> now = ReadFileBytes(kFile);
        EXPECT_EQ(std::string(now.begin(), now.end()), "keep") << "the old picture stays";
    }
}

TEST(Files, CaptureIntoARemovedFolder) {
    DialogWatcher dialogs;
    const std::string dir = EnterFolder("removed");
    const std::string unix = UnixPath(dir);
    const std::string parent = unix.substr(0, unix.find_last_of('/'));
    const std::string leaf = unix.substr(parent.size() + 1);
    if (unix.empty() || !RunUnix(parent, "rmdir '" + leaf + "'"))
        GTEST_SKIP() << "Unix programs cannot be run from here";
    const Command commands[] = {{"region", Region}, {"whole screen", WholeScreen}};
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        ExpectFileErrorThenRecovery(dialogs, c.run, kFolderGone, [&] { RunUnix(parent, "mkdir '" + leaf + "'"); });
        ClearSnapshot();
        RunUnix(parent, "rmdir '" + leaf + "'");
    }
    RunUnix(parent, "mkdir -p '" + leaf + "'");
}

// A working folder whose full path has `length` characters, made the current directory (its
// path in the long form: a folder that deep is made through it).
bool EnterFolderOfLength(const std::string& base, size_t length) {
    // (`base` is in the system's code page; a checkout path may hold letters outside ASCII.)
    std::wstring path(base.size(), L'\0');
    path.resize(size_t(MultiByteToWideChar(CP_ACP, 0, base.data(), int(base.size()), path.data(), int(path.size()))));
    CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    while (path.size() < length) {
        const size_t part = std::min<size_t>(100, length - path.size() - 1);
        if (part == 0)
            path += L'x';  // one character short of a separator and a name: widen the last
        else
            path += L"\\" + std::wstring(part, L'd');
        CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    }
    return path.size() == length && SetCurrentDirectoryW(path.c_str());
}

TEST(Files, DeepWorkingFolders) {
    // Up to the deepest folder a program starts in (258 characters, MAX_PATH less the separator
    // and the terminator): the new file beside the picture passes MAX_PATH (260) from 236 on, the
    // picture's own name from 249 on.
    const std::string base = EnterFolder("deep");
    DialogWatcher dialogs;
    for (const size_t length : {size_t(240), size_t(250), size_t(258)}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(EnterFolderOfLength(base, length));
        ShowSelectorActive();
        dialogs.Clear();
        const size_t started = RecorderLines().size();
        const SIZE size = Region();
        EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts()[0];
        EXPECT_TRUE(WaitRecorderLines(started, 5000)) << "Paint opens the picture";
        EXPECT_EQ(ReadFileBytes(kFile).size(), 54u + size_t(size.cx) * size.cy * 4);
        EXPECT_EQ(OtherNames(), std::vector<std::string>()) << "left beside it: " << Joined(OtherNames());
        QuitPosted();
        SendMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(QuitPosted());
        EXPECT_FALSE(FileExists(kFile)) << "the exit removes it";
    }
    SetCurrentDirectoryA(base.c_str());
}

TEST(Files, NothingLandsInTheWindowsFolder) {
    // Where Wine starts a program whose folder it cannot name: the box says why, the picture is
    // on the clipboard, and nothing is written there.
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(windows));
    const std::string file = std::string(windows) + "\\" + kFile;
    DeleteFileA(file.c_str());
    DialogWatcher dialogs;
    const Command commands[] = {{"region", Region}, {"whole screen", WholeScreen}};
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        ShowSelectorActive();
        dialogs.Clear();
        ASSERT_TRUE(PutTextOnClipboard());
        const size_t started = RecorderLines().size();
        const SIZE size = c.run();
        ASSERT_TRUE(PumpUntil([&] { return !dialogs.Texts().empty(); }, 3000)) << "no box";
        EXPECT_EQ(dialogs.Texts()[0], kOnClipboardOnly + file + kWindowsFolder);
        EXPECT_EQ(ClipboardDib().size(), 40u + size_t(size.cx) * size.cy * 4) << "the capture is on the clipboard";
        EXPECT_EQ(RecorderLines().size(), started) << "no editor";
        EXPECT_FALSE(FileExists(file));
        ExpectSelectorUsable();
    }
    EnterFolder("after-windows");
}

TEST(Files, TheBoxSaysOnTheClipboardOnceThePictureIsThere) {
    // Another program holds the clipboard right after the capture emptied it, as a clipboard
    // manager reading the change does, for less than the capture keeps trying: the box that
    // says the picture is on the clipboard comes once it is there.
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(windows));
    const std::string file = std::string(windows) + "\\" + kFile;
    DialogWatcher dialogs;
    ShowSelectorActive();
    dialogs.Clear();
    ASSERT_TRUE(PutTextOnClipboard());
    const DWORD before = GetClipboardSequenceNumber();
    bool held = false;
    std::thread holder([before, &held] {
        const DWORD start = GetTickCount();
        while (GetClipboardSequenceNumber() == before && GetTickCount() - start < 5000) Sleep(0);
        if (GetClipboardSequenceNumber() == before) return;
        while (!(held = OpenClipboard(nullptr) != 0) && GetTickCount() - start < 5000) Sleep(0);
        if (!held) return;
        Sleep(600);
        CloseClipboard();
    });
    WholeScreen();
    ASSERT_TRUE(PumpUntil([&] { return !dialogs.Texts().empty(); }, 3000)) << "no box";
    const bool there = IsClipboardFormatAvailable(CF_DIB);
    holder.join();
    ASSERT_TRUE(held) << "the clipboard was not held after the capture emptied it";
    EXPECT_EQ(dialogs.Texts()[0], kOnClipboardOnly + file + kWindowsFolder);
    EXPECT_TRUE(there) << "the box came before the picture was on the clipboard";
    ExpectSelectorUsable();
    EnterFolder("after-held-clipboard");
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartProgram();
    const int status = RUN_ALL_TESTS();
    RemoveFolders();
    return status;
}
