// Process-wide values read from the main ini file that have no field in the settings record.
#include "app/MainIniValues.h"

int AnchorBowOffset = 0;
int AnchorStbdOffset = 0;
