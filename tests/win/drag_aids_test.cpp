// The aids of a corner drag on the test display's known desktop: the magnifier's squares are the
// screen's pixels around the cursor, with the cursor's pixel and the capture rectangle's edges
// marked, and follow the screen under a resting cursor; the read-out shows the text it was given; both sit where their
// placement says, never take the focus or the mouse, cost no GDI objects per move, and go with Hide.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "precision/DragAids.h"
#include "precision/Lupa.h"
#include "precision/Medida.h"
#include "model/DragAidPlacement.h"
#include "vcl/gdi/GdiCounter.h"
#include "vcl/win32/Monitors.h"
#include "vcl/win32/Graphics.h"
#include "vcl/gdi/TopDown32.h"

using namespace wintest;

namespace {

// A window's pixels as the screen shows them (0x00RRGGBB rows, top-down).
std::vector<uint32_t> Grab(HWND window, int& width, int& height) {
    // The window's place on the screen is the source of the copy, not the window's own drawing
    // context, so the result includes whatever covers the window and shows only what was really
    // painted.
    const RECT r = WindowRect(window);
    width = r.right - r.left;
    height = r.bottom - r.top;
    std::vector<uint32_t> pixels(size_t(width) * height);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const BITMAPINFO info = vcl::graphics::TopDown32(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // GDI may batch its drawing, so the copy has to be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    // The top byte of a 32-bit GDI pixel carries no colour, so it is masked off and comparisons
    // with 0x00RRGGBB values hold.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t*>(bits)[i] & 0xFFFFFF;
    // The bitmap must leave the device context before it is deleted, as a selected one cannot be
    // freed.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Orders the two corners whichever way the drag went; right and bottom lie just outside. Anchor
// (300,330) and cursor (240,260) give 240 to 300 by 260 to 330, which is 60 x 70 pixels, and equal
// corners give an empty rectangle.
vcl::Rect Capture(vcl::Point a, vcl::Point c) {
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

void FollowAndSettle(vcl::Point anchor, vcl::Point cursor) {
    DragAids::Follow(anchor, cursor, Capture(anchor, cursor), vcl::TMagnifier::kNoSide);
    Pump(150);  // the display server shows what the windows painted
}

// What the screen must show at (x, y): the known desktop, black off the screen.
uint32_t Expected(int x, int y) {
    const bool on = x >= 0 && y >= 0 && x < GetSystemMetrics(SM_CXSCREEN) && y < GetSystemMetrics(SM_CYSCREEN);
    return on ? PatternPixel(x, y) : 0u;
}

}  // namespace

// For each drag, the grabbed picture is walked square by square and each square is traced back to
// its screen pixel. The inside must be that pixel's colour, while the outer ring must differ from
// it on the capture's edges and at the cursor, and nowhere else.
TEST(DragAids, TheMagnifierShowsTheScreensPixelsAsSquaresWithTheMarks) {
    ASSERT_TRUE(PatternOnScreen()) << "the known desktop is not on the display";
    struct Row {
        const char* name;
        vcl::Point anchor, cursor;
    } rows[] = {
        {"down and right", {100, 120}, {200, 200}},
        {"up and left", {300, 330}, {240, 260}},
        {"at the screen's top left corner: off-screen pixels black", {60, 60}, {2, 3}},
        {"on the anchor: nothing marked but the cursor", {150, 150}, {150, 150}},
    };
    // With 17 squares each way, the halves round down to 8, so square 8 is the cursor's and eight
    // more lie on each side of it.
    const int z = Form6->Magnifier1->Zoom(), n = Form6->Magnifier1->SpanX(), m = Form6->Magnifier1->SpanY();
    ASSERT_GE(z, 8);
    ASSERT_EQ(n, 17);
    ASSERT_EQ(m, 17);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FollowAndSettle(r.anchor, r.cursor);
        ASSERT_TRUE(IsWindowVisible(Form6->Handle()));
        int w = 0, h = 0;
        const std::vector<uint32_t> px = Grab(Form6->Handle(), w, h);
        // The grid sits inside a one-pixel border and any room left over is split evenly. With a
        // zoom of 8, a window 138 wide gives an offset of 1, and one 142 wide gives 3.
        const int ox = 1 + (w - 2 - n * z) / 2, oy = 1 + (h - 2 - m * z) / 2;
        const vcl::Rect c = Capture(r.anchor, r.cursor);
        // Every differing pixel is counted in wrong, but only the first five are reported, so a
        // wholly wrong picture does not flood the output.
        int wrong = 0, marks = 0, expectedMarks = 0;
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < n; ++i) {
                // With the cursor at (2,3), square (0,0) stands for screen pixel (-6,-5), which is
                // off the screen and so expected black.
                const int sx = r.cursor.x - n / 2 + i, sy = r.cursor.y - m / 2 + j;
                const uint32_t want = Expected(sx, sy);
                // The square's inside is that one pixel, unsmoothed; its outer ring carries the marks.
                for (int y = 1; y < z - 1; ++y)
                    for (int x = 1; x < z - 1; ++x)
                        if (px[size_t(oy + j * z + y) * w + ox + i * z + x] != want && wrong++ < 5)
                            ADD_FAILURE() << "square " << i << "," << j << " (screen " << sx << "," << sy << ")";
                const bool in = sx >= c.left && sx < c.right && sy >= c.top && sy < c.bottom;
                // The last column and row inside are right - 1 and bottom - 1. Dragging from
                // (100,120) to (200,200) marks column 199 and row 199, so the cursor's pixel is
                // outside the capture and counts only through cursorPixel.
                const bool onEdge = in && (sx == c.left || sx == c.right - 1 || sy == c.top || sy == c.bottom - 1);
                const bool cursorPixel = i == n / 2 && j == m / 2;
                const uint32_t mid = px[size_t(oy + j * z + z / 2) * w + ox + i * z];  // its left column
                const uint32_t midRight = px[size_t(oy + j * z + z / 2) * w + ox + i * z + z - 1];
                const uint32_t midTop = px[size_t(oy + j * z) * w + ox + i * z + z / 2];
                const uint32_t midBottom = px[size_t(oy + j * z + z - 1) * w + ox + i * z + z / 2];
                // One differing side is enough, as the check does not prescribe which sides of a
                // square carry the mark.
                const bool marked = mid != want || midRight != want || midTop != want || midBottom != want;
                if (onEdge || cursorPixel) {
                    ++expectedMarks;
                    marks += marked;
                } else {
                    EXPECT_FALSE(marked) << "square " << i << "," << j << " marked";
                }
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(marks, expectedMarks) << "every edge square and the cursor's square are marked";
        // The border.
        EXPECT_EQ(px[0], 0u);
        EXPECT_EQ(px[size_t(h - 1) * w + w - 1], 0u);
    }
}

// The cursor never moves after the first call, so a changed square can only come from Refresh
// reading the screen again.
TEST(DragAids, TheMagnifierShowsAWindowThatComesAndGoesUnderARestingCursor) {
    const vcl::Point cursor{200, 200};
    FollowAndSettle({100, 120}, cursor);
    const int z = Form6->Magnifier1->Zoom(), n = Form6->Magnifier1->SpanX(), m = Form6->Magnifier1->SpanY();
    // The middle of the square of the screen pixel (sx, sy), as the magnifier shows it now.
    auto square = [&](int sx, int sy) {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = Grab(Form6->Handle(), w, h);
        const int ox = 1 + (w - 2 - n * z) / 2, oy = 1 + (h - 2 - m * z) / 2;
        // The reverse of the mapping from square to screen pixel: (203,197) lies in square (11,5).
        // It holds only within 8 pixels of the cursor; farther out the index would leave the grid.
        const int i = sx - cursor.x + n / 2, j = sy - cursor.y + m / 2;
        return px[size_t(oy + j * z + z / 2) * w + ox + i * z + z / 2];
    };
    const uint32_t green = 0x00FF00;
    // If the desktop were already green here, the wait for the patch would succeed without any
    // patch.
    ASSERT_NE(Expected(203, 197), green);
    ASSERT_EQ(square(203, 197), Expected(203, 197));
    // A small green window over the pixels right of and above the cursor, the cursor left alone.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(0, 0xFF, 0));
    wc.lpszClassName = L"MagnifierTestPatch";
    ASSERT_TRUE(RegisterClassW(&wc));
    // The patch covers 202 to 205 by 195 to 198, so it holds (203,197) but neither the cursor's
    // pixel nor (199,203), which is checked later as untouched desktop. It must not activate, or
    // it would disturb the focus.
    HWND patch = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"",
                                 WS_POPUP | WS_VISIBLE, 202, 195, 4, 4, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(patch);
    auto refreshedTo = [&](uint32_t want) {
        return PumpUntil(
            [&] {
                // Each poll refreshes first, since the patch reaches the screen, and leaves it,
                // some time after the call that made or destroyed it.
                DragAids::Refresh();
                return square(203, 197) == want;
            },
            5000);
    };
    EXPECT_TRUE(refreshedTo(green)) << "the magnifier shows the window that came";
    EXPECT_EQ(square(199, 203), Expected(199, 203)) << "and the desktop beside it";
    DestroyWindow(patch);
    EXPECT_TRUE(refreshedTo(Expected(203, 197))) << "the magnifier shows the desktop again once it went";
    // A class can be unregistered only once its last window is destroyed.
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
    DeleteObject(wc.hbrBackground);
    DragAids::Hide();
    Pump(50);
}

// The size comes from the ordered rectangle, so a drag up and left from (400,300) to (340,260)
// still reads 60 x 40, and no movement reads 0 x 0.
TEST(DragAids, TheReadoutShowsTheSizeItIsGiven) {
    struct Row {
        vcl::Point anchor, cursor;
        const char* text;
    } rows[] = {
        {{153, 153}, {300, 250}, "147 x 97"},
        {{200, 200}, {201, 201}, "1 x 1"},
        {{200, 200}, {200, 200}, "0 x 0"},
        {{400, 300}, {340, 260}, "60 x 40"},
    };
    std::vector<uint32_t> previous;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        FollowAndSettle(r.anchor, r.cursor);
        EXPECT_EQ(Form5->Label1->Caption(), r.text);
        wchar_t title[64] = {};
        GetWindowTextW(Form5->Handle(), title, 64);
        EXPECT_EQ(std::wstring(title), std::wstring(r.text, r.text + strlen(r.text)));  // ASCII
        // The text's ink on screen: as wide as the text in the window's font, centred.
        int w = 0, h = 0;
        const std::vector<uint32_t> px = Grab(Form5->Handle(), w, h);
        // The bounds start crossed, so a read-out without ink leaves inkRight at -1 and is caught
        // before the width is computed.
        int inkLeft = w, inkRight = -1;
        // The outer two pixels are skipped so that nothing drawn along the rim counts as text.
        // Only pure black counts, so softened letter edges are missed, one reason for the
        // tolerance below.
        for (int y = 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x)
                if (px[size_t(y) * w + x] == 0x000000) inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
        HDC dc = GetDC(Form5->Handle());
        HFONT font = vcl::graphics::MakeFont(Form5->FontName(), Form5->FontHeight());
        HGDIOBJ old = SelectObject(dc, font);
        SIZE extent{};
        const std::wstring wide(r.text, r.text + strlen(r.text));
        GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &extent);
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(Form5->Handle(), dc);
        ASSERT_GE(inkRight, inkLeft) << "no text on the read-out";
        // Both ink columns are inclusive, hence the 1; the measured extent also includes the blank
        // space beside the letters.
        EXPECT_NEAR(inkRight - inkLeft + 1, extent.cx, 3);
        EXPECT_NEAR((inkLeft + inkRight + 1) / 2.0, w / 2.0, 3);
        // The first row is compared with an empty vector and so passes; the check matters from the
        // second row on.
        EXPECT_NE(px, previous) << "a new text is a new picture";
        previous = px;
    }
}

