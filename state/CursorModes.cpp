// The tool modes of the chart window.
#include "state/CursorModes.h"

CursorModeState cursorModes;

void ResetCursorModes()
{
    cursorModes = {};
}
