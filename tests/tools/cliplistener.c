/* A Win32 program that reads the clipboard every time it changes, as clipboard tools do: a
 * format listener (AddClipboardFormatListener) that at each WM_CLIPBOARDUPDATE opens the
 * clipboard and takes CF_DIB, CF_DIBV5 and "PNG" at once. One line per change to the file given:
 *   dib=WxH v5=WxH/COMPRESSION/ALPHAMASK/OPAQUE png=BYTES
 * ("-" for a format it could not get; OPAQUE is 1 when every pixel's alpha byte is 0xFF, for a
 * 32-bit V5). It writes "ready" first, and ends when its window is closed.
 *   cliplistener.exe LOGFILE */
#include <windows.h>
#include <stdio.h>
#include <string.h>

static FILE* out;
static UINT png;

static void Report(void) {
    char line[256], dib[40] = "-", v5[80] = "-", pngText[40] = "-";
    int tries;
    for (tries = 0; tries < 100 && !OpenClipboard(NULL); ++tries) Sleep(10);
    if (tries == 100) {
        fprintf(out, "busy\n");
        fflush(out);
        return;
    }
    HGLOBAL h = GetClipboardData(CF_DIB);
    if (h) {
        const BITMAPINFOHEADER* bi = GlobalLock(h);
        if (bi) snprintf(dib, sizeof dib, "%ldx%ld", bi->biWidth, bi->biHeight);
        GlobalUnlock(h);
    }
    h = GetClipboardData(CF_DIBV5);
    if (h) {
        const BITMAPV5HEADER* v = GlobalLock(h);
        if (v && v->bV5Size >= sizeof(BITMAPV5HEADER)) {
            int opaque = -1;
            if (v->bV5BitCount == 32) {
                const unsigned char* bits = (const unsigned char*)v + v->bV5Size;
                if (v->bV5Compression == BI_BITFIELDS && v->bV5Size == sizeof(BITMAPINFOHEADER)) bits += 12;
                size_t n = (size_t)v->bV5Width * (size_t)(v->bV5Height < 0 ? -v->bV5Height : v->bV5Height);
                opaque = 1;
                for (size_t i = 0; i < n; ++i)
                    if (bits[4 * i + 3] != 0xFF) {
                        opaque = 0;
                        break;
                    }
            }
            snprintf(v5, sizeof v5, "%ldx%ld/%lu/%08lx/%d", v->bV5Width, v->bV5Height, v->bV5Compression,
                     v->bV5AlphaMask, opaque);
        }
        GlobalUnlock(h);
    }
    h = GetClipboardData(png);
    if (h) {
        const unsigned char* p = GlobalLock(h);
        if (p && GlobalSize(h) > 8 && memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0)
            snprintf(pngText, sizeof pngText, "%lu", (unsigned long)GlobalSize(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    snprintf(line, sizeof line, "dib=%s v5=%s png=%s\n", dib, v5, pngText);
    fputs(line, out);
    fflush(out);
}

static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_CLIPBOARDUPDATE) {
        Report();
        return 0;
    }
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(w, m, wp, lp);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev, LPSTR cmd, int show) {
    (void)prev;
    (void)cmd;
    (void)show;
    /* The log's name is the one argument, as a wide string: any folder's name reaches it whole
       (a quoted one with spaces, letters outside ASCII). */
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 1;
    out = _wfopen(argv[1], L"w");
    LocalFree(argv);
    if (!out) return 1;
    png = RegisterClipboardFormatA("PNG");
    WNDCLASSW c = {0};
    c.lpfnWndProc = Proc;
    c.hInstance = instance;
    c.lpszClassName = L"ClipListener";
    RegisterClassW(&c);
    HWND w = CreateWindowW(L"ClipListener", L"cliplistener", WS_POPUP, 0, 0, 0, 0, NULL, NULL, instance, NULL);
    if (!w || !AddClipboardFormatListener(w)) return 1;
    fputs("ready\n", out);
    fflush(out);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
