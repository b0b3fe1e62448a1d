// Region selection in-process: where the frame window goes for each handle and direction, the
// rectangle a release captures, the frame's ring, the cursor sampler and its readout.

#include <gtest/gtest.h>

#include <functional>

#include "DialogWatcher.h"
#include "WinTestSupport.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "precision/Medida.h"
#include "selector/selector_form.h"

using namespace wintest;

namespace {

using Press = void (TForm1::*)(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int);

struct Handle {
    const char* name;
    Press press;
};
const Handle kIzAr{"iz_ar", &TForm1::iz_arMouseDown};
const Handle kDeAr{"de_ar", &TForm1::de_arMouseDown};
const Handle kIzAb{"iz_ab", &TForm1::iz_abMouseDown};
const Handle kDeAb{"de_ab", &TForm1::de_abMouseDown};

void PressHandle(const Handle& h) { (Form1->*h.press)(Form1, vcl::TMouseButton::mbLeft, {}, 5, 5); }

}  // namespace

TEST(Region, FramePlacementAndCaptureRectangle) {
    ASSERT_TRUE(PatternOnScreen()) << "the test display must show the known desktop";
    struct Row {
        Handle handle;
        int x, y;                          // the cursor sample
        int top, height, left, width;      // the frame window
        int cLeft, cTop, cWidth, cHeight;  // the capture
    } rows[] = {
        // The selector sits at (100, 100); anchors: iz_ar (100,100), de_ar (153,100),
        // iz_ab (100,153), de_ab (153,153).
        {kDeAb, 300, 250, 151, 99, 152, 149, 153, 153, 147, 97},
        {kIzAr, 40, 60, 59, 42, 38, 62, 40, 60, 60, 40},
        {kIzAr, 300, 250, 98, 152, 99, 202, 100, 100, 200, 150},  // over the selector: it is in the picture
        {kDeAr, 400, 20, 19, 82, 152, 249, 153, 20, 247, 80},
        {kDeAr, 20, 400, 98, 302, 18, 135, 20, 100, 133, 300},
        {kIzAb, 10, 300, 151, 149, 8, 92, 10, 153, 90, 147},
        {kIzAb, 250, 20, 19, 135, 99, 152, 100, 20, 150, 133},
        {kDeAb, 20, 20, 19, 135, 18, 135, 20, 20, 133, 133},
        // Equality takes the second branch: a 2-pixel extent on that axis, nothing captured.
        {kDeAb, 153, 300, 151, 149, 151, 2, 153, 153, 0, 147},
        {kDeAb, 300, 153, 152, 2, 152, 149, 153, 153, 147, 0},
    };
    const std::string dir = EnterScratchFolder("region");
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.handle.name) + " to " + std::to_string(r.x) + "," + std::to_string(r.y));
        Form1->SetBounds(100, 100, 53, 53);
        DeleteFileA("BMP_tmp.bmp");
        const size_t started = RecorderLines().size();
        PressHandle(r.handle);
        EXPECT_TRUE(CornerDragActive);
        MoveTo(r.x, r.y);
        EXPECT_EQ(Form3->Top(), r.top);
        EXPECT_EQ(Form3->Height(), r.height);
        EXPECT_EQ(Form3->Left(), r.left);
        EXPECT_EQ(Form3->Width(), r.width);
        const RECT w = WindowRect(Form3->Handle());
        EXPECT_EQ(w.left, r.left);
        EXPECT_EQ(w.top, r.top);
        EXPECT_EQ(w.right - w.left, r.width);
        EXPECT_EQ(w.bottom - w.top, r.height);
        EXPECT_TRUE(IsWindowVisible(Form3->Handle()));

        Release(r.x, r.y);
        EXPECT_FALSE(CornerDragActive);
        EXPECT_FALSE(IsWindowVisible(Form3->Handle()));
        EXPECT_EQ(CaptureLeft, r.cLeft);
        EXPECT_EQ(CaptureTop, r.cTop);
        EXPECT_EQ(CaptureWidth, r.cWidth);
        EXPECT_EQ(CaptureHeight, r.cHeight);
        if (r.cWidth == 0 || r.cHeight == 0) {
            EXPECT_FALSE(FileExists("BMP_tmp.bmp")) << "an empty rectangle writes nothing";
            Pump(200);
            EXPECT_EQ(RecorderLines().size(), started) << "and starts no editor";
            continue;
        }
        const vcl::BmpPixels image = ReadBmp(dir + "\\BMP_tmp.bmp");
        ASSERT_EQ(image.width, r.cWidth);
        ASSERT_EQ(image.height, r.cHeight);
        // Away from the selector, which is not hidden for a region, the picture is the desktop.
        int wrong = 0, selectorPixels = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const int sx = r.cLeft + x, sy = r.cTop + y;
                const bool onSelector = sx >= 100 && sx < 153 && sy >= 100 && sy < 153;
                const bool same = image.pixels[size_t(y) * image.width + x] == PatternPixel(sx, sy);
                if (onSelector)
                    selectorPixels += same ? 0 : 1;
                else
                    wrong += same ? 0 : 1;
            }
        EXPECT_EQ(wrong, 0);
        if (r.cLeft <= 100 && r.cTop <= 100 && r.cLeft + r.cWidth >= 153 && r.cTop + r.cHeight >= 153) {
            EXPECT_GT(selectorPixels, 1000) << "the selector shows in a picture that covers it";
        }
        ASSERT_TRUE(WaitRecorderLines(started, 5000)) << "Paint was not started";
    }
}

