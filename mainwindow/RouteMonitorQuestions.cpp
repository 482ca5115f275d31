/*
 * Carries a waypoint's chart scale to the main map, and puts the OK/Cancel question about
 * rejoining the route after clearing two tool windows out of the way.
 */
#include "mainwindow/RouteMonitorQuestions.h"

#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/StartupSteps.h"
#include "chartengine/MapView.h"
#include "state/ToolWindowLookup.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"

#include <QCursor>
#include <QPoint>
#include <QWidget>

void ApplyWaypointChartScale(std::uint32_t scale)
{
    if (!g_map || !g_map->SetScale(scale, 0))
        return;
    // Reached only when the map accepted the scale, so the step index and the redraw request never
    // follow a refused one.
    StartupSteps.ScaleStepIndex = ScaleStepIndexFor(scale);
    mainWindowState.ChartRedrawRequest = true;
}

bool AskToRejoinRoute(QWidget* window, QPoint centre)
{
    SetToolWindowVisible("WpDlg", false);
    SetToolWindowVisible("AlarmDlg", false);
    // A centre of (400, 300) puts the pointer at window point (375, 360).
    if (window)
        QCursor::setPos(window->mapToGlobal(QPoint(centre.x() - 25, centre.y() + 60)));
    const QString caption = FromCp1252(LanguageText("AuxText", 20, "Rejoin the route"));
    const QString text = FromCp1252(LanguageText("AuxText", 21, "Pick the point of the route to rejoin it from."));
    return ShowMessageBox(window, text, caption, MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST) == IDOK;
}
