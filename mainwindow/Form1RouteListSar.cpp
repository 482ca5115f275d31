// The text and route list window and the search-and-rescue patterns.
#include "mainwindow/Form1.h"
#include "routes/TextWindowRequest.h"
#include "overlays/StaticOverlays.h"
#include "platform/win/ProgramFolder.h"
#include "routes/DlgFileEdit.h"
#include "windows/routes/SarDlg.h"
#include "state/ToolWindowLookup.h"
#include "voyage/RouteReport.h"

void TForm1::CreateRouteListAndSar()
{
    staticOverlaySteps.searchAreas = [](QPainter& canvas) { PaintSearchAreas(canvas); };
}

void TForm1::LoadRouteListAndSarInitials() {}

void TForm1::ShowRouteList()
{
    const QString path = PathUnder(ProgramFolderPath(), "log\\route.txt");
    WriteRouteReport(path);
    TextWindow.path = path.toStdString();
    TextWindow.width = 755;
    TextWindow.height = 400;
    TextWindow.readOnly = false;
    TextWindow.contentKind = 5; // the report's title and column lines head every printed page
    TextWindow.encLog = false;
    TextWindow.secondFlag = true; // route mode
    if (FindToolWindow("DlgFileEdit") == nullptr || DlgFileEdit == nullptr)
        return;
    DlgFileEdit->resize(TextWindow.width, TextWindow.height);
    if (DlgFileEdit->isVisible())
        DlgFileEdit->FormShow(); // loads the new list
    else
        DlgFileEdit->show();
}
