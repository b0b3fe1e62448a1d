/* The least a Win32 program with a window can be: one 53 x 53 popup window shown in the middle
   of the screen, and the message loop. The start-up figure is compared with it. Built with
   WITH_SHELL32 it also imports shell32.dll, as Recorte does, to show what loading it costs.
   With the argument "splash" it first shows a 369 x 73 window as Recorte shows its logo window,
   the least the program's own start-up (splash, then selector) can cost. */
#include <windows.h>
#include <string.h>
#ifdef WITH_SHELL32
#include <shellapi.h>
#endif

static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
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
#ifdef WITH_SHELL32
    if (args[0] == '\x01') /* never: the import is what counts */
        ShellExecuteA(NULL, NULL, args, NULL, NULL, SW_SHOW);
#endif

    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"TrivialWindow";
    RegisterClassW(&wc);
    if (strstr(args, "splash")) {
        HWND splash = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"splash", WS_POPUP,
                                      (GetSystemMetrics(SM_CXSCREEN) - 369) / 2,
                                      (GetSystemMetrics(SM_CYSCREEN) - 73) / 2, 369, 73, NULL, NULL, instance, NULL);
        ShowWindow(splash, SW_SHOW);
        UpdateWindow(splash);
    }
    hwnd =
        CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"trivial", WS_POPUP, (GetSystemMetrics(SM_CXSCREEN) - 53) / 2,
                        (GetSystemMetrics(SM_CYSCREEN) - 53) / 2, 53, 53, NULL, NULL, instance, NULL);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
