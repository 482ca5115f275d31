// Process-wide values fixed by the system initialisation at start.
#pragma once

#include <string>

// The program folder, without a trailing separator. Files of the program live under it.
extern std::string ProgramFolder;

// The screen size in pixels, measured at start.
extern int ScreenWidth;
extern int ScreenHeight;
