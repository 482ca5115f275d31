// What the operator panel's digit keys do.
#include "state/PanelEntryMode.h"

int PanelEntryMode = 0;
