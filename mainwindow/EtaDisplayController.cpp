// The ETA display's controller: the waypoint check panel, the ETA caption, the ETA/CPA info panels, the
// route monitoring panel's second step and the ETA list.
#include "mainwindow/EtaDisplayController.h"

#include "chartengine/MapView.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RoutePanelReadouts.h"
#include "mainwindow/WaypointCheck.h"
#include "platform/win/Cp1252.h"
#include "routes/CriticalPoints.h"
#include "routes/EtaList.h"
#include "routes/RouteMonitoring.h"
#include "settings/HighlightNotices.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/NumericEntry.h"
#include "state/RouteRecords.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "userdb/QueryDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cstdio>

int EtaDisplayController::NextEtaTimeMode(int mode)
{
    return (mode + 1) % 3;
}

bool EtaDisplayController::WaypointPanelDue(bool shown, int minute, int shownMinute)
{
    return shown && minute != shownMinute;
}

bool EtaDisplayController::EtaPanelAfterSwap(bool wasCpa, bool fixedOrigin)
{
    return wasCpa || fixedOrigin;
}

void EtaDisplayController::UpdateWaypointPanel(int speedTenths)
{
    TForm1& f = form_;
    const auto latin = [](const std::string& s) { return QString::fromLatin1(s.c_str()); };
    const WaypointCheckView v = ComputeWaypointCheck(speedTenths >= 0 ? speedTenths : f.udChkWp->value(),
                                                     tickClock.TickTime, RouteMonitorShared.EtaTimeMode);
    f.txChkWp3->setText(latin(v.from));
    f.txChkWp4->setText(latin(v.to));
    f.txChkWp8->setText(latin(v.distance));
    ShowEntryValue(f.edChkWp, latin(v.speedText));
    f.txChkWp7->setText(latin(v.timeToGo));
    f.txChkWp5->setText(latin(v.etaFrom));
    f.txChkWp6->setText(latin(v.etaTo));
    WaypointPanelMinute = tickClock.TickLocalTime.tm_min;
}

void EtaDisplayController::RefreshEtaList()
{
    if (auto* list = dynamic_cast<TEtaList*>(FindToolWindow("EtaList")); list && list->isVisible())
        list->Update();
}

void EtaDisplayController::EtaCaptionClick(QObject* sender)
{
    if (sender) {
        RouteMonitorShared.EtaTimeMode = NextEtaTimeMode(RouteMonitorShared.EtaTimeMode);
        RefreshEtaList();
        if (form_.pnChkWp->isVisible())
            UpdateWaypointPanel(-1);
    }
    form_.txWpEta->setText(QString::fromLatin1(EtaLabelCaption(RouteMonitorShared.EtaTimeMode).c_str()));
}

void EtaDisplayController::SwapBearingPanels(bool fromEtaCaption)
{
    const bool fixedOrigin = cursorModes.ChartTools.bearingFixedOrigin;
    // The panel shows the time to the cursor position: it stays.
    if (fromEtaCaption && fixedOrigin)
        return;
    const bool wasCpa = MainIniValues.ShowBearingCpa;
    MainIniValues.ShowBearingCpa = !MainIniValues.ShowBearingCpa;
    const bool eta = EtaPanelAfterSwap(wasCpa, fixedOrigin);
    QWidget* shown = eta ? form_.EtaPanel : form_.CpaPanel;
    (eta ? form_.CpaPanel : form_.EtaPanel)->hide();
    shown->show();
    shown->raise();
}

void EtaDisplayController::CheckCriticalPoints(int slot, bool isWaypoint)
{
    const int alerted = CheckCriticalPoint(slot, isWaypoint);
    if (alerted < 0)
        return;
    // The point's information in its stored route. A waypoint's number counts from 1 already; an extra
    // point's is the index of its waypoint.
    const WP_typ& w = PrimaryRoute.wp[static_cast<std::size_t>(alerted)];
    TQueryDlg::ShowRoutePoint(w.sourceId, alerted, isWaypoint ? w.number : w.number + 1);
}

void EtaDisplayController::SecondTick()
{
    TForm1& f = form_;
    BlinkCriticalPoint();
    // The route monitoring panel stands while a route is monitored.
    if (f.WpPanel->isHidden() == RouteMonitor.RouteMonitoringOn) {
        f.WpPanel->setVisible(RouteMonitor.RouteMonitoringOn);
        // Above the alert panel at the foot of the side panel, and above the autopilot panel when it shows.
        if (f.MainPanel && f.WpPanel->parentWidget() == f.MainPanel) {
            int bottom = f.MainPanel->height();
            if (f.AlarmPanel && f.AlarmPanel->parentWidget() == f.MainPanel)
                bottom = f.AlarmPanel->isHidden() ? f.AlarmPanel->geometry().bottom() + 1 : f.AlarmPanel->y();
            const QWidget* ap = f.MainPanel->findChild<QWidget*>(QStringLiteral("ApPanel"));
            if (ap && !ap->isHidden())
                bottom = ap->y();
            f.WpPanel->move(1, bottom - f.WpPanel->height() - 2);
        }
        // Monitoring over: the route dangers are highlighted again only as the settings and the alerts
        // window ask.
        if (!RouteMonitor.RouteMonitoringOn && g_map)
            g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags,
                                      RouteHighlightsShown() ? MainIniValues.RouteHighlightFlags : 0);
        // The route notice depends on this panel: it is decided again now the panel came or went.
        updateHighlightNotices();
        f.ArrangeInfoPanels();
    }
    if (RouteMonitor.RouteMonitoringOn) {
        ShowRoutePanelReadouts(f.WpPanel);
        char text[32];
        std::snprintf(text, sizeof text, "wp %d", RouteMonitor.EtaWaypoint + 1);
        f.btnWpEta->setText(RouteMonitor.EtaWaypoint == PrimaryRoute.count - 1
                                ? FromCp1252(LanguageText("AuxText", 33, "end"))
                                : QString::fromLatin1(text));
    }
    if (WaypointPanelDue(f.pnChkWp->isVisible(), tickClock.TickLocalTime.tm_min, WaypointPanelMinute))
        UpdateWaypointPanel(-1);
}

void EtaDisplayController::TenSecondTick()
{
    RefreshEtaList();
}
