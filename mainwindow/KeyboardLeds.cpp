#include "mainwindow/KeyboardLeds.h"

int KeyboardLedMaskOf(const KeyboardLedInputs& in)
{
    int mask = 0;
    // The bearing tool has two lamps: its own key's and the tool lamp.
    if (in.bearingDown)
        mask |= 0x1;
    if (in.dayScheme)
        mask |= 0x2;
    if (in.stdDown)
        mask |= 0x8;
    if (in.userObjectWindowShown)
        mask |= 0x10;
    if (in.queryDown)
        mask |= 0x40;
    if (in.entryFieldFocused)
        mask |= 0x80;
    if (in.targetsDown)
        mask |= 0x100;
    if (in.bearingDown)
        mask |= 0x400;
    // The alert key's lamp flashes with an unacknowledged alarm, else shows that alarms are active.
    if (in.alertPanelLevel == 3)
        mask |= 0x40000;
    else if (in.activeAlarms > 0)
        mask |= 0x200000;
    return mask;
}
