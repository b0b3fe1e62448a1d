// The class library's windows in-process: a control that fails while it is painted leaves its
// window paintable and no GDI object behind; a form moved from outside reports its new place and
// is dragged on from there; a frame move reaches the window as one geometry; and the whole-screen
// command neither destroys nor builds a window.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "DialogWatcher.h"
#include "WinTestSupport.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"
#include "vcl/core/PixelBuffer.h"
#include "vcl/win32/ScreenPatch.h"

using namespace wintest;

namespace {

// A windowless control that paints itself in one colour, or throws instead while told to.
class TPaintProbe : public vcl::TControl {
public:
    using TControl::TControl;
    void Paint(vcl::PixelBuffer& b) override {
        ++paints;
        if (fail) throw vcl::Exception("The probe cannot paint");
        b.FillRect(Left(), Top(), Left() + Width(), Top() + Height(), rgb);
    }
    bool fail = false;
    uint32_t rgb = 0x00FF00;
    int paints = 0;
};

COLORREF WindowPixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

}  // namespace

TEST(Window, AnExceptionWhilePaintingEndsThePaint) {
    vcl::TForm form(nullptr);
    form.ActivateOnShow = false;
    form.SetBounds(620, 430, 60, 40);
    auto* probe = new TPaintProbe(&form);
    probe->SetBounds(10, 10, 20, 20);
    form.InsertControl(probe);
    form.Show();
    Pump(50);
    HWND h = form.Handle();
    ASSERT_EQ(WindowPixel(h, 15, 15), RGB(0, 255, 0));

    const long live = vcl::GdiCounter::Live();
    DialogWatcher dialogs;
    const int paints = probe->paints;
    probe->fail = true;
    form.Repaint();
    Pump(300);
    EXPECT_EQ(probe->paints - paints, 1) << "the failed paint ended: no second WM_PAINT for it";
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0], "The probe cannot paint.");
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(h, &pending, FALSE)) << "the window was left needing paint";
    EXPECT_EQ(vcl::GdiCounter::Live(), live) << "GDI objects of the failed paint were not freed";

    // The window paints again as soon as the control can.
    probe->fail = false;
    probe->rgb = 0x0000FF;
    form.Repaint();
    EXPECT_EQ(probe->paints - paints, 2);
    EXPECT_EQ(WindowPixel(h, 15, 15), RGB(0, 0, 255));
    EXPECT_EQ(vcl::GdiCounter::Live(), live);
}

TEST(Window, AFormMovedFromAnotherThreadIsDraggedFromItsNewPlace) {
    struct Row {
        const char* what;
        int left, top, width, height;
    } rows[] = {
        {"moved", 300, 220, 53, 53},
        {"moved and resized", 260, 180, 90, 70},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form1->SetBounds(100, 100, 53, 53);
        Form1->FormActivate(Form1);
        Pump(30);
        HWND h = Form1->Handle();
        std::atomic<bool> done{false};
        std::thread mover([&] {
            SetWindowPos(h, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
            done = true;
        });
        const bool moved = PumpUntil([&] { return done.load(); }, 3000);
        mover.join();
        ASSERT_TRUE(moved);
        EXPECT_EQ(Form1->Left(), r.left);
        EXPECT_EQ(Form1->Top(), r.top);
        EXPECT_EQ(Form1->Width(), r.width);
        EXPECT_EQ(Form1->Height(), r.height);

        // The background drag starts from the real place: pressed at (8, 26), moved 10 right
        // and 5 down.
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 26));
        SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(18, 31));
        SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(18, 31));
        EXPECT_EQ(WindowRect(h).left, r.left + 10);
        EXPECT_EQ(WindowRect(h).top, r.top + 5);
        // The corners anchor there too.
        Form1->iz_arMouseDown(Form1, vcl::TMouseButton::mbLeft, {}, 2, 2);
        EXPECT_EQ(Form1->AnchorX, r.left + 10);
        EXPECT_EQ(Form1->AnchorY, r.top + 5);
        Release(Form1->AnchorX, Form1->AnchorY);  // on the anchor: nothing is captured
        // And the program can put it back where it was before.
        Form1->SetBounds(100, 100, 53, 53);
        EXPECT_EQ(WindowRect(Form1->Handle()).left, 100);
        EXPECT_EQ(WindowRect(Form1->Handle()).top, 100);
    }
}

