#include "mainwindow/RouteMonitorQuestions.h"

#include "state/ChartViews.h"
#include "app/Form1.h"
#include "state/MainWindowState.h"
#include "state/StartupSteps.h"
#include "chartengine/MapView.h"
#include "state/ToolWindowLookup.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"

#include <QCursor>

void ApplyWaypointChartScale(std::uint32_t scale)
{
    if (!g_map || !g_map->SetScale(scale, 0))
        return;
    ScaleStepIndex = ScaleStepIndexFor(scale);
    ChartRedrawRequest = true;
}

bool AskToRejoinRoute()
{
    SetToolWindowVisible("WpDlg", false);
    SetToolWindowVisible("AlarmDlg", false);
    if (Form1)
        QCursor::setPos(Form1->mapToGlobal(QPoint(Form1->MainWindowCentreX - 25, Form1->MainWindowCentreY + 60)));
    const QString caption = FromCp1252(LanguageText("AuxText", 20, "Rejoin the route"));
    const QString text = FromCp1252(LanguageText("AuxText", 21, "Pick the point of the route to rejoin it from."));
    return ShowMessageBox(Form1, text, caption, MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST) == IDOK;
}
