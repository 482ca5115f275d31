// The stored object a line entry works on.
#include "state/ObjectEntryState.h"

ObjectEntry objectEntry;
