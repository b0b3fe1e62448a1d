// Where a corner goes with Ctrl held: onto window borders, thin lines, bevels and the screen's own
// edges, on monitors at negative coordinates and just past a window's corner; and nowhere over
// gradients, noise, a photograph's soft detail, anti-aliased text and the fourth byte's noise.
// Every patch handed to the rule is just the rectangle it asks for, so a rule that read beyond it
// would miss the edges whose runs lie at its far ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/EdgeHold.h"
#include "model/EdgeSnap.h"

using model::EdgeSnap;
using Axis = EdgeSnap::Axis;

namespace model {
void PrintTo(const EdgeSnap::Axis& a, std::ostream* os) { *os << a.value << (a.snapped ? " snapped" : " free"); }
}  // namespace model

namespace {

const std::vector<vcl::Rect> kOneScreen = {{0, 0, 1024, 768}};
const std::vector<vcl::Rect> kSideBySide = {{0, 0, 1024, 768}, {1024, 0, 2048, 768}};
const std::vector<vcl::Rect> kShorterRight = {{0, 0, 1024, 768}, {1024, 0, 2048, 600}};
// A taller monitor left of the primary, reaching above and below it.
const std::vector<vcl::Rect> kLeftTall = {{0, 0, 1024, 768}, {-1280, -200, 0, 824}};

constexpr uint32_t kDesktop = 0x3A6EA5, kFace = 0xF0F0F0, kDark = 0x404040;

// A drawn part of the screen; every pixel outside `area` has the background's colour.
struct Picture {
    vcl::Rect area;
    uint32_t background;
    std::vector<uint32_t> pixels;

    Picture(vcl::Rect a, uint32_t rgb)
        : area(a), background(rgb), pixels(static_cast<size_t>(a.Width() * a.Height()), rgb) {}

    uint32_t At(int32_t x, int32_t y) const { return area.Contains({x, y}) ? pixels[Index(x, y)] : background; }
    void Set(int32_t x, int32_t y, uint32_t rgb) {
        if (area.Contains({x, y})) pixels[Index(x, y)] = rgb;
    }
    void Fill(vcl::Rect r, uint32_t rgb) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            for (int32_t x = r.left; x < r.right; ++x) Set(x, y, rgb);
        }
    }
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>((int64_t(y) - area.top) * area.Width() + (int64_t(x) - area.left));
    }
};

// The picture's pixels in `area`, row by row, as the rule takes them.
std::vector<uint32_t> PixelsIn(const Picture& picture, vcl::Rect area) {
    std::vector<uint32_t> pixels;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) pixels.push_back(picture.At(x, y));
    }
    return pixels;
}

// The snap of a corner, given just the pixels the rule asks for.
EdgeSnap::Result SnapIn(const Picture& picture, vcl::Point corner, int inwardX, int inwardY,
                        const std::vector<vcl::Rect>& monitors = kOneScreen) {
    const vcl::Rect needed = EdgeSnap::Needed(corner);
    const std::vector<uint32_t> patch = PixelsIn(picture, needed);
    return EdgeSnap::Snap({needed, patch.data(), {}, nullptr}, monitors, corner, inwardX, inwardY);
}

// A window of 100 x 100 pixels from `origin`: a 1-pixel dark border around a light inside, on the
// desktop.
Picture Window(vcl::Point origin) {
    Picture p(vcl::Rect::Sized(origin.x - 60, origin.y - 60, 220, 220), kDesktop);
    p.Fill(vcl::Rect::Sized(origin.x, origin.y, 100, 100), kDark);
    p.Fill(vcl::Rect::Sized(origin.x + 1, origin.y + 1, 98, 98), kFace);
    return p;
}

// A run of colours from each `from` onward, across the columns (or the rows) of the whole picture.
struct Band {
    int32_t from;
    uint32_t rgb;
};
Picture Stripes(const std::vector<Band>& bands, bool columns) {
    Picture p({0, 0, 200, 200}, kFace);
    for (const Band& b : bands) {
        p.Fill(columns ? vcl::Rect{b.from, 0, 200, 200} : vcl::Rect{0, b.from, 200, 200}, b.rgb);
    }
    return p;
}

