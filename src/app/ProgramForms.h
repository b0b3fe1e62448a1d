#pragma once

// Recorte's start-up, the one sequence the program, its in-process tests and its benchmarks all
// run: the application prepared, then the selector (the main window), the hidden frame window
// with the size read-out and the magnifier (these three built once the message loop runs, after
// the selector is on screen and before any input) and the logo window, which shows at once as
// the splash.
class ProgramForms {
public:
    static void Create();
};