TEST(Region, MoveWithoutAPressDoesNothing) {
    Form1->FormActivate(Form1);  // ends any drag
    ASSERT_FALSE(CornerDragActive);
    Form3->Hide();
    Form3->SetBounds(10, 10, 50, 50);
    MoveTo(300, 300);
    EXPECT_EQ(Form3->Left(), 10);
    EXPECT_FALSE(IsWindowVisible(Form3->Handle()));
}

namespace {
POINT mouseNow{};
BOOL WINAPI MouseNow(LPPOINT p) {
    *p = mouseNow;
    return TRUE;
}
}  // namespace

TEST(Region, TheFirstMovePlacesTheFrameFromWhereTheMouseIsThen) {
    // A move comes before the tick that samples where it went: the move handler samples the
    // mouse itself, so the frame never first shows the ring of the press-time sample.
    EnterScratchFolder("first-move");
    Form1->SetBounds(100, 100, 53, 53);
    Form3->Hide();
    Form1->ReadCursor = MouseNow;
    Form1->CursorPos = vcl::Point{10, 10};  // an old sample
    mouseNow = POINT{147, 147};
    PressHandle(kDeAb);
    EXPECT_EQ(Form1->CursorPos.x, 147) << "the press samples the mouse on the handle";
    EXPECT_EQ(Form1->CursorPos.y, 147);
    mouseNow = POINT{300, 250};  // the mouse has gone on; no tick has run since the press
    Form1->de_abMouseMove(Form1, {}, 0, 0);
    Form1->ReadCursor = GetCursorPos;
    // de_ab's anchor is (153, 153): the rule for (300, 250), not the 7 x 7 ring of (147, 147).
    EXPECT_EQ(Form3->Top(), 151);
    EXPECT_EQ(Form3->Height(), 99);
    EXPECT_EQ(Form3->Left(), 152);
    EXPECT_EQ(Form3->Width(), 149);
    const RECT w = WindowRect(Form3->Handle());
    EXPECT_EQ(w.left, 152);
    EXPECT_EQ(w.top, 151);
    EXPECT_EQ(w.right, 301);
    EXPECT_EQ(w.bottom, 250);
    EXPECT_TRUE(IsWindowVisible(Form3->Handle()));
    Form1->FormActivate(Form1);  // back to idle; no capture
    Form3->Hide();
}

