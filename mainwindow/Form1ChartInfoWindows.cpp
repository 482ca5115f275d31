// Zone-of-confidence table, picture viewer and screenshot window: the windows themselves are created in the
// program's creation order; the main window only keeps the screenshot list current.
#include "mainwindow/Form1.h"
#include "windows/overlays/ScreenDlg.h"

void TForm1::CreateChartInfoWindows() {}

void TForm1::LoadChartInfoWindowsInitials() {}

void TForm1::ReloadScreenshotWindow()
{
    if (ScreenDlg == nullptr || !ScreenDlg->isVisible())
        return;
    ScreenDlg->LoadScreenshotList();
    ScreenDlg->Update();
    ScreenDlg->update();
}
