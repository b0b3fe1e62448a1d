// Recorte's entry: creates the selector, the hidden frame window and the logo window (shown at
// once as a splash), then runs the message loop until the selector closes. A second start while
// Recorte runs brings the running selector to the front instead.

#include <windows.h>

#include "app/SingleInstance.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const SingleInstance instance;
    if (!instance.First()) {
        SingleInstance::BringRunningToFront();
        return 0;
    }
    try {
        vcl::Application->Initialize();
        vcl::Application->CreateForm(Form1);
        vcl::Application->CreateForm(Form3);
        vcl::Application->CreateForm(Form4);
        vcl::Application->Run();
    } catch (const std::exception& e) {
        vcl::Application->ShowException(e);
    }
    return 0;
}
