// Automatic follow mode switched in one place.
#include "mainwindow/AutoMode.h"

#include "app/Form1.h"
#include "common/ScaleControls.h"
#include "mainwindow/ToolBarButtons.h"
#include "overlays/ChartFollowing.h"
#include "state/CursorModes.h"

// Sets both mode flags even before the window or its buttons exist; the button pair follows only
// once all are there.
void SetAutoMode(bool on)
{
    ChartFollow.autoOn = on;
    ChartTools.autoMode = on;
    if (Form1 && Form1->AutoBtn && Form1->AutoBtn2)
        SetPair(Form1->AutoBtn, Form1->AutoBtn2, on);
}
