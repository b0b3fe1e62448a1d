#pragma once

// Recorte's start-up, the one sequence the program, its in-process tests and its benchmarks all
// run: the application prepared, then the selector (the main window), the hidden frame window
// and the logo window, which shows at once as the splash; the size read-out and the magnifier
// are built once the message loop runs, after the selector is on screen and before any input.
class ProgramForms {
public:
    // The program's name: the title of its boxes and the start of its window classes' names.
    static constexpr const char* kName = "Recorte";

    static void Create();
};
