// The set-up program's entry: screen check, single instance, refusal beside the display program, forms,
// message loop.
#pragma once

// Runs the program; always returns 0. Uses the widget application that exists, else makes its own.
int SetupWinMain(int& argc, char** argv);
