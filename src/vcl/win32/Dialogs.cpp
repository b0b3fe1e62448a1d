#include "vcl/win32/Dialogs.h"

#include "vcl/win32/MessageDialog.h"
#include "vcl/win32/TApplication.h"

namespace vcl {

void ShowMessage(const std::string& text) {
    MessageDialog(text, Application->Title(), 0, Application->ShownMainWindow());
}

}  // namespace vcl
