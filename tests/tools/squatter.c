/* Another program on the desktop that looks like a running Recorte from outside, for the tests of
   a second start:
     squatter.exe MODE READY_FILE
   It holds Recorte's session mutex and shows a 53 x 53 window of the selector's class and title,
   beside a hidden message window of the class a running Recorte answers from. MODE "answers"
   keeps its message loop running but gives no reply of Recorte's (every message the default
   handling); MODE "hangs" never looks at its messages again. Once all is in place it writes
   READY_FILE; it runs until it is killed. */
#include <windows.h>

static LRESULT CALLBACK window_proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, msg, wParam, lParam);
}

static void make_class(const wchar_t* name) {
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    HANDLE mutex, ready;
    HWND tile;
    MSG msg;
    int hangs;
    (void)instance;
    (void)previous;
    (void)command_line;
    (void)show;
    if (!argv || argc != 3) return 2;
    hangs = lstrcmpW(argv[1], L"hangs") == 0;
    mutex = CreateMutexW(NULL, TRUE, L"Local\\Recorte.Selector");
    if (!mutex) return 1;
    make_class(L"RecorteForm");
    make_class(L"Recorte.Running");
    tile = CreateWindowExW(WS_EX_TOPMOST, L"RecorteForm", L"Recorte", WS_POPUP | WS_VISIBLE, 100, 100, 53, 53, NULL,
                           NULL, GetModuleHandleW(NULL), NULL);
    if (!tile ||
        !CreateWindowExW(0, L"Recorte.Running", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, GetModuleHandleW(NULL), NULL))
        return 1;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    ready = CreateFileW(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (ready == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(ready);
    if (hangs)
        for (;;) Sleep(INFINITE);
    while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
