// The snapshot of the whole screen, capture request to file closed: BMP_Copy beside its floor,
// one BitBlt into a DIB section of the screen's depth, its pixels made opaque, the header and
// the rows written straight from it as the program writes (a new file beside, flushed, renamed),
// in the same process.
//
//   capture_bench time RUNS DIR       one line per timed run: "time recorte|floor <ms> <bytes>"
//   capture_bench phases RUNS DIR     where the time goes, "phase recorte|floor <name> <ms>": the
//                                     bitmap made, the block copy, the file written, the rest
//   capture_bench serve DIR          the floor on request from outside (see Serve)
//   capture_bench memory WHO DIR      one capture of the whole screen (WHO is recorte or floor),
//                                     the first of a fresh process, between two handshakes:
//                                     "ready", a line read, the capture, "done", a line read
//
// The driver measures the capture's peak memory from outside: it resets the kernel's high-water
// mark of the process's resident memory at "ready" (/proc/PID/clear_refs) and reads it at "done".

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "durable_write.h"
#include "selector/selector_form.h"
#include "vcl/win32/TBitmap.h"

namespace {

int StoredDepth(int depth) { return depth <= 16 ? 16 : depth <= 24 ? 24 : 32; }

uint32_t RowBytes(int width, int bpp) { return uint32_t((width * bpp + 31) / 32 * 4); }

void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// A DIB section of the screen's depth for one rectangle's size, its pages brought in: what a
// program that knows a capture is coming can have ready before it.
class FloorBitmap {
public:
    FloorBitmap() = default;
    FloorBitmap(const FloorBitmap&) = delete;
    FloorBitmap& operator=(const FloorBitmap&) = delete;
    ~FloorBitmap() { Free(); }

    bool Make(int width, int height) {
        Free();
        HDC screen = GetWindowDC(nullptr);
        if (!screen) return false;
        bpp_ = StoredDepth(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(bpp_);
        info.bmiHeader.biCompression = BI_RGB;
        memory_ = CreateCompatibleDC(screen);
        dib_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        ReleaseDC(nullptr, screen);
        if (!dib_ || !bits_) return false;
        original_ = SelectObject(memory_, dib_);
        width_ = width;
        height_ = height;
        return true;
    }

    void Touch() {
        const uint32_t image = Image();
        for (uint32_t at = 0; bits_ && at < image; at += 4096) static_cast<volatile uint8_t*>(bits_)[at] = 0;
    }

    // Copies the screen at (left, top) into the bitmap, makes its pixels opaque and writes it,
    // into the new file `begun` when one was made beforehand.
    bool CopyAndWrite(int left, int top, const char* fileName, DurableFile* begun = nullptr) {
        bool ok = BitBlt(memory_, 0, 0, width_, height_, Screen(), left, top, SRCCOPY) != 0;
        GdiFlush();
        const uint32_t image = Image();
        if (bpp_ == 32 && bits_) {  // the screen leaves the fourth byte undefined: every pixel opaque
            uint8_t* p = static_cast<uint8_t*>(bits_);
            for (uint32_t i = 3; i < image; i += 4) p[i] = 0xFF;
        }
        uint8_t header[54] = {'B', 'M'};
        Put32(header + 2, 54 + image);
        Put32(header + 10, 54);
        Put32(header + 14, 40);
        Put32(header + 18, uint32_t(width_));
        Put32(header + 22, uint32_t(height_));
        Put16(header + 26, 1);
        Put16(header + 28, uint32_t(bpp_));
        Put32(header + 34, image);
        const void* pieces[] = {header, bits_};
        const DWORD sizes[] = {sizeof header, image};
        if (begun) return FinishDurableWrite(begun, pieces, sizes, 2) && ok && bits_;
        return ok && bits_ && DurableWrite(fileName, pieces, sizes, 2);
    }

    bool Fits(int width, int height) const { return dib_ && width_ == width && height_ == height; }

    void Free() {
        if (memory_) {
            if (original_) SelectObject(memory_, original_);
            DeleteDC(memory_);
        }
        if (dib_) DeleteObject(dib_);
        if (screen_) ReleaseDC(nullptr, screen_);
        memory_ = nullptr, dib_ = nullptr, original_ = nullptr, bits_ = nullptr, screen_ = nullptr;
        width_ = height_ = 0;
    }

private:
    uint32_t Image() const { return RowBytes(width_, bpp_) * uint32_t(height_); }
    HDC Screen() {
        if (!screen_) screen_ = GetWindowDC(nullptr);
        return screen_;
    }

    HDC memory_ = nullptr, screen_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ original_ = nullptr;
    void* bits_ = nullptr;
    int width_ = 0, height_ = 0, bpp_ = 32;
};

// The floor: the least a program can do to put the screen into a BMP file of opaque pixels, with
// nothing made beforehand.
bool FloorCapture(int left, int top, int width, int height, const char* fileName) {
    FloorBitmap bitmap;
    return bitmap.Make(width, height) && bitmap.CopyAndWrite(left, top, fileName);
}

// The program's snapshot of the whole primary screen into the file, as the whole-screen command
// makes it (the clipboard aside, as the floor has none).
bool RecorteCapture(const std::string& fileName) {
    SetCaptureRequest(
        CaptureRequest{vcl::Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, fileName, false});
    try {
        Form1->BMP_Copy(Form1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "capture_bench: %s\n", e.what());
        return false;
    }
    return true;
}

long FileBytes(const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data)) return -1;
    return long(data.nFileSizeLow);
}

