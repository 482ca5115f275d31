// Values the system initialisation fixes at start: the program folder and the screen size.
#pragma once

#include <string>

struct SystemValueSet {
    // The program folder, without a trailing separator. Files of the program live under it.
    std::string ProgramFolder;
    // The screen size in pixels, measured at start.
    int ScreenWidth = 0;
    int ScreenHeight = 0;
};

extern SystemValueSet SystemValues;
