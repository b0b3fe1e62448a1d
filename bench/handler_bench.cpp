// The selector's handlers in-process. The corner drag: the move handler (the frame window's
// placement and its ring shape) over many mouse moves, beside its floor, one SetWindowPos and
// one ring region per move on a plain window. The timer tick: the cursor sampler, beside the
// one call it cannot do without (GetCursorPos).
//
//   handler_bench drag RUNS MOVES   one line per run and side:
//                                   "drag recorte|floor <handler us/move> <messages us/move>"
//   handler_bench breakdown MOVES   where a move's time goes: each step of the handler on its
//                                   own ("step <name> <us/move>"), and each call of the floor at
//                                   a small and a large size ("part <name> <w>x<h> <us/call>")
//   handler_bench tick RUNS TICKS   "tick recorte|floor <us/tick>", the cursor kept still
//   handler_bench aids RUNS MOVES   the corner drag with the size read-out and the magnifier: a
//                                   mouse message through the selector's window procedure until
//                                   the display server has done the move, beside the floor of
//                                   the same picture (the frame's floor, one SetWindowPos for each
//                                   aid, the read-out's text, one enlarged copy of the 17 x 17
//                                   pixels around the cursor by StretchBlt), and the floor with the
//                                   copy made as the magnifier makes it (one BitBlt into a DIB, the
//                                   squares drawn in memory, one transfer), and the program's drag
//                                   again with Ctrl held (the edges looked for on every move):
//                                   "aids recorte|floor|floor-dib|recorte-ctrl <handler us/move>
//                                   <messages us/move>"
//   handler_bench startup           the program's start-up steps timed in a fresh process, as its
//                                   entry runs them: "start <step> <ms>"
//   handler_bench hide RUNS         the whole-screen command's first step, the selector's style
//                                   made normal and the window hidden (taken off the screen):
//                                   "hide recorte|floor <ms>", the floor being ShowWindow(SW_HIDE)
// The handler's time is the call itself; the messages it leaves (paints) are dispatched after
// each move and timed apart.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ProgramForms.h"
#include "BenchSupport.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "precision/DragAids.h"
#include "precision/Lupa.h"
#include "precision/Medida.h"
#include "selector/selector_form.h"
#include "vcl/win32/Graphics.h"
#include "vcl/gdi/TopDown32.h"

