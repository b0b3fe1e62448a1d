// A long session in-process: tens of thousands of moves and resizes of the frame window, thousands
// of activations and hundreds of captures through the handlers the mouse runs, after which every
// GDI object the program made is freed again and the system still hands out new ones.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "DialogWatcher.h"
#include "WinTestSupport.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"

using namespace wintest;

namespace {

// The full session (`make soak`); RECORTE_SOAK_SCALE=N runs a 1/N of it, as `make test` does,
// whose time a full one (some 15 minutes of frame moves under Wine) would exceed.
int Scale() {
    char value[16] = {};
    const int n = GetEnvironmentVariableA("RECORTE_SOAK_SCALE", value, sizeof value) ? atoi(value) : 1;
    return n > 0 ? n : 1;
}
const int kFrameChanges = 70000 / Scale();  // moves and resizes of the frame window
const int kActivations = 2000 / Scale();
const int kCaptures = 500 / Scale();

using Press = void (TForm1::*)(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int);
const Press kCorners[] = {&TForm1::iz_arMouseDown, &TForm1::de_arMouseDown, &TForm1::iz_abMouseDown,
                          &TForm1::de_abMouseDown};

// Moves and resizes of the frame window so far: each one asks the frame's resize handler first.
long frameChanges = 0;

void PressCorner(int i) { (Form1->*kCorners[i % 4])(Form1, vcl::TMouseButton::mbLeft, {}, 5, 5); }

// The cursor's offset from the anchor for move `i` of a drag: sweeps out to large frames and
// back, often through the tiny ones (2 to 6 pixels across, solid or a ring) on either side of
// the anchor; every fourth move mirrors the one before about the anchor, which keeps the frame's
// size and only moves it.
void Offset(int i, int& dx, int& dy) {
    const bool mirror = i % 4 == 3;
    if (mirror) --i;
    const int phase = i % 400;
    const int reach = phase < 200 ? phase : 400 - phase;  // 0 .. 200 .. 0
    dx = (i % 3 == 0 ? reach : reach / 7) - i % 5;
    dy = (i % 2 == 0 ? reach / 2 : reach % 5) - 2;
    if (mirror) dx = -dx;
}

// Capture `i`: the whole screen (i even), or a region up and right of a corner's anchor; returns
// the picture's size.
SIZE Capture(int i) {
    if (i % 2 == 0) {
        Form1->PantallaClick(Form1->Pantalla);
        return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    PressCorner(i / 2);
    const int ax = Form1->AnchorX, ay = Form1->AnchorY;
    const int dx = 1 + i % 300, dy = -(1 + i % 200);
    MoveTo(ax + dx / 2, ay + dy / 2);
    MoveTo(ax + dx, ay + dy);
    Release(ax + dx, ay + dy);
    return SIZE{dx, -dy};
}

}  // namespace

TEST(Soak, EveryGdiObjectIsFreedAfterALongSession) {
    const std::string dir = EnterScratchFolder("soak");
    DialogWatcher dialogs;
    const vcl::TCanResizeEvent frameHandler = Form3->OnCanResize;
    Form3->OnCanResize = [frameHandler](vcl::TObject* sender, int& w, int& h, bool& resize) {
        ++frameChanges;
        frameHandler(sender, w, h, resize);
    };
    // What is made once and kept (each window's font, made with its window) is made first.
    PressCorner(0);
    MoveTo(Form1->AnchorX + 30, Form1->AnchorY + 20);
    Release(Form1->AnchorX + 30, Form1->AnchorY);
    Form1->FormActivate(Form1);
    Capture(0);
    Capture(1);
    Pump(100);
    const long start = vcl::GdiCounter::Live();
    const size_t paintStarts = RecorderLines().size();
    frameChanges = 0;
    DWORD began = GetTickCount();

    // Drags from each corner of a selector that moves between drags.
    int moves = 0;
    for (int drag = 0; frameChanges < kFrameChanges; ++drag) {
        Form1->SetBounds(200 + drag % 7 * 60, 150 + drag % 5 * 70, 53, 53);
        PressCorner(drag);
        const int ax = Form1->AnchorX, ay = Form1->AnchorY;
        for (int i = 0; i < 1000 && frameChanges < kFrameChanges; ++i, ++moves) {
            int dx, dy;
            Offset(moves, dx, dy);
            MoveTo(ax + dx, ay + dy);
            if (i % 50 == 0) Pump(0);
        }
        // Released on the anchor's row: no capture, the frame goes.
        Release(ax + 10, ay);
        ASSERT_FALSE(IsWindowVisible(Form3->Handle()));
    }
    const DWORD dragMs = GetTickCount() - began;
    began = GetTickCount();

    // Activations: the handler as the program calls it, and the window's own activation message.
    for (int i = 0; i < kActivations; ++i) {
        if (i % 2)
            Form1->FormActivate(Form1);
        else
            SendMessageW(Form1->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
        if (i % 50 == 0) Pump(0);
    }
    const DWORD activationMs = GetTickCount() - began;
    began = GetTickCount();

    // Captures into the scratch folder, each handed to Paint: the whole screen and regions.
    Form1->SetBounds(300, 300, 53, 53);
    Form1->FormActivate(Form1);
    SIZE last{};
    for (int i = 0; i < kCaptures; ++i) {
        last = Capture(i);
        Pump(0);
    }
    EXPECT_EQ(ReadFileBytes(dir + "\\BMP_tmp.bmp").size(), 54u + size_t(last.cx) * last.cy * 4) << "the last capture";
    EXPECT_TRUE(PumpUntil([&] { return RecorderLines().size() >= paintStarts + kCaptures; }, 60000))
        << "Paint started " << RecorderLines().size() - paintStarts << " times for " << kCaptures << " captures";
    const DWORD captureMs = GetTickCount() - began;
    Pump(200);
    Form3->OnCanResize = frameHandler;

    std::printf(
        "soak: %ld frame moves and resizes (%d mouse moves) in %lu ms, %d activations in %lu ms, "
        "%d captures in %lu ms; GDI objects %ld at the start, %ld at the end\n",
        frameChanges, moves, static_cast<unsigned long>(dragMs), kActivations, static_cast<unsigned long>(activationMs),
        kCaptures, static_cast<unsigned long>(captureMs), start, vcl::GdiCounter::Live());
    EXPECT_EQ(vcl::GdiCounter::Live(), start) << "GDI objects made and not freed";
    EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts().front();
    HRGN fresh = CreateRectRgn(0, 0, 10, 10);
    EXPECT_NE(fresh, nullptr) << "the system has no region left to give";
    DeleteObject(fresh);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartProgram();
    return RUN_ALL_TESTS();
}
