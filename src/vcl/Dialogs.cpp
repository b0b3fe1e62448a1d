/*
 * Widens the text and the title to wide strings for MessageBoxW, which blocks until the box is
 * closed.
 */
#include "vcl/Dialogs.h"

#include <windows.h>

#include "vcl/TApplication.h"
#include "vcl/Win32Text.h"

namespace vcl {

void ShowMessage(const std::string& text) {
    MessageBoxW(nullptr, win32_text::Widen(text).c_str(), win32_text::Widen(Application->Title()).c_str(),
                MB_OK | MB_TOPMOST | MB_TASKMODAL);
}

}  // namespace vcl
