// The selector in-process: where it starts, its shape, activation, the whole-screen command and
// what a failed write does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "DialogWatcher.h"
#include "WinTestSupport.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"
#include "vcl/core/BmpCodec.h"
#include "vcl/win32/ScreenPatch.h"
#include "vcl/win32/TBitmap.h"
#include "vcl/win32/TClipboard.h"

using namespace wintest;

namespace {

// How each window of the program looked the moment it was first shown, just before it was mapped
// (the hook below runs from before the start-up on).
struct FirstShowing {
    HWND window;
    int width, height;
    bool notched;  // a shape without the top notch's middle
};
std::vector<FirstShowing> firstShowings;

LRESULT CALLBACK RecordFirstShowings(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && m->message == WM_SHOWWINDOW && m->wParam) {
        const bool known = std::any_of(firstShowings.begin(), firstShowings.end(),
                                       [&](const FirstShowing& f) { return f.window == m->hwnd; });
        if (!known) {
            const RECT r = WindowRect(m->hwnd);
            firstShowings.push_back({m->hwnd, r.right - r.left, r.bottom - r.top, !ShapeContains(m->hwnd, 26, 1)});
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void ExpectSelectorRestored(int left, int top) {
    HWND h = Form1->Handle();
    const RECT r = WindowRect(h);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right - r.left, 53);
    EXPECT_EQ(r.bottom - r.top, 53);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(IsTopmost(h));
    EXPECT_FALSE(ShapeContains(h, 26, 1)) << "top notch";
    EXPECT_TRUE(ShapeContains(h, 1, 1)) << "corner";
}

}  // namespace

TEST(Selector, StartsCentredAsATileWithTheSplashGone) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Centred by its design size 115 x 55, then shrunk about that corner.
    ExpectSelectorRestored((sw - 115) / 2, (sh - 55) / 2);
    EXPECT_FALSE(IsWindowVisible(Form4->Handle()));
    const RECT logo = WindowRect(Form4->Handle());
    EXPECT_EQ(logo.left, (sw - 369) / 2);
    EXPECT_EQ(logo.top, (sh - 73) / 2);
    EXPECT_EQ(logo.right - logo.left, 369);
    EXPECT_EQ(logo.bottom - logo.top, 73);
    if (sw == 1024 && sh == 768) {
        EXPECT_EQ(WindowRect(Form1->Handle()).left, 454);
        EXPECT_EQ(WindowRect(Form1->Handle()).top, 356);
        EXPECT_EQ(logo.left, 327);
        EXPECT_EQ(logo.top, 347);
    }
    EXPECT_FALSE(Form3->Visible());
}

TEST(Selector, FirstAppearsAsTheNotchedTile) {
    // The window is never shown at its design size: the size and shape its first activation
    // gives it are there when it is first mapped.
    const auto it = std::find_if(firstShowings.begin(), firstShowings.end(),
                                 [](const FirstShowing& f) { return f.window == Form1->Handle(); });
    ASSERT_NE(it, firstShowings.end()) << "the selector's showing was not seen";
    EXPECT_EQ(it->width, 53);
    EXPECT_EQ(it->height, 53);
    EXPECT_TRUE(it->notched);
}

TEST(Selector, ShapeIsTheTileLessFourNotches) {
    struct Row {
        int x, y;
        bool inside;
    } rows[] = {
        {0, 0, true},   {52, 52, true}, {12, 0, true},   {13, 0, false},  {39, 3, false},
        {40, 0, true},  {26, 4, true},  {26, 48, true},  {26, 49, false}, {13, 52, false},
        {0, 13, false}, {3, 39, false}, {4, 26, true},   {49, 13, false}, {52, 39, false},
        {48, 26, true}, {0, 40, true},  {53, 26, false}, {26, 26, true},
    };
    HWND h = Form1->Handle();
    for (const Row& r : rows) EXPECT_EQ(ShapeContains(h, r.x, r.y), r.inside) << r.x << "," << r.y;

    // The system's own hit test: over a notch the point belongs to the window beneath.
    const RECT w = WindowRect(h);
    EXPECT_EQ(WindowFromPoint(POINT{w.left + 26, w.top + 1}) == h, false);
    EXPECT_EQ(WindowFromPoint(POINT{w.left + 26, w.top + 26}) == h, true);
}

