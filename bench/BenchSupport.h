#pragma once

// Shared helpers of the in-process benchmarks: a clock, the program's windows started as the
// program starts them, the message loop run for a while.

#include <windows.h>

namespace bench {

// Milliseconds from an arbitrary start, with the performance counter's resolution.
double NowMs();
// Creates the three windows as the program's entry does and shows the selector as the message
// loop would; call once, from main.
void StartProgram();
// Runs the message loop for about `ms` milliseconds.
void Pump(int ms);
// Dispatches whatever messages are waiting, without waiting for more.
void DrainMessages();

}  // namespace bench