// A small deterministic hash of a pixel's place, for noise.
uint32_t Hash(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

uint32_t Rgb(int r, int g, int b) {
    const auto clamp = [](int c) { return static_cast<uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// Three lines of "lhdn" in a small type, black on white: stems 10 rows tall at most, their sides
// of partial intensity.
const char* const kGlyphs[] = {
    ":##:  :##:              :##:            ",  //
    ":##:  :##:              :##:            ",  //
    ":##:  :##:              :##:            ",  //
    ":##:  :##.o##o.    .o##o.##:  :##.o##o. ",  //
    ":##:  :##o:.:##:  :##:.:o##:  :##o:.:##:",  //
    ":##:  :##:  :##:  :##:  :##:  :##:  :##:",  //
    ":##:  :##:  :##:  :##:  :##:  :##:  :##:",  //
    ":##:  :##:  :##:  :##:  :##:  :##:  :##:",  //
    ":##:  :##:  :##:  :##:.:o##:  :##:  :##:",  //
    ":##:  :##:  :##:   .o##o.##:  :##:  :##:",  //
};

Picture Text() {
    Picture p({0, 0, 200, 200}, 0xFFFFFF);
    for (int32_t line = 0; line < 3; ++line) {
        for (int32_t row = 0; row < 10; ++row) {
            const char* const glyphs = kGlyphs[row];
            for (int32_t col = 0; glyphs[col] != '\0'; ++col) {
                const char c = glyphs[col];
                const uint32_t ink = c == '#'   ? 0x202020
                                     : c == 'o' ? 0x707070
                                     : c == ':' ? 0xB0B0B0
                                     : c == '.' ? 0xE8E8E8
                                                : 0xFFFFFF;
                p.Set(80 + col, 80 + line * 13 + row, ink);
            }
        }
    }
    return p;
}

// A picture painted pixel by pixel.
template <typename Paint>
Picture Painted(Paint paint) {
    Picture p({0, 0, 200, 200}, 0);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 200; ++x) p.Set(x, y, paint(x, y));
    }
    return p;
}

}  // namespace

TEST(EdgeSnap, ACornerTakesAWindowsBorderIn) {
    struct Row {
        const char* name;
        vcl::Point corner;
        int inwardX, inwardY;
        Axis x, y;
    } rows[] = {
        // The window's pixels are columns and rows 100 to 199.
        {"right border, inside on the left, 4 px in", {196, 150}, -1, -1, {200, true}, {150, false}},
        {"right border, inside on the left, 5 px out", {205, 150}, -1, -1, {200, true}, {150, false}},
        {"right border, its outer side 6 px away", {194, 150}, -1, -1, {200, true}, {150, false}},
        {"right border, its outer side 7 px away, its inner side 6", {193, 150}, -1, -1, {193, false}, {150, false}},
        {"right border, 7 px out", {207, 150}, -1, -1, {207, false}, {150, false}},
        {"left border, inside on the right, 5 px out", {95, 150}, 1, 1, {100, true}, {150, false}},
        {"left border, inside on the right, 4 px in", {104, 150}, 1, 1, {100, true}, {150, false}},
        {"right border, inside on the right", {202, 150}, 1, 1, {199, true}, {150, false}},
        {"left border, inside on the left", {97, 150}, -1, -1, {101, true}, {150, false}},
        {"top border, inside below", {150, 96}, 1, 1, {150, false}, {100, true}},
        {"bottom border, inside above", {150, 203}, -1, -1, {150, false}, {200, true}},
        {"bottom border, inside below", {150, 197}, 1, 1, {150, false}, {199, true}},
        {"top border, inside above", {150, 103}, -1, -1, {150, false}, {101, true}},
        {"inside the top-right corner", {197, 103}, -1, 1, {200, true}, {100, true}},
    };
    // The same window on the primary monitor and on one left of and above it.
    struct Place {
        vcl::Point origin;
        const std::vector<vcl::Rect>& monitors;
    } places[] = {{{100, 100}, kOneScreen}, {{-300, -150}, kLeftTall}};
    for (const Place& place : places) {
        const Picture window = Window(place.origin);
        const int32_t dx = place.origin.x - 100, dy = place.origin.y - 100;
        for (const Row& r : rows) {
            const EdgeSnap::Result got =
                SnapIn(window, {r.corner.x + dx, r.corner.y + dy}, r.inwardX, r.inwardY, place.monitors);
            EXPECT_EQ(got.x, (Axis{r.x.value + dx, r.x.snapped})) << r.name << " at x " << place.origin.x;
            EXPECT_EQ(got.y, (Axis{r.y.value + dy, r.y.snapped})) << r.name << " at x " << place.origin.x;
        }
    }
}