TEST(Selector, ActivationKeepsTheTopLeftCorner) {
    Form1->SetBounds(100, 120, 80, 70);
    // A window made again has no shape: the activation gives it back.
    SetWindowRgn(Form1->Handle(), nullptr, TRUE);
    Form1->FormActivate(Form1);
    ExpectSelectorRestored(100, 120);
    // A drag the right button started (it holds no mouse capture) ends with the activation.
    Form1->iz_arMouseDown(Form1, vcl::TMouseButton::mbRight, {}, 1, 1);
    ASSERT_TRUE(CornerDragActive);
    Form1->FormActivate(Form1);
    EXPECT_FALSE(CornerDragActive);
    EXPECT_EQ(vcl::Application->HintHidePause(), 900);
}

TEST(Selector, WholeScreenIsTheDesktopWithoutTheSelector) {
    ASSERT_TRUE(PatternOnScreen()) << "the test display must show the known desktop";
    const std::string dir = EnterScratchFolder("whole");
    Form1->SetBounds(200, 150, 53, 53);
    Form1->FormActivate(Form1);
    Pump(50);
    const size_t before = RecorderLines().size();

    Form1->PantallaClick(Form1->Pantalla);

    ExpectSelectorRestored(200, 150);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const std::vector<uint8_t> bytes = ReadFileBytes(dir + "\\BMP_tmp.bmp");
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(depth, 32) << "the test display runs at 32 bits per pixel";
    ASSERT_EQ(bytes.size(), 54u + size_t(sw) * sh * 4);
    EXPECT_EQ(bytes[28], 32);  // bits per pixel
    const vcl::BmpPixels image = vcl::BmpCodec::Decode(bytes.data(), bytes.size());
    ASSERT_EQ(image.width, sw);
    ASSERT_EQ(image.height, sh);
    int wrong = 0;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            if (image.pixels[size_t(y) * sw + x] != PatternPixel(x, y) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);

    ASSERT_TRUE(WaitRecorderLines(before, 5000)) << "Paint was not started";
    const std::string line = RecorderLines().back();
    EXPECT_NE(line.find("mspaint.exe\" BMP_tmp.bmp"), std::string::npos) << line;
    EXPECT_NE(line.find("\t" + dir), std::string::npos) << "Paint runs in the program's working directory: " << line;
}

TEST(Selector, UnwritableFileShowsTheErrorAndStartsNoEditor) {
    DialogWatcher dialogs;
    struct Case {
        const char* name;
        void (*setUp)(HANDLE& held);
    } cases[] = {
        {"a directory of that name", [](HANDLE&) { CreateDirectoryA("BMP_tmp.bmp", nullptr); }},
        {"held open without sharing",
         [](HANDLE& held) {
             HANDLE f = CreateFileA("BMP_tmp.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
             DWORD n = 0;
             WriteFile(f, "keep", 4, &n, nullptr);
             held = f;
         }},
    };
    // (A read-only file is no test case here: Wine run as root writes it all the same.)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterScratchFolder("unwritable");
        HANDLE held = nullptr;
        c.setUp(held);
        dialogs.Clear();
        const size_t before = RecorderLines().size();
        // Through the window's own dispatch, as a click runs it: the exception display shows it.
        vcl::TApplication::Guard([] { Form1->PantallaClick(Form1->Pantalla); });
        ASSERT_TRUE(PumpUntil([&] { return !dialogs.Texts().empty(); }, 3000));
        EXPECT_EQ(dialogs.Texts()[0].find("La imagen est\xC3\xA1 en el portapapeles, pero no se pudo guardar en "), 0u)
            << dialogs.Texts()[0];
        Pump(300);
        EXPECT_EQ(RecorderLines().size(), before) << "no editor after a failed write";
        ExpectSelectorRestored(Form1->Left(), Form1->Top());
        if (held) CloseHandle(held);
        const DWORD attributes = GetFileAttributesA("BMP_tmp.bmp");
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            EXPECT_EQ(ReadFileBytes("BMP_tmp.bmp").size(), 4u) << "the old file is kept";
        }
        SetFileAttributesA("BMP_tmp.bmp", FILE_ATTRIBUTE_NORMAL);
    }
}

