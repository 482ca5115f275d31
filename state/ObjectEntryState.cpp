// The stored object a line entry works on.
#include "state/ObjectEntryState.h"

std::int32_t EditedLineId = 0;
int ObjectPointCount = 0;
