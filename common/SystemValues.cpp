// Values the system initialisation fixes at start.
#include "common/SystemValues.h"

std::string ProgramFolder;
int ScreenWidth = 0;
int ScreenHeight = 0;
