// The anti-grounding alerts window's part of the main window: the window itself is created with the other
// windows; at start-up it lists the look-ahead's results.
#include "mainwindow/Form1.h"
#include "safety/AlarmDlg.h"

void TForm1::CreateAgndAlarmWindow() {}

void TForm1::LoadAgndAlarmInitials()
{
    if (AlarmDlg)
        AlarmDlg->resultSource = 0;
}