// Waits for the driver's next line on the standard input (the driver reads this process's memory
// from outside meanwhile).
void Handshake(const char* said) {
    std::printf("%s\n", said);
    std::fflush(stdout);
    char c = 0;
    DWORD got = 0;
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    while (ReadFile(in, &c, 1, &got, nullptr) && got == 1 && c != '\n') {}
}

int Time(int runs, const std::string& dir) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const std::string recorteFile = dir + "\\recorte.bmp", floorFile = dir + "\\floor.bmp";
    auto one = [&](bool recorte) {
        const double t0 = bench::NowMs();
        const bool ok = recorte ? RecorteCapture(recorteFile) : FloorCapture(0, 0, w, h, floorFile.c_str());
        const double ms = bench::NowMs() - t0;
        if (!ok) std::exit(3);
        return ms;
    };
    for (int i = 0; i < 3; ++i) one(true), one(false);  // warm-up: code, caches, the file system
    for (int i = 0; i < runs; ++i) {
        // Alternating which goes first cancels what one leaves the other (the page cache).
        const bool recorteFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool recorte = (k == 0) == recorteFirst;
            const double ms = one(recorte);
            std::printf("time %s %.3f %ld\n", recorte ? "recorte" : "floor", ms,
                        FileBytes(recorte ? recorteFile : floorFile));
        }
        std::fflush(stdout);
    }
    return 0;
}