namespace {

// The geometries the frame window takes: each of its own WM_WINDOWPOSCHANGED that moved or sized
// it, recorded as the window's rectangle at that moment.
HWND watched = nullptr;
std::vector<RECT> geometries;

LRESULT CALLBACK RecordGeometry(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && m->hwnd == watched && m->message == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(m->lParam);
        if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
            geometries.push_back(WindowRect(m->hwnd));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST(Window, EachFrameMoveReachesTheWindowAsItsFinalGeometry) {
    // Each move changes all four of the frame's values, so each runs its resize handler four times.
    struct Row {
        int x, y;                      // the cursor sample
        int left, top, width, height;  // the frame window
    } rows[] = {
        {40, 60, 38, 59, 115, 95},
        {300, 250, 152, 151, 149, 99},
        {100, 30, 98, 29, 55, 125},
        {155, 155, 152, 151, 4, 4},
    };
    // Only the moves place the frame here: the sampler, which places it again from a new cursor
    // sample while the left button holds a drag, is stopped.
    Form1->Timer1->SetEnabled(false);
    Form1->SetBounds(100, 100, 53, 53);
    Form1->de_abMouseDown(Form1, vcl::TMouseButton::mbLeft, {}, 50, 50);  // anchor (153, 153)
    MoveTo(200, 200);
    int resizes = 0;
    const vcl::TCanResizeEvent frameHandler = Form3->OnCanResize;
    Form3->OnCanResize = [&](vcl::TObject* sender, int& w, int& h, bool& resize) {
        ++resizes;
        frameHandler(sender, w, h, resize);
    };
    watched = Form3->Handle();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordGeometry, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        geometries.clear();
        resizes = 0;
        MoveTo(r.x, r.y);
        Pump(20);
        EXPECT_EQ(resizes, 4) << "every write asks the frame's resize handler";
        ASSERT_EQ(geometries.size(), 1u) << "the window took intermediate geometries";
        const RECT g = geometries[0];
        EXPECT_EQ(g.left, r.left);
        EXPECT_EQ(g.top, r.top);
        EXPECT_EQ(g.right - g.left, r.width);
        EXPECT_EQ(g.bottom - g.top, r.height);
        const bool ring = r.width > 4 && r.height > 4;
        EXPECT_TRUE(ShapeContains(watched, r.width - 1, r.height - 1)) << "the ring of the final size";
        EXPECT_EQ(ShapeContains(watched, 2, 2), !ring);
    }
    UnhookWindowsHookEx(hook);
    Form3->OnCanResize = frameHandler;
    Release(153, 153);
    Form1->Timer1->SetEnabled(true);
}

namespace {

// What happens to the selector's windows during the whole-screen command, and whether the
// picture had been written by then.
struct SelectorEvent {
    bool created;  // made, or else destroyed
    bool fileWritten;
};
std::vector<SelectorEvent> selectorEvents;
std::vector<HWND> selectorWindows;  // every window the selector has had while recording
int anyWindowEvents = 0;            // windows of this thread created or destroyed meanwhile

LRESULT CALLBACK RecordSelectorWindows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND || code == HCBT_DESTROYWND) {
        ++anyWindowEvents;
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        bool ours = false;
        if (code == HCBT_CREATEWND) {
            ours = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->lpCreateParams == static_cast<vcl::TWindow*>(Form1);
            if (ours) selectorWindows.push_back(hwnd);
        } else {
            for (HWND w : selectorWindows) ours = ours || w == hwnd;
        }
        if (ours) selectorEvents.push_back({code == HCBT_CREATEWND, FileExists("BMP_tmp.bmp")});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST(Window, TheWholeScreenCommandNeitherDestroysNorBuildsAWindow) {
    EnterScratchFolder("nobuild");
    Form1->SetBounds(200, 150, 53, 53);
    Form1->FormActivate(Form1);
    Form1->TakeKeyboard();
    Pump(50);
    HWND before = Form1->Handle();
    selectorEvents.clear();
    selectorWindows = {before};
    anyWindowEvents = 0;
    HHOOK hook = SetWindowsHookExW(WH_CBT, RecordSelectorWindows, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    Form1->PantallaClick(Form1->Pantalla);
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(FileExists("BMP_tmp.bmp"));
    EXPECT_TRUE(selectorEvents.empty()) << "the selector's window was destroyed or built again";
    EXPECT_EQ(anyWindowEvents, 0) << "a window was created or destroyed by the command";
    // It is back as before: the same window, notched, on top, active, in place (the picture's
    // content is checked elsewhere).
    HWND h = Form1->Handle();
    EXPECT_EQ(h, before);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(IsTopmost(h));
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(WindowRect(h).left, 200);
    EXPECT_EQ(WindowRect(h).top, 150);
    EXPECT_FALSE(ShapeContains(h, 26, 1));
    EXPECT_TRUE(ShapeContains(h, 1, 1));
}

TEST(Window, ADragOfTheBackgroundKeepsItsHintWhereverTheLaggingWindowPutsTheMouse) {
    // A background drag: while the window trails the cursor, a move can be reported over the
    // close button although the cursor is still on the background. No hint of the button may
    // come of it: the hint goes with the control that has the mouse.
    Form1->SetBounds(200, 200, 53, 53);
    Form1->FormActivate(Form1);
    SetCursorPos(208, 226);
    Pump(50);
    HWND h = Form1->Handle();
    SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(8, 26));
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 26));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(27, 27));  // over Cerrar, the window not yet there
    SetCursorPos(Form1->Left() + 8, Form1->Top() + 26);             // the window caught up: the grabbed point
    Pump(900);
    EXPECT_EQ(vcl::Application->ShownHint(), "");
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(27, 27));
    // Once the mouse is free, a move over another control shows that control's hint as before.
    SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(PumpUntil([] { return vcl::Application->ShownHint() == "_Copiar Toda la Pantalla !"; }, 2000))
        << "shown: '" << vcl::Application->ShownHint() << "'";
    Form1->SetBounds(100, 100, 53, 53);
    Pump(50);
}

