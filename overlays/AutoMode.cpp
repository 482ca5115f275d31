// Automatic follow mode switched in one place.
#include "overlays/AutoMode.h"

#include "common/ButtonPairs.h"
#include "overlays/ChartFollowing.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"

void SetAutoMode(bool on)
{
    // Both states are switched before the main window is asked for, so the mode changes even
    // without one; only the buttons are then left alone.
    ChartFollow.autoOn = on;
    cursorModes.ChartTools.autoMode = on;
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    const MainControlPair autoPair = main->Control(MainControl::AutoBtn);
    if (autoPair.top && autoPair.side)
        SetPair(autoPair.top, autoPair.side, on);
}