TEST(Region, ATickPlacesTheFrameFromANewSampleOnlyForALeftButtonDrag) {
    struct Row {
        vcl::TMouseButton button;
        bool placed;  // whether a tick with a new sample, and no move, places the frame
    } rows[] = {
        {vcl::TMouseButton::mbLeft, true}, {vcl::TMouseButton::mbRight, false}, {vcl::TMouseButton::mbMiddle, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.button));
        Form1->SetBounds(100, 100, 53, 53);
        SetCursorPos(147, 147);
        ASSERT_TRUE(PumpUntil([] { return Form1->CursorPos.x == 147; }, 2000));
        Form1->de_abMouseDown(Form1, r.button, {}, 7, 7);
        MoveTo(200, 180);  // a move places the frame from the sample it finds
        EXPECT_EQ(Form3->Width(), 49);
        // The mouse then rests elsewhere: the next ticks sample it there.
        SetCursorPos(300, 250);
        ASSERT_TRUE(PumpUntil([] { return Form1->CursorPos.x == 300; }, 2000));
        Pump(30);
        if (r.placed) {
            // de_ab's anchor is (153, 153): the move handler's rule for the sample (300, 250).
            EXPECT_EQ(Form3->Top(), 151);
            EXPECT_EQ(Form3->Height(), 99);
            EXPECT_EQ(Form3->Left(), 152);
            EXPECT_EQ(Form3->Width(), 149);
            EXPECT_EQ(WindowRect(Form3->Handle()).right, 301);
        } else {
            EXPECT_EQ(Form3->Width(), 49);
            EXPECT_EQ(Form3->Height(), 29);
        }
        Form1->FormActivate(Form1);  // back to idle; no capture
        Form3->Hide();
    }
    // Idle: ticks never show the frame.
    SetCursorPos(250, 260);
    Pump(50);
    EXPECT_FALSE(IsWindowVisible(Form3->Handle()));
}

namespace {
// A key pressed and released on the keyboard, as the system delivers it to the focus window.
void TypeKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    Pump(50);
}
}  // namespace

TEST(Region, EscapeAbandonsTheDragAndItsRelease) {
    const std::string dir = EnterScratchFolder("escape");
    Form1->SetBounds(100, 100, 53, 53);
    const size_t started = RecorderLines().size();
    // Another window is active when the press comes: the press brings the keyboard to the
    // selector, and the activation that takes does not end the drag it starts.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 600, 500, 80, 40, nullptr, nullptr,
                                 nullptr, nullptr);
    SetForegroundWindow(other);
    Pump(50);
    ASSERT_EQ(GetForegroundWindow(), other);
    PressHandle(kDeAb);
    EXPECT_EQ(GetForegroundWindow(), Form1->Handle());
    EXPECT_EQ(GetFocus(), Form1->Handle());
    EXPECT_TRUE(CornerDragActive);
    MoveTo(300, 250);
    ASSERT_TRUE(IsWindowVisible(Form3->Handle()));
    TypeKey(VK_SPACE);
    EXPECT_TRUE(CornerDragActive) << "other keys do nothing";
    TypeKey(VK_ESCAPE);
    DestroyWindow(other);
    EXPECT_FALSE(CornerDragActive);
    EXPECT_FALSE(IsWindowVisible(Form3->Handle()));
    MoveTo(320, 260);
    EXPECT_FALSE(IsWindowVisible(Form3->Handle()));
    Release(320, 260);
    EXPECT_FALSE(FileExists("BMP_tmp.bmp"));
    // The next drag captures as usual.
    PressHandle(kDeAb);
    MoveTo(200, 190);
    Release(200, 190);
    EXPECT_EQ(ReadBmp(dir + "\\BMP_tmp.bmp").width, 47);
    EXPECT_TRUE(WaitRecorderLines(started, 5000));
}

