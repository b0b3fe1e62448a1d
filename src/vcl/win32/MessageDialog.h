#pragma once

#include <windows.h>

#include <string>

namespace vcl {

// The one message box of the library, behind ShowMessage and the exception display: the text
// (Windows-1252) under `title`, with the MB_ICON* flags in `icon`. It stands in front of the main
// form's window `mainWindow` (nullptr when none is on the screen): owned by it when there is one,
// top-most otherwise, and placed where it leaves that window uncovered (centred on its monitor's
// work area when that is clear of it, otherwise beside it). Returns when the box is closed.
void MessageDialog(const std::string& text, const std::string& title, unsigned icon, HWND mainWindow);

}  // namespace vcl
