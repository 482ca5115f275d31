// The display program's entry: single instance, splash, windows, message loop, damaged-settings recovery.
#pragma once

#include "common/ProgramTitles.h"

#include <exception>

// Runs the program on the process command line; returns 0 on every path (a missing program folder, another
// instance, a stop message or a normal end: the boxes say why). Uses the widget application that exists,
// else makes its own for the run.
int ProgramEntry(int& argc, char** argv);

// True when the upper-cased command line holds "/NOSPLASH".
bool SplashSuppressed(const char* const* argv, int argc);

// What the entry does with an exception that reached it: with the settings being applied, the damaged
// settings box and the settings record file moved aside (kept as "dta4.res.damaged"); otherwise the standard
// exception display.
void ReportStartupException(const std::exception& e);

// What the entry does on SIGTERM (a system shutdown), on the GUI thread: the main window saves and closes
// as "Exit" does, without its questions and leaving the computer on, and the message loop ends.
void EndOnTerminateSignal();
