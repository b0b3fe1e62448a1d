#include "app/ProgramForms.h"

#include "frame/Cuadro.h"
#include "logo/logo_form.h"
#include "precision/Lupa.h"
#include "precision/Medida.h"
#include "selector/selector_form.h"

void ProgramForms::Create() {
    vcl::Application->Initialize(kName);
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(Form3);
    // The read-out and the magnifier show only during a corner drag: they are built once the
    // loop runs, before it takes the first press.
    vcl::Application->CreateFormOnLoop(Form5);
    vcl::Application->CreateFormOnLoop(Form6);
    vcl::Application->CreateForm(Form4);
}
