// Where the size read-out and the magnifier of a corner drag go, on every monitor layout, and what
// the read-out says.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "model/DragAidPlacement.h"
#include "vcl/core/LayoutReader.h"

using model::DragAidPlacement;
using vcl::Point;
using vcl::Rect;
using vcl::Size;

namespace {

constexpr int kGap = DragAidPlacement::kGap;
constexpr int kMagnified = 8;  // the magnifier shows the pixels up to this far from the cursor

// An integer property of a layout's form, as the library's layout reader reads it.
int32_t FormInteger(const vcl::LayoutNode& form, const std::string& file, const std::string& name) {
    for (const vcl::LayoutProperty& p : form.properties)
        if (p.name == name && p.value.kind == vcl::LayoutValueKind::Integer) return p.value.integer;
    throw std::runtime_error(file + " gives its form no " + name);
}

// The size of the form that the layout file `file` of the program's resources describes; the
// test fails when the file is missing or says no size.
Size FormSize(const std::string& file) {
    const std::string path = std::string(RECORTE_RESOURCES_DIR) + "/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the layout " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const vcl::LayoutNode form = vcl::LayoutReader::Parse(text, file);
    return Size{FormInteger(form, file, "Width"), FormInteger(form, file, "Height")};
}

// The read-out's and the magnifier's sizes, as their layouts give them.
const Size& Readout() {
    static const Size size = FormSize("medida.form");
    return size;
}
const Size& Magnifier() {
    static const Size size = FormSize("lupa.form");
    return size;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Within(const Rect& r, const Rect& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}
std::string Text(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}
// The capture rectangle of a drag: from the smaller to the larger coordinate, far edges excluded.
Rect Capture(Point a, Point c) {
    return Rect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// The rules every placement keeps inside a work area that can hold both windows.
void ExpectRules(Point cursor, Point anchor, const Rect& work, bool outsideExpected, const std::string& name) {
    const DragAidPlacement::Spots s = DragAidPlacement::Place(cursor, anchor, Readout(), Magnifier(), work);
    const std::string where = name + ": read-out " + Text(s.readout) + ", magnifier " + Text(s.magnifier);
    EXPECT_EQ(s.readout.right - s.readout.left, Readout().width) << where;
    EXPECT_EQ(s.readout.bottom - s.readout.top, Readout().height) << where;
    EXPECT_EQ(s.magnifier.right - s.magnifier.left, Magnifier().width) << where;
    EXPECT_EQ(s.magnifier.bottom - s.magnifier.top, Magnifier().height) << where;
    EXPECT_TRUE(Within(s.readout, work)) << where;
    EXPECT_TRUE(Within(s.magnifier, work)) << where;
    EXPECT_FALSE(Overlap(s.readout, s.magnifier)) << where;
    const Rect magnified{cursor.x - kMagnified, cursor.y - kMagnified, cursor.x + kMagnified + 1,
                         cursor.y + kMagnified + 1};
    EXPECT_FALSE(Overlap(s.magnifier, magnified)) << where << " hides the magnified pixels";
    EXPECT_FALSE(Overlap(s.readout, magnified)) << where << " hides the magnified pixels";
    if (outsideExpected) {
        EXPECT_FALSE(Overlap(s.readout, Capture(anchor, cursor))) << where << " on the rectangle";
    }
}

}  // namespace

TEST(DragAidPlacement, SizeTextIsTheCaptureRectanglesSize) {
    struct Row {
        Rect capture;
        const char* text;
    } rows[] = {
        {{153, 153, 300, 250}, "147 x 97"},  // the frame window of this drag is 149 x 99
        {{40, 60, 100, 100}, "60 x 40"},    {{100, 100, 100, 100}, "0 x 0"},
        {{100, 100, 101, 101}, "1 x 1"},    {{100, 100, 100, 137}, "0 x 37"},
        {{-640, -480, -1, 0}, "639 x 480"}, {{-2147483647 - 1, 0, 2147483647, 1}, "4294967295 x 1"},
        {{10, 10, 5, 5}, "0 x 0"},  // an inverted rectangle is empty
    };
    for (const Row& r : rows) EXPECT_EQ(DragAidPlacement::SizeText(r.capture), r.text) << Text(r.capture);
}

TEST(DragAidPlacement, AwayFromTheAnchorWhereThereIsRoom) {
    const Rect work{0, 0, 1024, 738};
    struct Row {
        const char* name;
        Point anchor, cursor;
        Rect readout, magnifier;
    } rows[] = {
        {"down and right: below right, the magnifier under the read-out",
         {153, 153},
         {300, 250},
         {320, 270, 410, 290},
         {320, 294, 458, 432}},
        {"up and left near the left edge: above right, still outside",
         {153, 300},
         {40, 200},
         {60, 160, 150, 180},
         {60, 18, 198, 156}},
        {"on the anchor: as down and right", {500, 300}, {500, 300}, {520, 320, 610, 340}, {520, 344, 658, 482}},
        {"down and right at the bottom: side by side",
         {100, 100},
         {300, 560},
         {320, 580, 410, 600},
         {414, 580, 552, 718}},
        {"down and right at the bottom right corner: above left, inside the rectangle",
         {100, 100},
         {1000, 730},
         {890, 690, 980, 710},
         {842, 548, 980, 686}},
        {"up and right: above right", {300, 600}, {500, 400}, {520, 360, 610, 380}, {520, 218, 658, 356}},
    };
    for (const Row& r : rows) {
        const DragAidPlacement::Spots s = DragAidPlacement::Place(r.cursor, r.anchor, Readout(), Magnifier(), work);
        EXPECT_EQ(Text(s.readout), Text(r.readout)) << r.name;
        EXPECT_EQ(Text(s.magnifier), Text(r.magnifier)) << r.name;
        const bool corner = r.cursor.x == 1000;
        ExpectRules(r.cursor, r.anchor, work, !corner, r.name);
    }
}

TEST(DragAidPlacement, InsideTheCursorsMonitorNearEveryEdgeAndCorner) {
    // The monitors of the test environment: the primary, one right of it, one left of it and one
    // above it, 640 x 480 each, and a primary whose work area leaves out a taskbar.
    const struct {
        const char* name;
        Rect work;
    } monitors[] = {
        {"primary", {0, 0, 640, 480}}, {"right", {640, 0, 1280, 480}},           {"left", {-640, 0, 0, 480}},
        {"above", {0, -480, 640, 0}},  {"left and above", {-1920, -1080, 0, 0}}, {"taskbar", {0, 0, 1024, 738}},
    };
    const Point drags[] = {{60, 40}, {-60, 40}, {60, -40}, {-60, -40}, {0, 0}, {1, 0}, {0, -1}};
    for (const auto& m : monitors) {
        const Rect& w = m.work;
        // Every edge and corner, a pixel in and well in, and the middle.
        const int xs[] = {w.left,        w.left + 1,  w.left + 100, (w.left + w.right) / 2,
                          w.right - 100, w.right - 2, w.right - 1};
        const int ys[] = {w.top,          w.top + 1,    w.top + 100, (w.top + w.bottom) / 2,
                          w.bottom - 100, w.bottom - 2, w.bottom - 1};
        for (int x : xs)
            for (int y : ys)
                for (const Point& d : drags) {
                    const Point cursor{x, y}, anchor{x - d.x, y - d.y};
                    // Outside the rectangle, unless the read-out fits only where the rectangle is.
                    const bool right = d.x >= 0, down = d.y >= 0;
                    const int across = kGap + Readout().width, high = kGap + Readout().height;
                    const bool fitsOut = (right ? x + across <= w.right : x - across >= w.left);
                    const bool fitsAcross = (right ? x - across >= w.left : x + across <= w.right);
                    const bool fitsBelowOrAbove = (down ? y + high <= w.bottom : y - high >= w.top);
                    const bool fitsOtherRow = (down ? y - high >= w.top : y + high <= w.bottom);
                    const bool outside = (fitsBelowOrAbove && (fitsOut || fitsAcross)) || (fitsOut && fitsOtherRow);
                    ExpectRules(cursor, anchor, w, outside,
                                std::string(m.name) + " at " + std::to_string(x) + "," + std::to_string(y) + " from " +
                                    std::to_string(anchor.x) + "," + std::to_string(anchor.y));
                }
    }
}

TEST(DragAidPlacement, AWorkAreaTooSmallForBothKeepsEachInsideAsFarAsItFits) {
    const Rect work{-200, -100, 0, 0};
    const DragAidPlacement::Spots s = DragAidPlacement::Place({-50, -50}, {-60, -60}, Readout(), Magnifier(), work);
    EXPECT_EQ(Text(s.readout), "(-90,-30)-(0,-10)");
    EXPECT_EQ(Text(s.magnifier), "(-138,-100)-(0,38)");  // taller than the area: its top inside
    // At the ends of the coordinate range nothing wraps round.
    const Rect far{2147483000, 2147483000, 2147483647, 2147483647};
    const DragAidPlacement::Spots e =
        DragAidPlacement::Place({2147483640, 2147483640}, {2147483100, 2147483100}, Readout(), Magnifier(), far);
    EXPECT_TRUE(Within(e.readout, far)) << Text(e.readout);
    EXPECT_TRUE(Within(e.magnifier, far)) << Text(e.magnifier);
    EXPECT_FALSE(Overlap(e.readout, e.magnifier));
}