namespace {

// Another program's hold on the clipboard: a thread of its own opens it and keeps it open for
// `ms` milliseconds (for good when negative, until the holder goes).
class ClipboardHolder {
public:
    explicit ClipboardHolder(int ms) : opened_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), ms_(ms) {
        if (ms_ == 0) return;
        thread_ = std::thread([this] {
            OpenClipboard(nullptr);
            SetEvent(opened_);
            WaitForSingleObject(done_, ms_ < 0 ? INFINITE : DWORD(ms_));
            CloseClipboard();
        });
        WaitForSingleObject(opened_, 2000);
    }
    ~ClipboardHolder() {
        SetEvent(done_);
        if (thread_.joinable()) thread_.join();
        CloseHandle(done_);
        CloseHandle(opened_);
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

private:
    HANDLE opened_;
    HANDLE done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    int ms_;
    std::thread thread_;
};

void WholeScreen() { Form1->PantallaClick(Form1->Pantalla); }
void Region() {
    Form1->SetBounds(100, 100, 53, 53);
    Form1->de_abMouseDown(Form1, vcl::TMouseButton::mbLeft, {}, 7, 7);
    MoveTo(253, 203);
    Release(253, 203);
}

}  // namespace

TEST(Selector, EveryCaptureGoesOnTheClipboardUnlessAnotherProgramHoldsIt) {
    const char kBusy[] =
        "La imagen se guard\xC3\xB3 en BMP_tmp.bmp, pero no se pudo copiar al portapapeles: otro programa lo ocupa.";
    struct Row {
        const char* name;
        void (*command)();
        int holdMs;  // how long another program holds the clipboard: 0 never, < 0 throughout
        bool onClipboard;
    } rows[] = {
        {"whole screen, clipboard free", WholeScreen, 0, true},
        {"whole screen, clipboard held for a moment", WholeScreen, 20, true},
        {"whole screen, clipboard held throughout", WholeScreen, -1, false},
        {"region, clipboard free", Region, 0, true},
        {"region, clipboard held throughout", Region, -1, false},
    };
    DialogWatcher dialogs(100);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string dir = EnterScratchFolder("clipboard");
        ASSERT_TRUE(PutTextOnClipboard());
        dialogs.Clear();
        const size_t before = RecorderLines().size();
        {
            ClipboardHolder holder(r.holdMs);
            r.command();
        }
        const std::vector<uint8_t> file = ReadFileBytes(dir + "\\BMP_tmp.bmp");
        ASSERT_GT(file.size(), 54u) << "the picture is written whatever the clipboard does";
        EXPECT_TRUE(WaitRecorderLines(before, 5000)) << "and Paint is started";
        std::vector<uint8_t> dib = ClipboardDib();
        if (r.onClipboard) {
            // The clipboard's bitmap is the file less its 14-byte file header: the same pixels
            // (beside Wine's bridge placed from another thread, at once or a moment later).
            const std::vector<uint8_t> pixels(file.begin() + 14, file.end());
            PumpUntil([&] { return (dib = ClipboardDib()) == pixels; }, 5000);
            EXPECT_TRUE(dib == pixels) << dib.size() << " bytes";
            EXPECT_EQ(dialogs.Texts().size(), 0u);
        } else {
            EXPECT_TRUE(dib.empty()) << "the clipboard keeps what it had";
            ASSERT_EQ(dialogs.Texts().size(), 1u) << "the user is told once";
            EXPECT_EQ(dialogs.Texts()[0], kBusy);
        }
    }
}