TEST(EdgeSnap, TheProgramsOwnWindowsMakeNoEdge) {
    // The window's pixels are columns and rows 100 to 199; a corner 4 px outside its right border.
    const Picture window = Window({100, 100});
    const vcl::Point corner{204, 150};
    const vcl::Rect needed = EdgeSnap::Needed(corner);
    std::vector<uint32_t> patch = PixelsIn(window, needed);
    struct Row {
        const char* name;
        std::vector<vcl::Rect> hidden;
        Axis x;
    } rows[] = {
        {"nothing of the program's there", {}, {200, true}},
        // The tile stands over the border all along the rows the rule reads.
        {"the tile over the border", {vcl::Rect{190, 100, 210, 200}}, {204, false}},
        // A 2-pixel ring over the rows just below the cursor's leaves a run above it.
        {"the frame's ring across the rows below", {vcl::Rect{150, 150, 210, 152}}, {200, true}},
        // Over everything right of the border: only the border's inner side is seen.
        {"over the desktop beside the border", {vcl::Rect{200, 0, 300, 400}}, {199, true}},
    };
    for (const Row& r : rows) {
        const EdgeSnap::Result got =
            EdgeSnap::Snap({needed, patch.data(), r.hidden, nullptr}, kOneScreen, corner, -1, -1);
        EXPECT_EQ(got.x, r.x) << r.name;
    }
    // Past the window's bottom-right corner, the frame's corner over the border's last rows: the
    // right edge shows only farther up than the reach of the cursor's row, and is found from the
    // row the corner goes onto at the bottom edge.
    const vcl::Point past{204, 205};
    const vcl::Rect around = EdgeSnap::Needed(past);
    patch = PixelsIn(window, around);
    const vcl::Rect ring[] = {vcl::Rect{199, 196, 201, 200}};
    const EdgeSnap::Result got = EdgeSnap::Snap({around, patch.data(), ring, nullptr}, kOneScreen, past, -1, -1);
    EXPECT_EQ(got.x, (Axis{200, true}));
    EXPECT_EQ(got.y, (Axis{200, true}));
    // Pixels marked unknown one by one count as the hidden ones do: the desktop's column beside
    // the right border unknown leaves only the border's inner side.
    std::vector<uint8_t> known(patch.size(), 1);
    for (int32_t y = around.top; y < around.bottom; ++y)
        known[size_t((y - around.top) * around.Width() + (200 - around.left))] = 0;
    EXPECT_EQ(EdgeSnap::Snap({around, patch.data(), {}, known.data()}, kOneScreen, past, -1, -1).x, (Axis{199, true}));
}

