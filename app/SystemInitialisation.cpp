// Process-wide values fixed by the system initialisation at start.
#include "app/SystemInitialisation.h"

std::string ProgramFolder;
int ScreenWidth = 0;
int ScreenHeight = 0;