TEST(Region, TheActivationAPressBringsLateDoesNotEndItsDrag) {
    // Under a window manager the activation the press asks for may come after the press. While
    // the left button holds the drag it started, that activation leaves the drag alone; once
    // the button is up, or for a button that captures nothing, an activation ends a drag.
    EnterScratchFolder("late-activation");
    Form1->SetBounds(100, 100, 53, 53);
    Pump(30);
    HWND h = Form1->Handle();
    struct Row {
        UINT down, up;
        WPARAM held;
        bool survives;
    } rows[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, true},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.down == WM_LBUTTONDOWN ? "left" : "right");
        SendMessageW(h, r.down, r.held, MAKELPARAM(47, 47));  // on de_ab
        ASSERT_TRUE(CornerDragActive);
        SendMessageW(h, WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_EQ(CornerDragActive, r.survives);
        if (r.survives) {
            MoveTo(300, 250);
            EXPECT_TRUE(IsWindowVisible(Form3->Handle())) << "the drag goes on";
        }
        Form1->CursorPos = vcl::Point{153, 153};  // released on the anchor: nothing is captured
        SendMessageW(h, r.up, 0, MAKELPARAM(47, 47));
        EXPECT_FALSE(CornerDragActive);
    }
    // A later activation, with the button up, ends a drag as before.
    SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(47, 47));
    Form1->FormActivate(Form1);
    EXPECT_FALSE(CornerDragActive);
    EXPECT_FALSE(FileExists("BMP_tmp.bmp"));
}

TEST(Region, FrameIsATwoPixelRingAtAnySize) {
    struct Row {
        int width, height;
    } rows[] = {{149, 99}, {7, 7}, {5, 5}, {5, 40}, {4, 4}, {4, 30}, {30, 3}, {2, 2}, {2, 150}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
        Form3->SetBounds(300, 200, r.width, r.height);
        HWND h = Form3->Handle();
        const bool solid = r.width <= 4 || r.height <= 4;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const bool ring = x < 2 || y < 2 || x >= r.width - 2 || y >= r.height - 2;
                ASSERT_EQ(ShapeContains(h, x, y), ring || solid) << x << "," << y;
            }
        EXPECT_FALSE(ShapeContains(h, r.width, 0));
        EXPECT_FALSE(ShapeContains(h, 0, r.height));
    }
    // A pure move keeps the ring of the size it has.
    Form3->SetBounds(300, 200, 60, 40);
    Form3->SetLeft(350);
    Form3->SetTop(250);
    EXPECT_EQ(WindowRect(Form3->Handle()).left, 350);
    EXPECT_TRUE(ShapeContains(Form3->Handle(), 59, 39));
    EXPECT_FALSE(ShapeContains(Form3->Handle(), 2, 2));
    EXPECT_FALSE(ShapeContains(Form3->Handle(), 57, 37));
}

namespace {
// Runs `body` as a handler runs: inside a window procedure, where what the forms put off waits
// until the handler is done.
void AsAHandler(const std::function<void()>& body) {
    const vcl::TKeyEvent kept = Form4->OnKeyDown;
    Form4->OnKeyDown = [&](vcl::TObject*, uint16_t&, vcl::TShiftState) { body(); };
    SendMessageW(Form4->Handle(), WM_KEYDOWN, 'A', 0);
    Form4->OnKeyDown = kept;
}
}  // namespace

TEST(Region, AHiddenDecorationLeavesOnlyTheAreaToBeCopiedAtOnce) {
    // Hidden in a handler, the frame and the read-out stay on the screen until it is done; an
    // area to be copied unmaps at once only those whose pixels lie over it.
    const struct Row {
        RECT area;
        bool frameOff, readoutOff;
    } rows[] = {
        {{100, 100, 201, 200}, false, false},  // the ring's hole: nothing of either
        {{100, 100, 202, 200}, true, false},   // and one column of the ring's right side
        {{355, 255, 365, 265}, false, true},   // the read-out
        {{0, 0, 1000, 700}, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.area.right);
        Form3->SetBounds(98, 98, 105, 104);  // a ring from (98, 98) to (202, 201), its hole (100, 100) to (200, 199)
        Form3->Show();
        Form5->ShowText("1 x 1", {350, 250});
        Pump(30);
        HWND frame = Form3->Handle(), readout = Form5->Handle();
        ASSERT_TRUE(ShapeContains(frame, 103, 50));
        AsAHandler([&] {
            Form3->Hide();
            Form5->Hide();
            EXPECT_TRUE(IsWindowVisible(frame));
            EXPECT_TRUE(ShapeContains(frame, 103, 50)) << "on the screen until the handler is done";
            EXPECT_TRUE(IsWindowVisible(readout));
            vcl::Application->UncoverArea(r.area.left, r.area.top, r.area.right - r.area.left,
                                          r.area.bottom - r.area.top);
            EXPECT_EQ(!IsWindowVisible(frame), r.frameOff);
            EXPECT_EQ(!IsWindowVisible(readout), r.readoutOff);
        });
        // The handler is done: both are unmapped, their shapes kept for the next showing.
        EXPECT_FALSE(IsWindowVisible(frame));
        EXPECT_FALSE(IsWindowVisible(readout));
        EXPECT_TRUE(ShapeContains(frame, 103, 50));
        EXPECT_FALSE(ShapeContains(frame, 50, 50));
        EXPECT_TRUE(ShapeContains(readout, 2, 2));
    }
}

