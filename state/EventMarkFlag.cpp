// The operator's event mark.
#include "state/EventMarkFlag.h"

bool EventMarkFlag = false;
