#include "app/ProgramForms.h"

#include "frame/Cuadro.h"
#include "logo/logo_form.h"
#include "precision/Lupa.h"
#include "precision/Medida.h"
#include "selector/selector_form.h"

void ProgramForms::Create() {
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(Form3);
    vcl::Application->CreateForm(Form5);
    vcl::Application->CreateForm(Form6);
    vcl::Application->CreateForm(Form4);
}