TEST(Window, WorkForTheLoopRunsBeforeInputThatWaitsAheadOfIt) {
    // The forms a corner drag needs are built on the loop after the selector shows: a press that
    // already waits when the loop starts must find them. Here a real mouse move over the selector
    // waits in the queue before the work is asked for.
    Form1->SetBounds(240, 200, 53, 53);
    Form1->FormActivate(Form1);
    Pump(50);
    POINT was{};
    GetCursorPos(&was);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = (240 + 8) * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = (200 + 26) * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);
    std::vector<const char*> order;
    int forgotten = 0;
    vcl::Application->OnLoop(&order, [&order] { order.push_back("work"); });
    vcl::Application->OnLoop(&forgotten, [&forgotten] { ++forgotten; });
    vcl::Application->Forget(&forgotten);
    const DWORD end = GetTickCount() + 1000;
    while (order.size() < 2 && static_cast<int>(end - GetTickCount()) > 0) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(1);
            continue;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == Form1->Handle() && order.size() < 2) order.push_back("input");
        DispatchMessageW(&msg);
    }
    ASSERT_EQ(order.size(), 2u) << "the move or the work never came";
    EXPECT_STREQ(order[0], "work");
    EXPECT_STREQ(order[1], "input");
    EXPECT_EQ(forgotten, 0) << "work that was forgotten ran";
    SetCursorPos(was.x, was.y);
    Pump(50);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartProgram();
    return RUN_ALL_TESTS();
}

// A copy of the screen shows a patch read earlier exactly where the patch lies in it, whatever
// part of the patch the copy covers; a copy of another place, or one beside the patch, does not.
TEST(ScreenPatch, ACopyShowsThePatchOnlyWhereItLies) {
    ASSERT_TRUE(PatternOnScreen()) << "the test display must show the known desktop";
    const vcl::ScreenPatch patch = vcl::ScreenPatch::Of(RECT{300, 200, 340, 230});
    ASSERT_FALSE(patch.Empty());
    struct Row {
        const char* name;
        int left, top, width, height;  // the copy, on the screen
        int shift;                     // the copy's pixels are the screen's this far to the right
        bool shown;
    } rows[] = {
        {"around it", 250, 150, 200, 150, 0, true},
        {"exactly it", 300, 200, 40, 30, 0, true},
        {"its right half and beyond", 320, 180, 100, 100, 0, true},
        {"its bottom rows only", 290, 220, 60, 40, 0, true},
        {"beside it", 340, 200, 50, 30, 0, false},
        {"elsewhere", 500, 400, 40, 30, 0, false},
        {"around it, its pixels one to the side", 250, 150, 200, 150, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Bottom-up, 32 bits, as the snapshot's bitmap is.
        std::vector<uint32_t> picture(size_t(r.width) * size_t(r.height));
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                picture[size_t(r.height - 1 - y) * size_t(r.width) + size_t(x)] =
                    PatternPixel(r.left + x + r.shift, r.top + y);
        EXPECT_EQ(patch.ShownIn(picture.data(), r.width, r.height, r.left, r.top), r.shown);
    }
}