namespace {

int bridgeWakes = 0;

LRESULT CALLBACK CountWakes(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NULL) ++bridgeWakes;
    return DefWindowProcW(window, msg, wParam, lParam);
}

// A stand-in for a platform's clipboard bridge: a message-only window of a class of its own,
// its messages handled by `proc`; gone with the object.
class StandInBridge {
public:
    StandInBridge(const wchar_t* className, WNDPROC proc) : className_(className) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = className;
        if (RegisterClassW(&wc))
            window_ = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~StandInBridge() {
        if (window_) DestroyWindow(window_);
        UnregisterClassW(className_, GetModuleHandleW(nullptr));
    }
    StandInBridge(const StandInBridge&) = delete;
    StandInBridge& operator=(const StandInBridge&) = delete;

    bool Made() const { return window_ != nullptr; }
    const wchar_t* ClassName() const { return className_; }

private:
    const wchar_t* className_;
    HWND window_ = nullptr;
};

}  // namespace

TEST(Selector, TheClipboardWakesABridgeOnlyWhileThePictureIsItsOwn) {
    const StandInBridge bridge(L"RecorteTestBridge", CountWakes);
    ASSERT_TRUE(bridge.Made());
    {
        vcl::TClipboard clipboard(bridge.ClassName());
        ASSERT_TRUE(clipboard.Claim());
        bridgeWakes = 0;
        EXPECT_TRUE(PumpUntil([] { return bridgeWakes >= 3; }, 2000)) << "woken while the clipboard is its";
        // The program's own thread busy (writing the file, starting Paint): the bridge is woken
        // all the same, its wakes waiting in its queue.
        Pump(50);
        bridgeWakes = 0;
        Sleep(10 * vcl::TClipboard::kWakeMs);
        for (MSG msg; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&msg);  // what is queued
        EXPECT_GE(bridgeWakes, 3) << "woken while the program's thread is busy";
        // Another program copies: the picture is no longer the clipboard's, nor the bridge woken.
        ASSERT_TRUE(PutTextOnClipboard());
        Pump(50);
        bridgeWakes = 0;
        Pump(10 * vcl::TClipboard::kWakeMs);
        EXPECT_EQ(bridgeWakes, 0);
        // A claim whose picture never came is taken back, and so is the waking.
        ASSERT_TRUE(clipboard.Claim());
        clipboard.Withdraw();
        Pump(50);
        bridgeWakes = 0;
        Pump(10 * vcl::TClipboard::kWakeMs);
        EXPECT_EQ(bridgeWakes, 0);
    }
}

namespace {

// The clipboard's formats, in its own order.
std::vector<UINT> ClipboardFormats() {
    std::vector<UINT> formats;
    if (!OpenClipboard(nullptr)) return formats;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
    CloseClipboard();
    return formats;
}

std::shared_ptr<vcl::TBitmap> Picture(int width, int height) {
    auto picture = std::make_shared<vcl::TBitmap>();
    picture->SetHeight(height);
    picture->SetWidth(width);
    auto* p = static_cast<uint8_t*>(picture->Bits());
    const size_t bytes = size_t((width * picture->BitsPerPixel() + 31) / 32 * 4) * height;
    for (size_t i = 0; i < bytes; ++i) p[i] = uint8_t(i * 2654435761u >> 13);
    return picture;
}

}  // namespace

