// Autopilot track and heading commands and track control.
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/TrackHandoverCheck.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteSteeringOutput.h"
#include "routes/RouteToRadar.h"
#include "sensors/AutopilotStatus.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OutputSettings.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/TrackControlOutput.h"
#include "sensors/TrackControlState.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "tools/APForm.h"

#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// Serves as both the panel's height and its distance above AlarmPanel, so the lower edge of
// ApPanel meets the top of AlarmPanel.
constexpr int kApPanelHeight = 30;

// The panel's colours by state: normal, track mode, warning.
void PaintModePanel(QLabel* panel, int highlight)
{
    // Plain, the panel takes no colours of its own: it follows the scheme's button face and window text.
    if (highlight != 1 && highlight != 2) {
        panel->setPalette(QPalette());
        return;
    }
    // Starting from the label's present palette changes only the background and text roles. Just
    // highlights 1 and 2 reach this point.
    QPalette p = panel->palette();
    switch (highlight) {
    case 1:
        p.setColor(QPalette::Window, QColor(0, 160, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        break;
    case 2:
        p.setColor(QPalette::Window, QColor(255, 200, 0));
        p.setColor(QPalette::WindowText, Qt::black);
        break;
    default:
        break;
    }
    panel->setPalette(p);
}

QString AuxText(int key)
{
    return FromCp1252(LanguageText("AuxText", key, ""));
}

} // namespace

// Builds the panel hidden and fills the hooks through which the dispatcher, the track control and
// the route monitor reach this window. MainPanel must already exist. LoadAutopilotCommandsInitials
// later places the panel and shows it.
void TForm1::CreateAutopilotCommands()
{
    ApPanel = new QFrame(MainPanel);
    ApPanel->setObjectName(QStringLiteral("ApPanel"));
    ApPanel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(ApPanel);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    btnApTrack = new QPushButton(QStringLiteral("Track"), ApPanel);
    btnApTrack->setObjectName(QStringLiteral("btnApTrack"));
    btnApHdg = new QPushButton(QStringLiteral("Heading"), ApPanel);
    btnApHdg->setObjectName(QStringLiteral("btnApHdg"));
    pnApMode = new QLabel(QStringLiteral("Offline"), ApPanel);
    pnApMode->setObjectName(QStringLiteral("pnApMode"));
    pnApMode->setAlignment(Qt::AlignCenter);
    pnApMode->setAutoFillBackground(true);
    pnApMode->setFrameShape(QFrame::Panel);
    pnApMode->setFrameShadow(QFrame::Sunken);
    row->addWidget(btnApTrack);
    row->addWidget(btnApHdg);
    row->addWidget(pnApMode, 1);
    // Both buttons start disabled and are released by the enableTrack and enableHeading hooks. The
    // heading hooks call btnApHdgClick directly, so a disabled button does not hold them back.
    btnApTrack->setEnabled(false);
    btnApHdg->setEnabled(false);
    ApPanel->hide();
    OnClick(this, btnApTrack, &TForm1::btnApTrackClick);
    OnClick(this, btnApHdg, &TForm1::btnApHdgClick);

    // The hooks outlive no window: they go through the main window's global, null once it is gone.
    DispatcherHandlers.AutopilotHooks.showMode = [](const char* caption) {
        if (Form1)
            Form1->ShowAutopilotMode(caption);
    };
    DispatcherHandlers.AutopilotHooks.enableTrack = [](bool on) {
        if (Form1)
            Form1->btnApTrack->setEnabled(on);
    };
    DispatcherHandlers.AutopilotHooks.enableHeading = [](bool on) {
        if (Form1)
            Form1->btnApHdg->setEnabled(on);
    };
    // The null sender tells btnApHdgClick that the request comes from the program, so the operator
    // handover countdown is left alone.
    DispatcherHandlers.AutopilotHooks.headingCommand = [] {
        if (Form1)
            Form1->btnApHdgClick(nullptr);
    };
    DispatcherHandlers.AutopilotHooks.showAutopilotWindow = [](bool shown) {
        SetToolWindowVisible("APForm", shown);
    };
    // The up-down's value takes precedence; the stored distance answers when the window or the
    // control is not there.
    DispatcherHandlers.AutopilotHooks.wheelOverSetting = [] {
        return Form1 && Form1->udWheelover ? Form1->udWheelover->value() : int{SetupParameters.wol_dist};
    };
    DispatcherHandlers.AutopilotHooks.wheelOverChanged = [] {
        if (Form1)
            Form1->displayController.ChartRefreshCountdown = 2;
    };
    DispatcherHandlers.AutopilotHooks.routeMonitored = [] { return RouteMonitor.RouteMonitoringOn; };
    DispatcherHandlers.AutopilotHooks.inTurn = [] { return RouteMonitor.InTurn; };
    // With APForm present the course goes through the form; without it the value is written
    // straight to TrackControl, so a report is kept either way. The rate of turn below follows the
    // same pattern.
    DispatcherHandlers.AutopilotHooks.reportCourse = [](float course) {
        if (APForm)
            APForm->ReportCourse(course);
        else
            TrackControl.AutopilotSetCourse = course;
    };
    DispatcherHandlers.AutopilotHooks.reportRot = [](float rate) {
        if (APForm)
            APForm->ReportRot(rate);
        else
            TrackControl.AutopilotSetRot = rate;
    };
    TrackControlWarningBox = [](const char* text) {
        if (Form1)
            Form1->TrackControlWarning(QString::fromLatin1(text), QStringLiteral("Track Control"));
    };
    // The route monitor gets two functions: one requests heading mode, the other tells whether
    // such a request is still running. The second turns true when btnApHdgClick sets its countdown
    // to 20 and false when btnApTrackClick clears it.
    SetRouteMonitorHeadingHooks(
        [] {
            if (Form1)
                Form1->btnApHdgClick(nullptr);
        },
        [] { return TrackControl.HeadingRequestCountdown > 0; });
}

void TForm1::LoadAutopilotCommandsInitials()
{
    InstallRouteSteeringOutput();
    if (!RouteToRadar)
        RouteToRadar = new RouteToRadarLink(this);
    RouteToRadar->Maintain();
    autopilot.RouteToRadarMinute = tickClock.TickLocalTime.tm_min;
    // A null caption keeps the text already on the label and only repaints it for the current
    // highlight.
    ShowAutopilotMode(nullptr);
    PlaceAutopilotPanel();
    ApPanel->show();
    // Set here in any case, because PlaceAutopilotPanel raises this flag only when the geometry
    // really changes.
    ChartRedraw.MiniPanelResizePending = true;
}

// Above the notice panel; the waypoint panel and the tool window stand on it.
void TForm1::PlaceAutopilotPanel()
{
    const int width = MainPanel->width() - 2;
    // With AlarmPanel at y 700 the panel starts at 670 and ends where AlarmPanel begins. Without
    // AlarmPanel it stands at the foot of MainPanel.
    const int top = AlarmPanel ? AlarmPanel->y() - kApPanelHeight : MainPanel->height() - kApPanelHeight;
    // The comparison makes repeated calls cheap: an unchanged place causes no move, no raise and
    // no new resize request.
    if (ApPanel->geometry() != QRect(1, top, width, kApPanelHeight)) {
        ApPanel->setGeometry(1, top, width, kApPanelHeight);
        ApPanel->raise();
        ChartRedraw.MiniPanelResizePending = true;
    }
}

void TForm1::ShowAutopilotMode(const char* caption)
{
    if (caption)
        pnApMode->setText(QString::fromLatin1(caption));
    PaintModePanel(pnApMode, TrackControl.AutopilotPanelHighlight);
}

void TForm1::TrackControlWarning(const QString& text, const QString& caption)
{
    // The cursor is moved before the box opens, to 25 pixels left of and 60 below the window's
    // centre. A window of 1000 by 700 has its centre at (500, 350), which puts the cursor at (475,
    // 410) before the mapping to screen coordinates.
    const QPoint centre((width() + 1) / 2, (height() + 1) / 2);
    QCursor::setPos(mapToGlobal(QPoint(centre.x() - 25, centre.y() + 60)));
    ShowMessageBox(this, text, caption, MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
}

// Requests track mode after the handover check. Lost sensors end the attempt with a single
// warning. The speed, course and position warnings can follow one another, and Failed() then
// decides whether a last warning refuses the request. A refusal leaves the countdowns untouched
// and sends nothing.
void TForm1::btnApTrackClick(QObject*)
{
    const TrackHandoverCheck check = CheckTrackHandover();
    const QString caption = QStringLiteral("Track Control");
    if (check.sensorsLost) {
        TrackControlWarning(AuxText(26), caption);
        return;
    }
    if (check.speedLow)
        TrackControlWarning(AuxText(23), caption);
    if (check.courseOff)
        TrackControlWarning(AuxText(24), caption);
    if (check.positionOff)
        TrackControlWarning(AuxText(25), caption);
    if (check.Failed()) {
        TrackControlWarning(AuxText(16), caption);
        return;
    }
    // One request replaces the other: starting the track countdown clears the heading countdown,
    // and btnApHdgClick does the reverse. Both must be kept in step, since the route monitor's
    // hook reads the heading countdown.
    TrackControl.TrackRequestCountdown = 30;
    TrackControl.HeadingRequestCountdown = 0;
    TrackControl.TrackControlStopReason = 0;
    const int n = RouteMonitor.ToWaypoint;
    const bool iec = SetupParameters.tc_ap_type == 2;
    // Type 2 gets the settings and the waypoints before the mode request; the other types get the
    // mode request alone.
    if (iec) {
        SendTrackControl(kTcCrossTrack, 'V', 0.0f);
        SendTrackControl(kTcLane, ' ', 0.0f);
        // The seconds are turned into minutes and scaled by 100, so 180 seconds are sent as 300.
        SendTrackControl(kTcWarningTime, ' ',
                         static_cast<float>(RouteMonitor.EarlyWarningSeconds / 60 * 100));
        // The stored value is in tenths: 25 is sent as 2.5.
        SendTrackControl(kTcTurnValue, ' ', static_cast<float>(SetupParameters.tc_turn_std * 0.1));
        // A is the waypoint before the one steered to, B the one steered to, C and D the next two.
        // With n = 5 they are 4, 5, 6 and 7. C needs a route count above 6 and D a count above 7,
        // so no index past the route's end is sent.
        SendTrackControl(kTcWaypoint, 'A', static_cast<float>(n - 1));
        SendTrackControl(kTcWaypoint, 'B', static_cast<float>(n));
        if (n + 1 < PrimaryRoute.count)
            SendTrackControl(kTcWaypoint, 'C', static_cast<float>(n + 1));
        TrackControl.PendingFourthWaypoint = false;
    }
    SendTrackControl(kTcModeRequest, 'T', 0.0f);
    // D alone follows the mode request; A to C have gone out before it.
    if (iec && n + 2 < PrimaryRoute.count)
        SendTrackControl(kTcWaypoint, 'D', static_cast<float>(n + 2));
}

// Requests heading mode without any handover check, unlike the track button. It serves both the
// button and the hooks, which pass a null sender.
void TForm1::btnApHdgClick(QObject* sender)
{
    TrackControl.TrackRequestCountdown = 0;
    TrackControl.HeadingRequestCountdown = 20;
    if (sender)
        TrackControl.OperatorHandoverCountdown = 5;
    SendTrackControl(kTcModeRequest, 'C', 0.0f);
}