namespace {

constexpr int kRing = 2;

// The cursor sample of move i of a drag down and to the right of the anchor, a few pixels at a
// time, so that every move changes the frame's size.
POINT PathPoint(int anchorX, int anchorY, int i) {
    const int phase = i % 1200, leg = phase < 600 ? phase : 1200 - phase;
    return POINT{anchorX + 10 + 2 * leg, anchorY + 10 + leg};
}

LRESULT CALLBACK FloorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND FloorWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DragFloor";
    RegisterClassW(&wc);
    return CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

// The floor of one move: the window placed and shown in one call, then its ring shape.
void FloorMove(HWND window, int left, int top, int width, int height) {
    SetWindowPos(window, HWND_TOP, left, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    HRGN ring = CreateRectRgn(0, 0, width, height);
    HRGN inner = CreateRectRgn(kRing, kRing, width - kRing, height - kRing);
    CombineRgn(ring, ring, inner, RGN_DIFF);
    DeleteObject(inner);
    SetWindowRgn(window, ring, TRUE);
}

struct Result {
    double handlerUs, messagesUs;
};

// The end of a drag without its capture, as a user ends one: Esc, then the release.
void EndDragWithoutCapture() {
    uint16_t esc = VK_ESCAPE;
    Form1->FormKeyDown(Form1, esc, {});
    Form1->iz_arMouseUp(Form1, vcl::TMouseButton::mbLeft, {}, 5, 5);
}

Result RecorteRun(int moves) {
    // The moves alone place the frame: the sampler, which would place it again from the real
    // cursor while the left button holds the drag, stands still.
    Form1->Timer1->SetEnabled(false);
    Form1->SetBounds(100, 100, 53, 53);
    Form1->de_abMouseDown(Form1, vcl::TMouseButton::mbLeft, {}, 5, 5);  // anchor (153, 153)
    double handler = 0, messages = 0;
    for (int i = 0; i < moves; ++i) {
        const POINT p = PathPoint(Form1->AnchorX, Form1->AnchorY, i);
        Form1->CursorPos = vcl::Point{p.x, p.y};
        const double t0 = bench::NowMs();
        Form1->de_abMouseMove(Form1->de_ab, {}, 0, 0);
        const double t1 = bench::NowMs();
        bench::DrainMessages();
        handler += t1 - t0;
        messages += bench::NowMs() - t1;
    }
    // The end of the drag without its capture.
    EndDragWithoutCapture();
    Form1->Timer1->SetEnabled(true);
    bench::Pump(50);
    return {handler * 1000 / moves, messages * 1000 / moves};
}

Result FloorRun(HWND window, int moves) {
    const int anchorX = 153, anchorY = 153;
    double handler = 0, messages = 0;
    for (int i = 0; i < moves; ++i) {
        const POINT p = PathPoint(anchorX, anchorY, i);
        const double t0 = bench::NowMs();
        FloorMove(window, anchorX - 1, anchorY - 2, p.x - anchorX + 2, p.y - anchorY + 2);
        const double t1 = bench::NowMs();
        bench::DrainMessages();
        handler += t1 - t0;
        messages += bench::NowMs() - t1;
    }
    ShowWindow(window, SW_HIDE);
    bench::Pump(50);
    return {handler * 1000 / moves, messages * 1000 / moves};
}

// Times fn(i) over `count` calls, in microseconds per call, dispatching messages after each.
template <class Fn>
double PerCallUs(int count, Fn fn) {
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const double t0 = bench::NowMs();
        fn(i);
        total += bench::NowMs() - t0;
        bench::DrainMessages();
    }
    return total * 1000 / count;
}

int Breakdown(HWND floor, int moves) {
    // The handler's steps one by one, on the same path: top, height, left, width, then show.
    Form1->Timer1->SetEnabled(false);
    Form1->SetBounds(100, 100, 53, 53);
    Form1->de_abMouseDown(Form1, vcl::TMouseButton::mbLeft, {}, 5, 5);
    const int ax = Form1->AnchorX, ay = Form1->AnchorY;
    double steps[5] = {};
    for (int i = 0; i < moves; ++i) {
        const POINT p = PathPoint(ax, ay, i);
        double t = bench::NowMs();
        double* at = steps;
        auto lap = [&] {
            const double now = bench::NowMs();
            *at++ += now - t;
            t = now;
        };
        Form3->SetTop(ay - 2), lap();
        Form3->SetHeight(p.y - ay + 2), lap();
        Form3->SetLeft(ax - 1), lap();
        Form3->SetWidth(p.x - ax + 2), lap();
        Form3->Show(), lap();
        bench::DrainMessages();
    }
    EndDragWithoutCapture();
    Form1->Timer1->SetEnabled(true);
    const char* names[] = {"SetTop", "SetHeight", "SetLeft", "SetWidth", "Show"};
    for (int k = 0; k < 5; ++k) std::printf("step %s %.1f\n", names[k], steps[k] * 1000 / moves);

    // The floor's calls on their own, for a small and a large frame.
    const SIZE sizes[] = {{120, 80}, {1200, 600}};
    for (const SIZE& z : sizes) {
        const int w = int(z.cx), h = int(z.cy);
        SetWindowPos(floor, HWND_TOP, 150, 150, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        bench::Pump(50);
        const double move = PerCallUs(moves, [&](int i) {
            SetWindowPos(floor, nullptr, 150 + i % 2, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
        const double resize = PerCallUs(moves, [&](int i) {
            SetWindowPos(floor, nullptr, 0, 0, w + i % 2, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
        const double region = PerCallUs(moves, [&](int i) {
            const int rw = w + i % 2;
            HRGN ring = CreateRectRgn(0, 0, rw, h);
            HRGN inner = CreateRectRgn(kRing, kRing, rw - kRing, h - kRing);
            CombineRgn(ring, ring, inner, RGN_DIFF);
            DeleteObject(inner);
            SetWindowRgn(floor, ring, TRUE);
        });
        const double paint = PerCallUs(moves, [&](int) {
            InvalidateRect(floor, nullptr, FALSE);
            UpdateWindow(floor);
        });
        std::printf(
            "part SetWindowPos-move %dx%d %.1f\npart SetWindowPos-size %dx%d %.1f\n"
            "part SetWindowRgn-ring %dx%d %.1f\npart UpdateWindow %dx%d %.1f\n",
            w, h, move, w, h, resize, w, h, region, w, h, paint);
    }
    ShowWindow(floor, SW_HIDE);
    return 0;
}

// The tick handler with the cursor still (the readout's text and colour do not change), beside
// GetCursorPos alone.
int Ticks(int runs, int ticks) {
    for (int i = 0; i < runs; ++i) {
        const double recorte = PerCallUs(ticks, [](int) { Form1->Timer1Timer(Form1->Timer1); });
        const double floor = PerCallUs(ticks, [](int) {
            POINT p;
            GetCursorPos(&p);
        });
        std::printf("tick recorte %.2f\ntick floor %.2f\n", recorte, floor);
        std::fflush(stdout);
    }
    return 0;
}

// The whole-screen command's steps before its pause, beside hiding the window alone; the selector
// is brought back as the command does afterwards (untimed).
int Hides(int runs) {
    for (int i = 0; i < runs; ++i) {
        double t0 = bench::NowMs();
        Form1->SetFormStyle(vcl::TFormStyle::fsNormal);
        Form1->Hide();
        const double recorte = bench::NowMs() - t0;
        Form1->Show();
        Form1->SetFormStyle(vcl::TFormStyle::fsStayOnTop);
        Form1->FormActivate(Form1);
        bench::Pump(100);
        t0 = bench::NowMs();
        ShowWindow(Form1->Handle(), SW_HIDE);
        const double floor = bench::NowMs() - t0;
        ShowWindow(Form1->Handle(), SW_SHOW);
        bench::Pump(100);
        std::printf("hide recorte %.3f\nhide floor %.3f\n", recorte, floor);
        std::fflush(stdout);
    }
    return 0;
}

// ---- the corner drag with its aids ----

constexpr int kSpan = 17, kZoom = 8, kLens = kSpan * kZoom + 2;  // what the magnifier shows
wchar_t aidText[32] = L"0 x 0";

LRESULT CALLBACK AidFloorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, aidText, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND AidFloorWindow(int width, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = AidFloorProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"AidFloor";
    RegisterClassW(&wc);  // once; later calls fail harmlessly
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, 0, 0,
                           width, height, nullptr, nullptr, wc.hInstance, nullptr);
}

// The least a move with the aids can do: the frame's floor, the read-out placed and its text
// changed, the magnifier placed and the pixels around the cursor copied into it enlarged.
struct AidFloor {
    HWND frame, readout, lens;
    bool dib;  // the copy as the magnifier makes it, else one StretchBlt
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    uint32_t* block = nullptr;
    std::vector<uint32_t> squares = std::vector<uint32_t>(size_t(kLens) * kLens);

    void Move(int ax, int ay, POINT p) {
        FloorMove(frame, ax - 1, ay - 2, p.x - ax + 2, p.y - ay + 2);
        SetWindowPos(readout, HWND_TOPMOST, p.x + 20, p.y + 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        wsprintfW(aidText, L"%d x %d", int(p.x - ax), int(p.y - ay));
        InvalidateRect(readout, nullptr, FALSE);
        SetWindowPos(lens, HWND_TOPMOST, p.x + 20, p.y + 44, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        HDC screen = GetDC(nullptr);
        HDC dc = GetDC(lens);
        const int left = p.x - kSpan / 2, top = p.y - kSpan / 2;
        if (!dib) {
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, 1, 1, kSpan * kZoom, kSpan * kZoom, screen, left, top, kSpan, kSpan, SRCCOPY);
        } else {
            BitBlt(memory, 0, 0, kSpan, kSpan, screen, left, top, SRCCOPY);
            GdiFlush();
            for (int y = 0; y < kSpan * kZoom; ++y)
                for (int x = 0; x < kSpan * kZoom; ++x)
                    squares[size_t(y + 1) * kLens + x + 1] = block[(y / kZoom) * kSpan + x / kZoom];
            const BITMAPINFO info = vcl::graphics::TopDown32(kLens, kLens);
            SetDIBitsToDevice(dc, 0, 0, kLens, kLens, 0, 0, 0, kLens, squares.data(), &info, DIB_RGB_COLORS);
        }
        ReleaseDC(lens, dc);
        ReleaseDC(nullptr, screen);
    }
};

POINT aidSample{};
BOOL WINAPI AidSample(LPPOINT p) {
    *p = aidSample;
    return TRUE;
}

// Waits until the display server has done what the move asked of it: one pixel read back from
// the screen is a round trip behind every request before it. Without it, the moves only queue
// their requests, and a move whose copy of the screen waits for the earlier ones (the magnifier's)
// would pay for them all.
void Settle() {
    HDC screen = GetDC(nullptr);
    GetPixel(screen, 0, 0);
    ReleaseDC(nullptr, screen);
}

// Holds Ctrl down, or lets it go, in the thread's own key state (what GetKeyState reads).
void HoldCtrl(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

Result AidsRecorteRun(int moves, bool ctrl = false) {
    // The move as the program gets it: a mouse message through the selector's window procedure,
    // after a press on the handle that captures the mouse, the sample read by the handler itself;
    // what the class library puts off until the handler ends is in the time. With `ctrl`, Ctrl is
    // held all along: each move also looks for the edges near the cursor (the desktop's pattern
    // has them every 256 pixels, which the path crosses).
    HoldCtrl(ctrl);
    const WPARAM held = MK_LBUTTON | (ctrl ? MK_CONTROL : 0);
    Form1->Timer1->SetEnabled(false);
    Form1->SetBounds(100, 100, 53, 53);
    HWND selector = Form1->Handle();
    Form1->ReadCursor = AidSample;
    aidSample = POINT{150, 150};
    SendMessageW(selector, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));  // on de_ab: anchor (153, 153)
    double handler = 0, messages = 0;
    for (int i = 0; i < moves; ++i) {
        aidSample = PathPoint(153, 153, i);
        const double t0 = bench::NowMs();
        SendMessageW(selector, WM_MOUSEMOVE, held, MAKELPARAM(aidSample.x - 100, aidSample.y - 100));
        Settle();
        const double t1 = bench::NowMs();
        bench::DrainMessages();
        handler += t1 - t0;
        messages += bench::NowMs() - t1;
    }
    // The end of the drag without its capture: Esc, then the release.
    SendMessageW(selector, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageW(selector, WM_LBUTTONUP, 0, MAKELPARAM(aidSample.x - 100, aidSample.y - 100));
    HoldCtrl(false);
    Form1->ReadCursor = GetCursorPos;
    Form1->Timer1->SetEnabled(true);
    bench::Pump(50);
    return {handler * 1000 / moves, messages * 1000 / moves};
}

Result AidsFloorRun(AidFloor& floor, int moves) {
    const int ax = 153, ay = 153;
    double handler = 0, messages = 0;
    for (int i = 0; i < moves; ++i) {
        const POINT p = PathPoint(ax, ay, i);
        const double t0 = bench::NowMs();
        floor.Move(ax, ay, p);
        Settle();
        const double t1 = bench::NowMs();
        bench::DrainMessages();
        handler += t1 - t0;
        messages += bench::NowMs() - t1;
    }
    for (HWND w : {floor.frame, floor.readout, floor.lens}) ShowWindow(w, SW_HIDE);
    bench::Pump(50);
    return {handler * 1000 / moves, messages * 1000 / moves};
}

int Aids(HWND frameFloor, int runs, int moves) {
    AidFloor stretch{frameFloor, AidFloorWindow(90, 20), AidFloorWindow(kLens, kLens), false};
    AidFloor dib{frameFloor, stretch.readout, stretch.lens, true};
    const BITMAPINFO info = vcl::graphics::TopDown32(kSpan, kSpan);
    void* bits = nullptr;
    dib.memory = CreateCompatibleDC(nullptr);
    dib.bitmap = CreateDIBSection(dib.memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dib.block = static_cast<uint32_t*>(bits);
    SelectObject(dib.memory, dib.bitmap);
    AidsRecorteRun(200);  // warm-up
    AidsRecorteRun(200, true);
    AidsFloorRun(stretch, 200);
    AidsFloorRun(dib, 200);
    for (int i = 0; i < runs; ++i) {
        // The Ctrl run and the plain one take turns coming first.
        const Result c0 = i % 2 ? AidsRecorteRun(moves, true) : Result{};
        const Result r = AidsRecorteRun(moves);
        const Result f = AidsFloorRun(stretch, moves);
        const Result c = i % 2 ? c0 : AidsRecorteRun(moves, true);
        const Result d = AidsFloorRun(dib, moves);
        std::printf(
            "aids recorte %.2f %.2f\naids floor %.2f %.2f\naids floor-dib %.2f %.2f\naids recorte-ctrl %.2f %.2f\n",
            r.handlerUs, r.messagesUs, f.handlerUs, f.messagesUs, d.handlerUs, d.messagesUs, c.handlerUs, c.messagesUs);
        std::fflush(stdout);
    }
    return 0;
}

// The entry's steps one by one, then the message loop until what it runs first (the timer's
// window, the read-out and the magnifier, the icon) is done.
int StartupSteps() {
    double t = bench::NowMs();
    auto lap = [&t](const char* step) {
        const double now = bench::NowMs();
        std::printf("start %s %.2f\n", step, now - t);
        t = now;
    };
    vcl::Application->Initialize(ProgramForms::kName);
    lap("Initialize");
    vcl::Application->CreateForm(Form1);
    lap("CreateForm(Form1)");
    vcl::Application->CreateForm(Form3);
    lap("CreateForm(Form3)");
    vcl::Application->CreateFormOnLoop(Form5);
    vcl::Application->CreateFormOnLoop(Form6);
    vcl::Application->CreateForm(Form4);
    lap("CreateForm(Form4)+splash");
    Form1->Show();
    lap("Form1->Show");
    // What the loop runs first is done when the last form built on it is there.
    while (!Form6) {
        MSG msg;
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    lap("on-loop");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "startup" && argc == 2) return StartupSteps();
    if (!((mode == "drag" || mode == "tick" || mode == "aids") && argc == 4) &&
        !((mode == "breakdown" || mode == "hide") && argc == 3)) {
        std::fprintf(stderr,
                     "usage: handler_bench drag RUNS MOVES | aids RUNS MOVES | breakdown MOVES | tick RUNS TICKS | "
                     "hide RUNS | startup\n");
        return 2;
    }
    bench::StartProgram();
    if (mode == "tick") return Ticks(std::atoi(argv[2]), std::atoi(argv[3]));
    if (mode == "hide") return Hides(std::atoi(argv[2]));
    HWND floor = FloorWindow();
    if (mode == "breakdown") return Breakdown(floor, std::atoi(argv[2]));
    if (mode == "aids") return Aids(floor, std::atoi(argv[2]), std::atoi(argv[3]));
    const int runs = std::atoi(argv[2]), moves = std::atoi(argv[3]);
    RecorteRun(200);  // warm-up
    FloorRun(floor, 200);
    for (int i = 0; i < runs; ++i) {
        const Result r = RecorteRun(moves);
        const Result f = FloorRun(floor, moves);
        std::printf("drag recorte %.2f %.2f\ndrag floor %.2f %.2f\n", r.handlerUs, r.messagesUs, f.handlerUs,
                    f.messagesUs);
        std::fflush(stdout);
    }
    return 0;
}