// Beside a bridge to another clipboard (Wine's to the X one) nothing is left for the bridge to
// have rendered: a claim announces nothing, and the picture comes whole, without the program's
// thread; elsewhere the formats are announced at the claim and made on request.
TEST(Selector, BesideABridgeThePictureGoesOnTheClipboardWhole) {
    const StandInBridge bridge(L"RecorteTestBridge2", DefWindowProcW);
    ASSERT_TRUE(bridge.Made());
    struct Row {
        const char* name;
        const wchar_t* bridgeClass;
        bool announcedAtClaim;
    } rows[] = {
        {"beside a bridge", bridge.ClassName(), false},
        {"without one", L"RecorteNoSuchBridge", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(PutTextOnClipboard());
        vcl::TClipboard clipboard(r.bridgeClass);
        const auto picture = Picture(37, 11);
        ASSERT_TRUE(clipboard.Claim());
        const auto holds = [&](UINT format) {
            const std::vector<UINT> formats = ClipboardFormats();
            return std::count(formats.begin(), formats.end(), format) == 1;
        };
        EXPECT_EQ(holds(clipboard.PngFormat()), r.announcedAtClaim);
        EXPECT_EQ(ClipboardFormats().empty(), !r.announcedAtClaim);
        clipboard.Provide(picture);
        if (!r.announcedAtClaim) {
            // The program's thread busy all along: the picture arrives meanwhile.
            const DWORD end = GetTickCount() + 5000;
            while (!holds(CF_DIB) && int(end - GetTickCount()) > 0) Sleep(5);
        }
        const std::vector<UINT> formats = ClipboardFormats();
        EXPECT_EQ(std::count(formats.begin(), formats.end(), clipboard.PngFormat()), 1);
        EXPECT_EQ(std::count(formats.begin(), formats.end(), UINT(CF_DIBV5)), 1);
        HGLOBAL expected = picture->ClipboardDib(false);
        const auto* e = static_cast<const uint8_t*>(GlobalLock(expected));
        const std::vector<uint8_t> dib = ClipboardDib();
        EXPECT_TRUE(dib == std::vector<uint8_t>(e, e + GlobalSize(expected))) << dib.size() << " bytes";
        GlobalUnlock(expected);
        GlobalFree(expected);
    }
    {
        // A picture whose claim was followed by another never lands on the later one.
        ASSERT_TRUE(PutTextOnClipboard());
        vcl::TClipboard clipboard(bridge.ClassName());
        ASSERT_TRUE(clipboard.Claim());
        clipboard.Provide(Picture(1500, 1000));
        ASSERT_TRUE(clipboard.Claim());
    }
    EXPECT_EQ(ClipboardFormats().size(), 0u) << "the later claim's clipboard holds nothing";
}

// Beside a bridge the claim, which frees the previous picture, is made on the clipboard's own
// thread: the program's thread goes on with the capture meanwhile. Here it holds the clipboard
// open itself while it begins the claim, which a claim made on this thread could not get past.
TEST(Selector, BesideABridgeTheClaimIsMadeOffTheProgramsThread) {
    const StandInBridge bridge(L"RecorteTestBridge3", DefWindowProcW);
    ASSERT_TRUE(bridge.Made());
    ASSERT_TRUE(PutTextOnClipboard());
    vcl::TClipboard clipboard(bridge.ClassName());
    HWND holder = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(OpenClipboard(holder));
    clipboard.BeginClaim();
    const bool stillHeld = GetOpenClipboardWindow() == holder;
    CloseClipboard();
    EXPECT_TRUE(stillHeld);
    EXPECT_TRUE(clipboard.EndClaim()) << "the claim was not made once the clipboard was let go";
    EXPECT_TRUE(ClipboardFormats().empty()) << "the text is still there";
    DestroyWindow(holder);
}

TEST(Selector, FailedCopyWritesNothingAndSaysSo) {
    EnterScratchFolder("nocopy");
    HANDLE f = CreateFileA("BMP_tmp.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, "older", 5, &n, nullptr);
    CloseHandle(f);
    // No bitmap can be made for this rectangle, so nothing can be copied.
    SetCaptureRequest(CaptureRequest{vcl::Rect::Sized(0, 0, 60000, 60000), "BMP_tmp.bmp", true});
    EXPECT_THROW(Form1->BMP_Copy(Form1), vcl::ECaptureError);
    EXPECT_EQ(ReadFileBytes("BMP_tmp.bmp").size(), 5u);
}

// With neither Paint nor the shell's opening at hand, the box names the picture's full path; it
// belongs to the selector and leaves the selector uncovered.
TEST(Selector, WithNothingToOpenThePictureTheBoxSaysWhereItIs) {
    DialogWatcher dialogs;
    const std::string dir = EnterScratchFolder("noopener");
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string paint = std::string(system) + "\\mspaint.exe";
    const std::string opener = std::string(system) + "\\recorder.exe";
    ASSERT_TRUE(MoveFileA(paint.c_str(), (paint + ".aside").c_str()));
    ASSERT_TRUE(MoveFileA(opener.c_str(), (opener + ".aside").c_str()));
    vcl::TApplication::Guard([] { Form1->PantallaClick(Form1->Pantalla); });
    const bool shown = PumpUntil([&] { return !dialogs.Boxes().empty(); }, 3000);
    MoveFileA((paint + ".aside").c_str(), paint.c_str());
    MoveFileA((opener + ".aside").c_str(), opener.c_str());
    ASSERT_TRUE(shown);
    const DialogWatcher::Box box = dialogs.Boxes()[0];
    EXPECT_EQ(box.text, "La imagen se guard\xC3\xB3 en " + dir + "\\BMP_tmp.bmp, pero no se pudo abrir con Paint.");
    EXPECT_EQ(box.owner, Form1->Handle());
    RECT both;
    const RECT selector = WindowRect(Form1->Handle());
    EXPECT_FALSE(IntersectRect(&both, &box.rect, &selector)) << box.rect.left << "," << box.rect.top;
}

TEST(Selector, PixelsOffTheScreenAreBlack) {
    ASSERT_TRUE(PatternOnScreen());
    const std::string dir = EnterScratchFolder("offscreen");
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    // The last rows copy in bands of a few rows (of one row), as a large screen's copy goes.
    struct Row {
        int left, top;
        int64_t bandBytes;
    } rows[] = {{-10, -7, Snapshot::BandBytes},
                {sw - 20, 5, Snapshot::BandBytes},
                {-100, -100, Snapshot::BandBytes},
                {-10, -7, 20 * 4 * 7},
                {5, 5, 30 * 4}};
    const int64_t bandBytes = Snapshot::BandBytes;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + " band " + std::to_string(r.bandBytes));
        Snapshot::BandBytes = r.bandBytes;
        SetCaptureRequest(CaptureRequest{vcl::Rect::Sized(r.left, r.top, 30, 25), "BMP_tmp.bmp", false});
        Form1->BMP_Copy(Form1);
        const vcl::BmpPixels image = ReadBmp(dir + "\\BMP_tmp.bmp");
        ASSERT_EQ(image.width, 30);
        ASSERT_EQ(image.height, 25);
        int wrong = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 30; ++x) {
                const int sx = r.left + x, sy = r.top + y;
                const bool on = sx >= 0 && sy >= 0 && sx < sw && sy < GetSystemMetrics(SM_CYSCREEN);
                const bool onSelector =
                    sx >= Form1->Left() && sx < Form1->Left() + 53 && sy >= Form1->Top() && sy < Form1->Top() + 53;
                if (onSelector) continue;
                wrong += image.pixels[size_t(y) * 30 + x] != (on ? PatternPixel(sx, sy) : 0u);
            }
        EXPECT_EQ(wrong, 0);
    }
    Snapshot::BandBytes = bandBytes;
}

