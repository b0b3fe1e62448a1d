/* The idle figure's comparison: the trivial window program with the selector's timer, 10 ms on
   a message-only window of its own, whose ticks do nothing; with the argument "cursor" each tick
   reads the cursor's position, the one call the selector's sampler cannot do without. */
#include <windows.h>
#include <string.h>

static int read_cursor;

static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_TIMER) {
        POINT p;
        if (read_cursor) GetCursorPos(&p);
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
    HWND hwnd, timer;
    MSG msg;
    (void)previous;
    (void)show;

    read_cursor = strstr(args, "cursor") != NULL;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"TrivialTimer";
    RegisterClassW(&wc);
    hwnd =
        CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"trivial", WS_POPUP, (GetSystemMetrics(SM_CXSCREEN) - 53) / 2,
                        (GetSystemMetrics(SM_CYSCREEN) - 53) / 2, 53, 53, NULL, NULL, instance, NULL);
    timer = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, instance, NULL);
    SetTimer(timer, 1, 10, NULL);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
