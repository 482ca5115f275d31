// Values the system initialisation fixes at start: the program folder and the screen size.
#pragma once

#include <string>

// The program folder, without a trailing separator. Files of the program live under it.
extern std::string ProgramFolder;

// The screen size in pixels, measured at start.
extern int ScreenWidth;
extern int ScreenHeight;
