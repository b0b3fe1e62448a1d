// Recorte's entry: creates the selector, the hidden frame window and the logo window (shown at
// once as a splash), then runs the message loop until the selector closes. A second start while
// Recorte runs brings the running selector to the front instead, and ends with its own status.

#include <windows.h>

#include "app/ProgramForms.h"
#include "app/SingleInstance.h"
#include "selector/selector_form.h"
#include "vcl/win32/TApplication.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        // First of all, so that no library the window calls below load (a theme library, say)
        // is ever taken from the working folder.
        vcl::Application->Initialize(ProgramForms::kName);
        SingleInstance instance;
        if (instance.HandOverToRunning()) return SingleInstance::kHandedOverStatus;
        ProgramForms::Create();
        // Asked by a later start: the selector in front of every other window, active, unless it
        // is hidden in the middle of a command. It is shown anew, a blink where it stands: a
        // window manager gives a window it sees mapped the focus, where a foreground change that
        // Wine makes on its own never reaches the manager. The answering window is made once the
        // selector is on the screen (a later start waits for it meanwhile).
        vcl::Application->OnLoop(&instance, [&instance] {
            instance.Answer([] {
                if (!Form1 || !Form1->Visible()) return;
                const HWND h = Form1->Handle();
                ShowWindow(h, SW_HIDE);
                ShowWindow(h, SW_SHOW);
                SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                Form1->TakeKeyboard();
            });
        });
        vcl::Application->Run();
    } catch (const std::exception& e) {
        vcl::Application->ShowException(e);
    }
    return 0;
}