TEST(EdgeSnap, AWindowsBorderOverAPhotographIsStillAnEdge) {
    // The border holds its colour down its run; the wallpaper beside it holds none.
    Picture window = Window({100, 100});
    for (int32_t y = window.area.top; y < window.area.bottom; ++y) {
        for (int32_t x = window.area.left; x < window.area.right; ++x) {
            if (!vcl::Rect{100, 100, 200, 200}.Contains({x, y})) window.Set(x, y, Hash(x, y) & 0xFFFFFF);
        }
    }
    struct Row {
        const char* name;
        vcl::Point corner;
        int inward;
        Axis x;
    } rows[] = {
        {"right border, inside on the left", {196, 150}, -1, {200, true}},
        {"left border, inside on the right", {97, 150}, 1, {100, true}},
    };
    for (const Row& r : rows) EXPECT_EQ(SnapIn(window, r.corner, r.inward, r.inward).x, r.x) << r.name;
}

TEST(EdgeSnap, AThinBorderIsTakenInWholeAndSeparateEdgesByDistance) {
    constexpr uint32_t kGrey = 0xA0A0A0, kMid = 0x808080;
    const std::vector<Band> line = {{50, kGrey}, {51, kFace}};
    const std::vector<Band> twoPixels = {{50, kDark}, {52, kFace}};
    const std::vector<Band> bevel = {{50, kMid}, {51, kDark}, {52, kFace}};
    const std::vector<Band> threePixels = {{50, kDark}, {53, kFace}};
    const std::vector<Band> sixPixels = {{47, kDark}, {53, kFace}};
    const std::vector<Band> faint = {{50, 0xC0C0C0}, {51, kFace}};
    const std::vector<Band> greenOnly = {{50, 0xF0A0F0}, {51, kFace}};
    struct Row {
        const char* name;
        const std::vector<Band>& bands;
        int32_t corner;
        int inward;
        Axis expected;
    } rows[] = {
        {"1-px line, inside before it, nearer its inner side", line, 48, -1, {51, true}},
        {"1-px line, inside before it, on its inner side", line, 50, -1, {51, true}},
        {"1-px line, inside after it, nearer its inner side", line, 52, 1, {50, true}},
        {"1-px line, its outer side 6 px away", line, 45, -1, {51, true}},
        {"1-px line, its outer side 7 px away, its inner side 6", line, 44, -1, {44, false}},
        {"1-px line, inside after it, its outer side 7 px away", line, 57, 1, {57, false}},
        {"faint 1-px line", faint, 48, -1, {51, true}},
        {"1-px line of another green only", greenOnly, 48, -1, {51, true}},
        {"2-px border, inside before it", twoPixels, 49, -1, {52, true}},
        {"2-px border, inside before it, the corner on the border", twoPixels, 51, -1, {52, true}},
        {"2-px border, inside after it", twoPixels, 53, 1, {50, true}},
        {"2-px bevel, inside before it", bevel, 49, -1, {52, true}},
        {"2-px bevel, the corner on its middle step", bevel, 51, -1, {52, true}},
        {"2-px bevel, inside after it", bevel, 52, 1, {50, true}},
        {"3-px band: two edges, the nearer", threePixels, 51, -1, {50, true}},
        {"two edges 3 px either side, inside before: the outer, after", sixPixels, 50, -1, {53, true}},
        {"two edges 3 px either side, inside after: the outer, before", sixPixels, 50, 1, {47, true}},
    };
    for (const Row& r : rows) {
        const EdgeSnap::Result across = SnapIn(Stripes(r.bands, true), {r.corner, 100}, r.inward, -1);
        EXPECT_EQ(across.x, r.expected) << r.name << ", columns";
        EXPECT_EQ(across.y, (Axis{100, false})) << r.name << ", columns";
        const EdgeSnap::Result down = SnapIn(Stripes(r.bands, false), {100, r.corner}, -1, r.inward);
        EXPECT_EQ(down.y, r.expected) << r.name << ", rows";
        EXPECT_EQ(down.x, (Axis{100, false})) << r.name << ", rows";
    }
}

