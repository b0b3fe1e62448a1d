/* The least a click-to-file program can be: a 53 x 53 top-most popup at (40, 40). Its left-button
   press makes a DIB section of the screen's size and depth and brings its pages in, and makes a
   second link to the BMP_tmp.bmp there, so that the rename frees nothing; its release
   does what the whole-screen command must, and nothing more: takes the window off the screen with
   an empty region (much cheaper than hiding the active window), pauses 5 ms, copies the primary
   screen in one BitBlt, makes every 32-bit pixel opaque, writes BMP_tmp.bmp as the program does (the
   54-byte header, then the rows straight from the DIB, into a new file beside it, flushed, then
   renamed), frees the bitmap, removes the second link and gives the window its shape back.
   The click-to-file figure is compared with it, so that the input's way through Wine and the
   hiding count on both sides. */
#include <windows.h>

#include "durable_write.h"

static HDC memory;
static HBITMAP bitmap;
static void* pixels;
static BITMAPINFO info;
static char held[MAX_PATH + 16];
static BOOL holding;

static void prepare(void) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetWindowDC(NULL);
    const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    const DWORD stride = ((DWORD)w * (DWORD)bits + 31) / 32 * 4;
    DWORD at;
    ZeroMemory(&info, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = (WORD)bits;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = stride * (DWORD)h;
    memory = CreateCompatibleDC(screen);
    bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, NULL, 0);
    SelectObject(memory, bitmap);
    for (at = 0; pixels && at < info.bmiHeader.biSizeImage; at += 4096) ((volatile BYTE*)pixels)[at] = 0;
    ReleaseDC(NULL, screen);
}

static void capture(void) {
    HDC screen = GetWindowDC(NULL);
    BITMAPFILEHEADER file = {0};
    const void* pieces[3];
    DWORD sizes[3], i;

    BitBlt(memory, 0, 0, info.bmiHeader.biWidth, info.bmiHeader.biHeight, screen, 0, 0, SRCCOPY);
    GdiFlush();
    if (info.bmiHeader.biBitCount == 32)
        for (i = 3; i < info.bmiHeader.biSizeImage; i += 4) ((BYTE*)pixels)[i] = 0xFF;
    file.bfType = 0x4D42; /* "BM" */
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + info.bmiHeader.biSizeImage;
    pieces[0] = &file;
    pieces[1] = &info.bmiHeader;
    pieces[2] = pixels;
    sizes[0] = sizeof file;
    sizes[1] = sizeof info.bmiHeader;
    sizes[2] = info.bmiHeader.biSizeImage;
    DurableWrite("BMP_tmp.bmp", pieces, sizes, 3);
    DeleteDC(memory);
    DeleteObject(bitmap);
    memory = NULL;
    bitmap = NULL;
    ReleaseDC(NULL, screen);
}

static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_LBUTTONDOWN) {
        if (!bitmap) prepare();
        if (!holding) holding = HoldPrevious("BMP_tmp.bmp", held);
        SetCapture(hwnd);
        return 0;
    }
    if (msg == WM_LBUTTONUP) {
        ReleaseCapture();
        if (!bitmap) prepare();
        SetWindowRgn(hwnd, CreateRectRgn(0, 0, 0, 0), TRUE);
        Sleep(5);
        capture();
        if (holding) LetPrevious(held);
        holding = FALSE;
        SetWindowRgn(hwnd, NULL, TRUE);
        return 0;
    }
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR args, int show) {
    WNDCLASSW wc = {0};
    HWND hwnd;
    MSG msg;
    (void)previous;
    (void)args;
    (void)show;
    SetProcessDPIAware();
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"TrivialCapture";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"trivial", WS_POPUP, 40, 40, 53, 53, NULL, NULL, instance,
                           NULL);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
