// Process-wide values read from the main ini file that have no field in the settings record.
#include "state/MainIniValues.h"

MainIniValueSet MainIniValues;
