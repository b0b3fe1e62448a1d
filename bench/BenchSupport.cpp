/*
 * Times with the performance counter and drives the calling thread's message queue, so that a
 * benchmark can run the program's windows without its own message loop.
 */
#include "BenchSupport.h"

#include "app/ProgramForms.h"
#include "logo/logo_form.h"
#include "frame/Cuadro.h"
#include "selector/selector_form.h"

namespace bench {

double NowMs() {
    // The frequency is fixed while the system runs, so one query serves; 10,000,000 counts a
    // second give 10,000 per millisecond.
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / perMs;
}

void StartProgram() {
    ProgramForms::Create();
    Form1->Show();  // what the message loop does first
    Pump(300);
}

void DrainMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Pump(int ms) {
    const double end = NowMs() + ms;
    // Tested at the end, so even Pump(0) drains the queue once.
    do {
        DrainMessages();
        Sleep(1);
    } while (NowMs() < end);
}

}  // namespace bench
