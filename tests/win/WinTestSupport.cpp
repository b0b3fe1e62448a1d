/*
 * These helpers drive the program's own windows from the test's thread and inspect the results
 * through the screen, clipboard and files. StartProgram comes first, since MoveTo and Release call
 * handlers on Form1 directly. Waiting is done by pumping messages, which lets the windows keep
 * working while a condition is polled.
 */
#include "WinTestSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/ProgramForms.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"

namespace wintest {

void StartProgram() {
    ProgramForms::Create();
    Form1->Show();  // what the message loop does first
    Pump(200);
}

void Pump(int ms) {
    // The signed difference survives the tick counter's wrap: starting at 0xFFFFFFF0 with ms = 32,
    // end is 0x10 and the first difference is still 32. The body runs once even for ms = 0.
    const DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(1);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

namespace {
// File-level state, because the cursor callback receives nothing but the output pointer.
POINT scriptedCursor{};
BOOL WINAPI ScriptedCursor(LPPOINT p) {
    *p = scriptedCursor;
    return TRUE;
}
}  // namespace

void MoveTo(int x, int y) {
    // The move handler samples the cursor itself: it reads (x, y) for this move.
    Form1->CursorPos = vcl::Point{x, y};
    scriptedCursor = POINT{x, y};
    // The substitute reader is in place for this one call; the previous one is put back so later
    // code reads the cursor as before.
    const auto read = Form1->ReadCursor;
    Form1->ReadCursor = ScriptedCursor;
    Form1->de_abMouseMove(Form1, {}, 0, 0);
    Form1->ReadCursor = read;
}

void Release(int x, int y) {
    Form1->CursorPos = vcl::Point{x, y};
    Form1->iz_arMouseUp(Form1, vcl::TMouseButton::mbLeft, {}, 0, 0);
}

std::vector<uint8_t> ClipboardDib() {
    std::vector<uint8_t> dib;
    if (!OpenClipboard(nullptr)) return dib;
    if (HANDLE h = GetClipboardData(CF_DIB)) {
        const auto* p = static_cast<const uint8_t*>(GlobalLock(h));
        // The handle belongs to the clipboard, so the bytes are copied before it closes.
        // GlobalSize may exceed the size requested at allocation, so bytes can follow the bitmap.
        if (p) dib.assign(p, p + GlobalSize(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return dib;
}

bool PutTextOnClipboard() {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // Five bytes hold "text" and its terminator. Once SetClipboardData succeeds the system owns
    // the block, so it is not freed here.
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 5);
    memcpy(GlobalLock(text), "text", 5);
    GlobalUnlock(text);
    const bool placed = SetClipboardData(CF_TEXT, text) != nullptr;
    CloseClipboard();
    return placed;
}

RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

bool IsTopmost(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool ShapeContains(HWND hwnd, int x, int y) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into an existing region, hence the empty one made first; ERROR is its
    // answer for a window without a region.
    const int kind = GetWindowRgn(hwnd, rgn);
    const bool inside = kind == ERROR ? true : PtInRegion(rgn, x, y) != 0;
    DeleteObject(rgn);
    return inside;
}

uint32_t PatternPixel(int x, int y) {
    // Must match the formula in rootpattern.c. For (300, 5): r = 0x2C, g = 5, b = 1, giving
    // 0x2C0501.
    const uint32_t r = x & 0xFF, g = y & 0xFF, b = ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4);
    return (r << 16) | (g << 8) | b;
}

bool PatternOnScreen() {
    HDC screen = GetDC(nullptr);
    // The screen must be at least 1001 by 761 for these points to lie on it.
    const POINT samples[] = {{1, 1}, {300, 5}, {1000, 700}, {5, 760}, {700, 100}};
    bool all = true;
    for (const POINT& p : samples) {
        const COLORREF c = GetPixel(screen, p.x, p.y);
        // COLORREF keeps red in the low byte, so the channels are reordered before comparing.
        const uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        all = all && rgb == PatternPixel(p.x, p.y);
    }
    ReleaseDC(nullptr, screen);
    return all;
}

std::string EnterScratchFolder(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string dir = std::string(temp) + "recorte-" + name + "-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
    // Done before the clean-up, which passes bare entry names that resolve against the current
    // directory.
    SetCurrentDirectoryA(dir.c_str());
    // Start empty: whatever an earlier run left goes.
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string entry = found.cFileName;
            if (entry == "." || entry == "..") continue;
            // DeleteFileA refuses read-only files, so the attributes are reset first.
            SetFileAttributesA(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(entry.c_str());
            else
                DeleteFileA(entry.c_str());
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    char full[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, full);
    return full;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

vcl::BmpPixels ReadBmp(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return vcl::BmpCodec::Decode(bytes.data(), bytes.size());
}

std::vector<std::string> RecorderLines() {
    char unixPath[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("RECORDER_LOG", unixPath, MAX_PATH)) return {};
    std::string path = unixPath;
    // The same path conversion as the recorder's to_windows_path, so both open one file:
    // "/tmp/log" becomes "Z:\tmp\log".
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            if (c == '/') c = '\\';
        path = "Z:" + path;
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Pass the number of lines logged before the action: with count = 2, the third line ends the wait.
bool WaitRecorderLines(size_t count, int ms) {
    return PumpUntil([count] { return RecorderLines().size() > count; }, ms);
}

}  // namespace wintest
