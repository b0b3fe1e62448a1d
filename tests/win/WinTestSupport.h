#pragma once

// Shared helpers of the in-process tests: the program's windows created as the program
// creates them, the message loop run for a while, the known desktop, files in a scratch folder.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/core/BmpCodec.h"

namespace wintest {

// Creates the three windows as the program's entry does and shows the selector as the message
// loop would; call once, from main.
void StartProgram();
// Runs the message loop for about `ms` milliseconds.
void Pump(int ms);
// Runs the message loop until `done` holds or `ms` pass; returns `done`'s last answer.
template <class F>
bool PumpUntil(F done, int ms) {
    const DWORD end = GetTickCount() + ms;
    while (!done()) {
        if (static_cast<int>(end - GetTickCount()) <= 0) return done();
        Pump(10);
    }
    return true;
}

// A corner drag as the selector's handlers see it: the cursor sample set to (x, y), then the
// shared move handler, or the shared release handler.
void MoveTo(int x, int y);
void Release(int x, int y);

// The clipboard's device-independent bitmap, empty when it has none.
std::vector<uint8_t> ClipboardDib();
// Puts a short text on the clipboard in place of whatever it held; false when it could not.
bool PutTextOnClipboard();

RECT WindowRect(HWND hwnd);
bool IsTopmost(HWND hwnd);
// Whether the window's shape holds the point (window coordinates); no shape holds every point.
bool ShapeContains(HWND hwnd, int x, int y);

// The known desktop the test display shows: each pixel's colour differs (0x00RRGGBB).
uint32_t PatternPixel(int x, int y);
// True when the screen shows the known desktop at a few sample points away from the windows.
bool PatternOnScreen();

// A fresh empty folder under the temporary folder, made the current directory.
std::string EnterScratchFolder(const std::string& name);
bool FileExists(const std::string& path);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
vcl::BmpPixels ReadBmp(const std::string& path);

// The lines the Paint stand-in of the test prefix has logged so far (its RECORDER_LOG).
std::vector<std::string> RecorderLines();
// Waits up to `ms` for the recorder to log more than `count` lines.
bool WaitRecorderLines(size_t count, int ms);

}  // namespace wintest
