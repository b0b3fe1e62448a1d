#pragma once

#include <string>

namespace vcl {

// Shows a modal message box with the text (Windows-1252) and an OK button, titled with the
// application's title, and returns when it is closed.
void ShowMessage(const std::string& text);

}  // namespace vcl