TEST(EdgeSnap, ACornerJustPastAWindowsCornerFindsBothEdges) {
    const Picture window = Window({100, 100});
    // Each corner pixel of the window, the way out of it, and the boundaries just outside it.
    struct Row {
        const char* name;
        vcl::Point pixel;
        int outX, outY;
        vcl::Point outside;
    } rows[] = {
        {"top-left", {100, 100}, -1, -1, {100, 100}},
        {"top-right", {199, 100}, 1, -1, {200, 100}},
        {"bottom-left", {100, 199}, -1, 1, {100, 200}},
        {"bottom-right", {199, 199}, 1, 1, {200, 200}},
    };
    for (const Row& r : rows) {
        for (int32_t past = 1; past <= 5; ++past) {
            const vcl::Point corner{r.pixel.x + past * r.outX, r.pixel.y + past * r.outY};
            const EdgeSnap::Result got = SnapIn(window, corner, -r.outX, -r.outY);
            EXPECT_EQ(got.x, (Axis{r.outside.x, true})) << r.name << ", " << past << " px past";
            EXPECT_EQ(got.y, (Axis{r.outside.y, true})) << r.name << ", " << past << " px past";
        }
        // 3 px past one edge but 7 past the other: the first edge ends beyond the reach of the
        // cursor's row (column), and the corner goes onto neither.
        const vcl::Point offX{r.outside.x + 3 * r.outX, r.outside.y + 7 * r.outY};
        EXPECT_EQ(SnapIn(window, offX, -r.outX, -r.outY).x, (Axis{offX.x, false})) << r.name << ", far below";
        const vcl::Point offY{r.outside.x + 7 * r.outX, r.outside.y + 3 * r.outY};
        EXPECT_EQ(SnapIn(window, offY, -r.outX, -r.outY).y, (Axis{offY.y, false})) << r.name << ", far aside";
    }
}

TEST(EdgeSnap, ACheckBoxsSideIsAnEdgeAndAGlyphsHeightIsNot) {
    struct Row {
        const char* name;
        int32_t height;
        Axis x;
    } rows[] = {
        {"a 13-px check box", 13, {113, true}},
        {"a box 11 px tall", 11, {110, false}},
    };
    for (const Row& r : rows) {
        Picture p({0, 0, 200, 200}, kFace);
        p.Fill(vcl::Rect::Sized(100, 100, 13, r.height), kDark);
        p.Fill(vcl::Rect::Sized(101, 101, 11, r.height - 2), 0xFFFFFF);
        EXPECT_EQ(SnapIn(p, {110, 100 + r.height / 2}, -1, -1).x, r.x) << r.name;
    }
}

TEST(EdgeSnap, TheScreensOwnEdgeIsAnEdgeAndAMonitorsSeamIsNot) {
    // The same grey everywhere, on the screens and off them: only the monitors make these edges.
    const Picture grey({0, 0, 0, 0}, 0x808080);
    struct Row {
        const char* name;
        const std::vector<vcl::Rect>& monitors;
        vcl::Point corner;
        int inwardX, inwardY;
        Axis x, y;
    } rows[] = {
        {"right edge, inside on the left", kOneScreen, {1020, 400}, -1, -1, {1024, true}, {400, false}},
        {"left edge, inside on the right", kOneScreen, {3, 400}, 1, 1, {0, true}, {400, false}},
        {"top edge, inside below", kOneScreen, {500, 2}, 1, 1, {500, false}, {0, true}},
        {"bottom-right corner", kOneScreen, {1021, 765}, -1, -1, {1024, true}, {768, true}},
        {"the seam of two monitors side by side", kSideBySide, {1022, 400}, -1, -1, {1022, false}, {400, false}},
        {"the bottom of a shorter monitor on the right",
         kShorterRight,
         {1040, 597},
         -1,
         -1,
         {1040, false},
         {600, true}},
        {"the left monitor's top-left corner", kLeftTall, {-1277, -197}, 1, 1, {-1280, true}, {-200, true}},
        {"the left monitor's bottom, below the primary's", kLeftTall, {-500, 820}, -1, -1, {-500, false}, {824, true}},
        {"the seam of the left monitor and the primary", kLeftTall, {-3, 400}, 1, 1, {-3, false}, {400, false}},
        {"the primary's top-left, where the left monitor reaches above", kLeftTall, {3, 3}, 1, 1, {0, true}, {0, true}},
    };
    for (const Row& r : rows) {
        const EdgeSnap::Result got = SnapIn(grey, r.corner, r.inwardX, r.inwardY, r.monitors);
        EXPECT_EQ(got.x, r.x) << r.name;
        EXPECT_EQ(got.y, r.y) << r.name;
    }
}