// The snapshot's steps timed one by one: the program's bitmap class as BMP_Copy uses it, and the
// floor's calls.
int Phases(int runs, const std::string& dir) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const std::string recorteFile = dir + "\\recorte-phases.bmp", floorFile = dir + "\\floor-phases.bmp";
    double sums[2][4] = {};
    for (int i = 0; i < runs + 2; ++i) {
        double* recorte = i < 2 ? nullptr : sums[0];
        double* floor = i < 2 ? nullptr : sums[1];
        double t = bench::NowMs();
        auto lap = [&t](double* into) {
            const double now = bench::NowMs();
            if (into) *into += now - t;
            t = now;
        };
        {
            vcl::TBitmap bitmap;
            bitmap.SetHeight(h);
            bitmap.SetWidth(w);
            lap(recorte ? &recorte[0] : nullptr);
            HDC screen = GetWindowDC(nullptr);
            BitBlt(bitmap.Canvas()->Handle(), 0, 0, w, h, screen, 0, 0, SRCCOPY);
            ReleaseDC(nullptr, screen);
            lap(recorte ? &recorte[1] : nullptr);
            bitmap.SaveToFile(recorteFile);
            lap(recorte ? &recorte[2] : nullptr);
        }
        lap(recorte ? &recorte[3] : nullptr);

        HDC screen = GetWindowDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC memory = CreateCompatibleDC(screen);
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ original = SelectObject(memory, dib);
        lap(floor ? &floor[0] : nullptr);
        BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
        GdiFlush();
        lap(floor ? &floor[1] : nullptr);
        const DWORD image = DWORD(w) * 4 * DWORD(h);
        uint8_t header[54] = {'B', 'M'};
        const void* pieces[] = {header, bits};
        const DWORD sizes[] = {sizeof header, image};
        DurableWrite(floorFile.c_str(), pieces, sizes, 2);
        lap(floor ? &floor[2] : nullptr);
        SelectObject(memory, original);
        DeleteObject(dib);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        lap(floor ? &floor[3] : nullptr);
    }
    const char* names[] = {"bitmap", "blit", "file", "free"};
    for (int who = 0; who < 2; ++who)
        for (int k = 0; k < 4; ++k)
            std::printf("phase %s %s %.3f\n", who == 0 ? "recorte" : "floor", names[k], sums[who][k] / runs);
    return 0;
}

// The floor triggered from outside the way a click triggers the program: a 40 x 40 top-most tile
// at (40, 120) whose left-button release copies the rectangle last given into DIR\floor.bmp,
// with no pause. The driver gives the rectangle as a line "LEFT TOP WIDTH HEIGHT [WINDOW]" on
// the standard input; WINDOW 1 has the release take the tile off the screen before the copy (a
// program whose picture must not show its own window, as the whole-screen command's), WINDOW 2
// has the press show a band, a ring two pixels wide around the rectangle's edge as a rubber band
// shows it, which the release takes off before the copy (the region command's frame); each goes
// with one SetWindowPos that activates nothing, the least a window can leave the screen by, and
// comes back after the write. The line is answered "set" once the floor is ready for it as a program that
// knows a capture is coming can be: the bitmap made and its pages in, the new file made beside the
// name, and a second link to the file at the name (the driver has put there a file of the size
// the program's own capture replaces), so that the rename frees nothing; that link goes after the
// write. The driver then times a press and release on the tile from the release to the file
// closed. The input's way through Wine counts as it does for a click.
constexpr UINT kServeRect = WM_APP + 1;

struct Served {
    int left = 0, top = 0, width = 0, height = 0, window = 0;
    HWND band = nullptr;
    std::string file;
    FloorBitmap bitmap;
    char held[MAX_PATH + 16] = {};
    bool holding = false;
    DurableFile begun{INVALID_HANDLE_VALUE, {}, {}, 0};
};
Served served;

// The band around the served rectangle, shown at the press: a black ring two pixels wide whose
// inner edge lies one pixel inside the rectangle, so that it must leave the screen before a copy.
void ShowBand() {
    const int x = served.left - 1, y = served.top - 1, w = served.width + 2, h = served.height + 2;
    if (!served.band) {
        served.band = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"FloorBand", L"", WS_POPUP,
                                      x, y, w, h, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!served.band) std::exit(3);
    }
    HRGN ring = CreateRectRgn(0, 0, w, h), inside = CreateRectRgn(2, 2, w - 2, h - 2);
    CombineRgn(ring, ring, inside, RGN_DIFF);
    DeleteObject(inside);
    SetWindowRgn(served.band, ring, FALSE);
    SetWindowPos(served.band, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LRESULT CALLBACK ServeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kServeRect) {
        const auto* rect = reinterpret_cast<const int*>(lParam);
        served.left = rect[0], served.top = rect[1], served.width = rect[2], served.height = rect[3];
        served.window = rect[4];
        delete[] rect;
        if (served.width > 0 && served.height > 0) {
            if (!served.bitmap.Fits(served.width, served.height) && !served.bitmap.Make(served.width, served.height))
                std::exit(3);
            served.bitmap.Touch();
        }
        if (served.holding) LetPrevious(served.held);
        served.holding = HoldPrevious(served.file.c_str(), served.held);
        if (served.begun.file != INVALID_HANDLE_VALUE) {  // a rectangle given again before its release
            CloseHandle(served.begun.file);
            DeleteFileA(served.begun.temp);
        }
        if (!BeginDurableWrite(served.file.c_str(), &served.begun)) std::exit(3);
        std::printf("set\n");
        std::fflush(stdout);
        return 0;
    }
    if (msg == WM_LBUTTONDOWN) {
        SetCapture(hwnd);
        if (served.window == 2) ShowBand();
        return 0;
    }
    if (msg == WM_LBUTTONUP) {
        ReleaseCapture();
        HWND off = served.window == 1 ? hwnd : served.window == 2 ? served.band : nullptr;
        constexpr UINT kStill = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (off) SetWindowPos(off, nullptr, 0, 0, 0, 0, kStill | SWP_HIDEWINDOW);
        if (served.width > 0 && served.height > 0 &&
            !served.bitmap.CopyAndWrite(served.left, served.top, served.file.c_str(), &served.begun))
            std::exit(3);
        if (served.holding) LetPrevious(served.held);
        served.holding = false;
        if (off == hwnd) SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kStill | SWP_SHOWWINDOW);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND servedTile = nullptr;