TEST(Selector, EndingWindowsRunsTheExitCleanUp) {
    EnterScratchFolder("endsession");
    HANDLE f = CreateFileA("BMP_tmp.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
    SendMessageW(Form1->Handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(FileExists("BMP_tmp.bmp"));
}

TEST(Selector, ClosingTheMainWindowRemovesTheFile) {
    EnterScratchFolder("exit");
    HANDLE f = CreateFileA("BMP_tmp.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
    bool canClose = true;
    Form1->FormCloseQuery(Form1, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(FileExists("BMP_tmp.bmp"));
    Form1->FormCloseQuery(Form1, canClose);  // no file: nothing happens, the close goes ahead
    EXPECT_TRUE(canClose);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordFirstShowings, nullptr, GetCurrentThreadId());
    StartProgram();
    UnhookWindowsHookEx(hook);
    return RUN_ALL_TESTS();
}

// A copy that still shows a hidden window's pixels where it stood is made again once they have
// gone, and no later than the time allowed: a window that goes while the copy waits is not in
// the picture; one that stays is, once the time is up; one already gone is not waited for.
TEST(Selector, ACopyWaitsForAHiddenWindowToLeaveTheScreen) {
    ASSERT_TRUE(PatternOnScreen()) << "the test display must show the known desktop";
    WNDCLASSW red{};
    red.lpfnWndProc = DefWindowProcW;
    red.hInstance = GetModuleHandleW(nullptr);
    red.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    red.lpszClassName = L"RecorteTestRed";
    RegisterClassW(&red);
    const RECT area{600, 400, 660, 440};  // where the window stands
    const CaptureRequest request{vcl::Rect{580, 380, 680, 460}, "", false};
    struct Row {
        const char* name;
        DWORD hideAfterMs;  // after the start of the copy; 0: before it (INFINITE: never)
        DWORD allowedMs;
        bool windowInPicture;
    } rows[] = {
        {"goes while the copy waits", 150, 10000, false},
        {"stays", INFINITE, 400, true},
        {"already gone", 0, 10000, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A red window of another thread, which hides it on its own loop.
        struct Owner {
            HANDLE shown = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            DWORD id = 0;
            std::thread thread;
            ~Owner() {
                SetEvent(start);
                PostThreadMessageW(id, WM_QUIT, 0, 0);
                thread.join();
                CloseHandle(shown);
                CloseHandle(start);
            }
        } owner;
        owner.thread = std::thread([&owner, &r, &area] {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
            owner.id = GetCurrentThreadId();
            HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"RecorteTestRed", L"",
                                          WS_POPUP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                                          nullptr, nullptr, nullptr, nullptr);
            ShowWindow(window, SW_SHOWNA);
            UpdateWindow(window);
            SetEvent(owner.shown);
            if (r.hideAfterMs != INFINITE) {
                WaitForSingleObject(owner.start, INFINITE);
                Sleep(r.hideAfterMs);
                ShowWindow(window, SW_HIDE);
            }
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
            DestroyWindow(window);
        });
        WaitForSingleObject(owner.shown, INFINITE);
        HDC screen = GetDC(nullptr);
        const bool up = PumpUntil([&] { return GetPixel(screen, 630, 420) == RGB(255, 0, 0); }, 5000);
        ReleaseDC(nullptr, screen);
        ASSERT_TRUE(up) << "the window shows";
        const vcl::ScreenPatch patch = vcl::ScreenPatch::Of(area);
        if (r.hideAfterMs == 0) {
            SetEvent(owner.start);
            ASSERT_TRUE(PumpUntil([&] { return !patch.StillShown(); }, 5000));
        }
        Snapshot snapshot;
        snapshot.CopyOnceGone(patch, r.allowedMs);
        const DWORD t0 = GetTickCount();
        SetEvent(owner.start);
        snapshot.Take(request);
        const DWORD took = GetTickCount() - t0;
        const vcl::BmpPixels picture = vcl::BmpCodec::Decode(snapshot.Kept().data(), snapshot.Kept().size());
        const uint32_t atWindow = picture.pixels[size_t(420 - 380) * size_t(picture.width) + size_t(630 - 580)];
        EXPECT_EQ((atWindow & 0xFFFFFFu) == 0xFF0000u, r.windowInPicture) << std::hex << atWindow;
        if (r.windowInPicture) {
            EXPECT_GE(took + 16, r.allowedMs) << "waited only " << took << " ms";
        }
    }
}