TEST(Region, FrameStaysBehindTheSelector) {
    Form1->SetBounds(400, 300, 53, 53);
    Form1->FormActivate(Form1);
    Form3->SetBounds(380, 301, 100, 100);  // its top ring runs across the selector's top corners
    Form3->Show();
    Pump(50);
    EXPECT_FALSE(IsTopmost(Form3->Handle()));
    EXPECT_TRUE(IsTopmost(Form1->Handle()));
    // Where the ring crosses the selector, the selector is the window under the mouse.
    EXPECT_EQ(WindowFromPoint(POINT{470, 302}), Form3->Handle());
    EXPECT_EQ(WindowFromPoint(POINT{402, 302}), Form1->Handle());
    EXPECT_NE(GetForegroundWindow(), Form3->Handle()) << "the frame never takes the focus";
    Form3->Hide();
}

namespace {
// A cursor sample and the readout it must give.
struct ReadoutRow {
    int x, y;
    const char* text;
    vcl::TColor color;
};
}  // namespace

TEST(Sampler, TimerSamplesTheRealCursor) {
    Form1->SetBounds(100, 100, 53, 53);
    const ReadoutRow rows[] = {
        {153, 153, "Area Interior:    X= 153   Y =153", vcl::clGreen},
        {99, 100, "Area Exterior: X= 99   Y =100", vcl::clRed},
    };
    for (const ReadoutRow& r : rows) {
        SetCursorPos(r.x, r.y);
        ASSERT_TRUE(PumpUntil([&] { return Form1->CursorPos.x == r.x && Form1->CursorPos.y == r.y; }, 2000));
        Pump(30);
        EXPECT_EQ(Form1->Edit1->Text(), r.text);
        EXPECT_EQ(Form1->Edit1->FontColor(), r.color);
        wchar_t shown[100] = {};
        GetWindowTextW(Form1->Edit1->Handle(), shown, 100);
        EXPECT_EQ(std::wstring(shown), std::wstring(r.text, r.text + strlen(r.text)));
    }
}

namespace {
int failures = 0;
vcl::Point seenDuringFailures{-1, -1};
bool samplesKept = true;
BOOL WINAPI FailingCursor(LPPOINT p) {
    if (failures > 0) {
        --failures;
        if (Form1->CursorPos.x != seenDuringFailures.x || Form1->CursorPos.y != seenDuringFailures.y)
            samplesKept = false;
        p->x = 9999;  // what a failing read may leave behind must not become the sample
        return FALSE;
    }
    return GetCursorPos(p);
}
}  // namespace

TEST(Sampler, AFailedReadShowsOneMessageAtATime) {
    SetCursorPos(200, 210);
    ASSERT_TRUE(PumpUntil([] { return Form1->CursorPos.x == 200; }, 2000));
    seenDuringFailures = Form1->CursorPos;
    failures = 20;  // 200 ms of failing ticks, all while the first box is still up
    DialogWatcher dialogs(600);
    Form1->ReadCursor = FailingCursor;
    const bool done = PumpUntil([] { return failures == 0; }, 5000);
    Pump(700);
    Form1->ReadCursor = GetCursorPos;
    ASSERT_TRUE(done);
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0], "Posici\xC3\xB3n Cursor Falla!!!");
    EXPECT_TRUE(samplesKept) << "CursorPos keeps the last good sample";
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartProgram();
    return RUN_ALL_TESTS();
}
