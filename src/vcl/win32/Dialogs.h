#pragma once

#include <string>

namespace vcl {

// Shows a modal message box with the text (Windows-1252) and an OK button, titled with the
// application's title, and returns when it is closed.
void ShowMessage(const std::string& text);

// The one message box of the library, behind ShowMessage and the exception display: the text
// (Windows-1252) under the application's title, with the MB_ICON* flags in `icon`. It stands in
// front of the main form: owned by it while it is visible, top-most otherwise, and placed where
// it leaves the main form's window uncovered (centred on the primary work area when that is
// clear of it, otherwise beside it). Returns when the box is closed.
void MessageDialog(const std::string& text, unsigned icon);

}  // namespace vcl