TEST(DragAids, BothSitWhereThePlacementSaysAndNeverTakeTheFocusOrTheMouse) {
    HWND active = GetForegroundWindow();
    const vcl::Point anchor{100, 120}, cursor{1000, 740};  // at the display's bottom right
    FollowAndSettle(anchor, cursor);
    // The expected spots come from the placement model, fed with the windows' real sizes, so this
    // proves that the windows obey it, not that its choice is a good one.
    const model::DragAidPlacement::Spots spots =
        model::DragAidPlacement::Place(cursor, anchor, {Form5->Width(), Form5->Height()},
                                       {Form6->Width(), Form6->Height()}, vcl::Monitors::WorkAreaAt(cursor));
    const struct {
        HWND window;
        vcl::Rect spot;
    } windows[] = {{Form5->Handle(), spots.readout}, {Form6->Handle(), spots.magnifier}};
    for (const auto& w : windows) {
        const RECT r = WindowRect(w.window);
        EXPECT_EQ(r.left, w.spot.left);
        EXPECT_EQ(r.top, w.spot.top);
        EXPECT_EQ(r.right, w.spot.right);
        EXPECT_EQ(r.bottom, w.spot.bottom);
        EXPECT_TRUE(IsWindowVisible(w.window));
        const LONG ex = GetWindowLongW(w.window, GWL_EXSTYLE);
        EXPECT_TRUE(ex & WS_EX_TOPMOST);
        EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
        EXPECT_TRUE(ex & WS_EX_TOOLWINDOW) << "never on the taskbar";
        EXPECT_FALSE(ex & WS_EX_APPWINDOW);
        // HTTRANSPARENT makes Windows look for another window of the same thread beneath the
        // point, so the drag goes on under the aids. The hit test takes screen coordinates.
        EXPECT_EQ(SendMessageW(w.window, WM_NCHITTEST, 0, MAKELPARAM(r.left + 3, r.top + 3)), HTTRANSPARENT);
        EXPECT_EQ(SendMessageW(w.window, WM_MOUSEACTIVATE, WPARAM(w.window), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
                  MA_NOACTIVATE);
    }
    // Checked after the windows were shown and sent a mouse activation, so neither step may have
    // moved the focus.
    EXPECT_EQ(GetForegroundWindow(), active);
    DragAids::Hide();
    Pump(50);
    EXPECT_FALSE(IsWindowVisible(Form5->Handle()));
    EXPECT_FALSE(IsWindowVisible(Form6->Handle()));
}

TEST(DragAids, AMoveCostsNoGdiObjects) {
    FollowAndSettle({100, 120}, {200, 200});
    // The count is taken after a first move, so objects made once and then kept are not mistaken
    // for a leak.
    const long before = vcl::GdiCounter::Live();
    for (int i = 0; i < 300; ++i) {
        // The periods 50 and 37 share no factor, so all 300 positions differ. The capture runs
        // from 100 to 149 wide and 80 to 116 high, which keeps the read-out's text changing.
        const vcl::Point cursor{200 + i % 50, 200 + i % 37};
        DragAids::Follow({100, 120}, cursor, Capture({100, 120}, cursor), vcl::TMagnifier::kNoSide);
        Pump(0);
    }
    // The equality is exact: losing one object per move would raise the count by 300.
    EXPECT_EQ(vcl::GdiCounter::Live(), before);
    DragAids::Hide();
    Pump(50);  // the windows are unmapped once the handler is done, and hand back their shapes
    EXPECT_EQ(vcl::GdiCounter::Live(), before);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The tests use Form5 and Form6 directly, so the program has to be started before any of them
    // runs.
    StartProgram();
    return RUN_ALL_TESTS();
}