TEST(EdgeSnap, GradientsNoiseAndTextHaveNoEdge) {
    // From 0 to 252 in 7 pixels between two flat panels: steeper than the gradients windows paint.
    const auto steep = [](int32_t t) { return std::clamp((t - 97) * 36, 0, 252); };
    Picture windowBytes({0, 0, 200, 200}, 0x00C0C0C0);
    windowBytes.Fill({90, 90, 200, 200}, 0xFFC0C0C0);
    struct Row {
        const char* name;
        Picture picture;
    } rows[] = {
        {"a gentle gradient", Painted([](int32_t x, int32_t y) { return Rgb(x, y, (x + y) / 2); })},
        {"a steep gradient across the columns", Painted([&](int32_t x, int32_t) { return Rgb(steep(x), 0x60, 0xC0); })},
        {"a steep gradient down the rows", Painted([&](int32_t, int32_t y) { return Rgb(0xC0, steep(y), 0x60); })},
        {"noise", Painted([](int32_t x, int32_t y) { return Hash(x, y) & 0xFFFFFF; })},
        {"a photograph's grass against a wall: two textures, dark and light", Painted([](int32_t x, int32_t y) {
             const uint32_t grain = Hash(x, y) % 80;
             return (x < 100) == (y < 100) ? Rgb(40, int(grain), 20) : Rgb(int(170 + grain), 200, int(250 - grain));
         })},
        {"a photograph's soft detail", Painted([](int32_t x, int32_t y) {
             const int grain = static_cast<int>(Hash(x, y) % 13) - 6;
             return Rgb(int(120 + 60 * std::sin(x / 5.0 + y / 7.0)) + grain, int(110 + 50 * std::sin(y / 4.0)) + grain,
                        int(90 + 40 * std::cos((x - y) / 6.0)) + grain);
         })},
        {"anti-aliased text", Text()},
        {"a window's 0xFF in the fourth byte beside the desktop's 0", windowBytes},
    };
    for (const Row& r : rows) {
        int misses = 0;
        for (int32_t y = 78; y <= 120; y += 3) {
            for (int32_t x = 78; x <= 122; x += 2) {
                for (int inward : {-1, 1}) {
                    const EdgeSnap::Result got = SnapIn(r.picture, {x, y}, inward, -inward);
                    if ((got.x.snapped || got.y.snapped) && misses++ < 3) {
                        ADD_FAILURE() << r.name << ": (" << x << ", " << y << ") went to (" << got.x.value << ", "
                                      << got.y.value << ")";
                    }
                }
            }
        }
    }
}

TEST(EdgeHold, ACornerStaysOnItsEdgeUntilPulledBeyondTheReach) {
    // The hand's positions after a snap to 200, each with what the hold then says.
    struct Row {
        int32_t position;
        std::optional<int32_t> held;
    } rows[] = {{203, 200}, {206, 200}, {194, 200}, {207, std::nullopt}, {203, std::nullopt}};
    model::EdgeHold hold;
    EXPECT_EQ(hold.For(200), std::nullopt) << "nothing held before a snap";
    hold.Take({200, true});
    for (const Row& r : rows) EXPECT_EQ(hold.For(r.position), r.held) << "at " << r.position;
    // A corner the rule did not snap holds nothing; Let ends a hold at once.
    hold.Take({205, false});
    EXPECT_EQ(hold.For(205), std::nullopt);
    hold.Take({300, true});
    hold.Let();
    EXPECT_EQ(hold.For(300), std::nullopt);
}
