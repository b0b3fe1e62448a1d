// The class library's windows in-process: a control that fails while it is painted leaves its
// window paintable and no GDI object behind, and a form moved from outside reports its new place
// and is dragged on from there.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DialogWatcher.h"
#include "WinTestSupport.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"
#include "vcl/PixelBuffer.h"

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
        EXPECT_EQ(WindowRect(h).left, 100);
        EXPECT_EQ(WindowRect(h).top, 100);
    }
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartProgram();
    return RUN_ALL_TESTS();
}
