// Values the system initialisation fixes at start.
#include "common/SystemValues.h"

SystemValueSet SystemValues;
