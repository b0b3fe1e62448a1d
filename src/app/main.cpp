// Recorte's entry: creates the selector, the hidden frame window and the logo window (shown at
// once as a splash), then runs the message loop until the selector closes. A second start while
// Recorte runs brings the running selector to the front instead.

#include <windows.h>

#include "app/ProgramForms.h"
#include "app/SingleInstance.h"
#include "vcl/win32/TApplication.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const SingleInstance instance;
    if (!instance.First()) {
        SingleInstance::BringRunningToFront();
        return 0;
    }
    try {
        ProgramForms::Create();
        vcl::Application->Run();
    } catch (const std::exception& e) {
        vcl::Application->ShowException(e);
    }
    return 0;
}
