// Automatic follow mode switched in one place.
#include "mainwindow/AutoMode.h"

#include "app/Form1.h"
#include "mainwindow/CursorModes.h"
#include "mainwindow/ScaleControls.h"
#include "mainwindow/ToolBarButtons.h"
#include "overlays/ChartFollowing.h"

void SetAutoMode(bool on)
{
    ChartFollow.autoOn = on;
    ChartTools.autoMode = on;
    if (Form1 && Form1->AutoBtn && Form1->AutoBtn2)
        SetPair(Form1->AutoBtn, Form1->AutoBtn2, on);
}