DWORD WINAPI ReadRects(void*) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    std::string line;
    for (;;) {
        char c = 0;
        DWORD got = 0;
        if (!ReadFile(in, &c, 1, &got, nullptr) || got != 1) std::exit(0);
        if (c != '\n') {
            line += c;
            continue;
        }
        int* rect = new int[5]();
        if (std::sscanf(line.c_str(), "%d %d %d %d %d", &rect[0], &rect[1], &rect[2], &rect[3], &rect[4]) < 4)
            std::exit(0);
        line.clear();
        PostMessageW(servedTile, kServeRect, 0, reinterpret_cast<LPARAM>(rect));
    }
}

int Serve(const std::string& dir) {
    served.file = dir + "\\floor.bmp";
    WNDCLASSW wc{};
    wc.lpfnWndProc = ServeProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"FloorTile";
    RegisterClassW(&wc);
    WNDCLASSW band{};
    band.lpfnWndProc = DefWindowProcW;
    band.hInstance = wc.hInstance;
    band.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    band.lpszClassName = L"FloorBand";
    RegisterClassW(&band);
    servedTile = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"floor", WS_POPUP, 40, 120, 40,
                                 40, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(servedTile, SW_SHOW);
    UpdateWindow(servedTile);
    CloseHandle(CreateThread(nullptr, 0, ReadRects, nullptr, 0, nullptr));
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

int Memory(const std::string& who, const std::string& dir) {
    const bool recorte = who == "recorte";
    if (!recorte && who != "floor") return 2;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const std::string file = dir + "\\" + who + "-memory.bmp";
    // A tiny capture first, so that what the first use of the screen costs once is not counted.
    if (recorte) {
        SetCaptureRequest(CaptureRequest{vcl::Rect::Sized(0, 0, 16, 16), file, false});
        Form1->BMP_Copy(Form1);
    } else {
        FloorCapture(0, 0, 16, 16, file.c_str());
    }
    Handshake("ready");  // the driver resets the peak of resident memory
    const bool ok = recorte ? RecorteCapture(file) : FloorCapture(0, 0, w, h, file.c_str());
    Handshake(ok ? "done" : "failed");  // the driver reads the peak
    return ok ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "serve") return Serve(argv[2]);
    if (argc != 4) {
        std::fprintf(stderr, "usage: capture_bench time|phases RUNS DIR | capture_bench memory recorte|floor DIR\n");
        return 2;
    }
    bench::StartProgram();
    const std::string mode = argv[1];
    if (mode == "time") return Time(std::atoi(argv[2]), argv[3]);
    if (mode == "memory") return Memory(argv[2], argv[3]);
    if (mode == "phases") return Phases(std::atoi(argv[2]), argv[3]);
    return 2;
}
