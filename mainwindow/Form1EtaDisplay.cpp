// Waypoint check panel, ETA display and the ETA list.
#include "mainwindow/Form1.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/CursorModes.h"
#include "state/ManualEblVrm.h"
#include "state/NumericEntry.h"
#include "mainwindow/ReadoutPanelEvents.h"
#include "mainwindow/RoutePanelReadouts.h"
#include "state/ToolWindowLookup.h"
#include "mainwindow/WaypointCheck.h"
#include "platform/win/Cp1252.h"
#include "routes/CriticalPoints.h"
#include "routes/EtaList.h"
#include "routes/EtaListRows.h"
#include "routes/RouteMonitoring.h"
#include "state/RouteRecords.h"
#include "settings/TranslatedMessage.h"
#include "userdb/QueryDlg.h"
#include "userdb/TDbObj.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>

namespace {

QLabel* Label(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QString Latin(const std::string& s)
{
    return QString::fromLatin1(s.c_str());
}

bool EtaListShown()
{
    return ToolWindowVisible("EtaList");
}

void RefreshEtaList()
{
    if (auto* list = dynamic_cast<TEtaList*>(FindToolWindow("EtaList")); list && list->isVisible())
        list->Update();
}

} // namespace

void TForm1::CreateEtaDisplay()
{
    // The waypoint check panel: two waypoints of the route, the way between them at a chosen speed, and
    // the arrival at each.
    pnChkWp = new QWidget(this);
    pnChkWp->setObjectName(QStringLiteral("pnChkWp"));
    pnChkWp->setAutoFillBackground(true);
    {
        auto* g = new QGridLayout(pnChkWp);
        g->setContentsMargins(4, 2, 4, 4);
        txChkWp3 = Label(pnChkWp, "txChkWp3", "WP1");
        txChkWp4 = Label(pnChkWp, "txChkWp4", "WP2");
        txChkWp5 = Label(pnChkWp, "txChkWp5", "---");
        txChkWp6 = Label(pnChkWp, "txChkWp6", "---");
        txChkWp7 = Label(pnChkWp, "txChkWp7", "---");
        txChkWp8 = Label(pnChkWp, "txChkWp8", "0.0 NM");
        edChkWp = MakeEntryEdit(pnChkWp, "edChkWp");
        edChkWp->setText(QStringLiteral("24.3 kn"));
        edChkWp->setFixedHeight(25);
        udChkWp = MakeUpDown(pnChkWp, "udChkWp", 0, 1000);
        g->addWidget(txChkWp3, 0, 0);
        g->addWidget(txChkWp4, 0, 1, 1, 2);
        g->addWidget(txChkWp5, 1, 0);
        g->addWidget(txChkWp6, 1, 1, 1, 2);
        g->addWidget(txChkWp8, 2, 0);
        g->addWidget(txChkWp7, 2, 1, 1, 2);
        g->addWidget(edChkWp, 3, 0, 1, 2);
        g->addWidget(udChkWp, 3, 2);
    }
    pnChkWp->setFixedWidth(190);
    pnChkWp->adjustSize();
    pnChkWp->hide();
    connect(udChkWp, &QSpinBox::valueChanged, this, [this](int p) { udChkWpChangingEx(udChkWp, p); });

    // The route monitoring panel's ETA caption and the ETA-waypoint button that opens the ETA list.
    WpPanel = new QWidget(MainPanel ? MainPanel : this);
    WpPanel->setObjectName(QStringLiteral("WpPanel"));
    WpPanel->setAutoFillBackground(true);
    WpPanel->setToolTip(QStringLiteral("Course deviation"));
    {
        auto* g = new QGridLayout(WpPanel);
        g->setContentsMargins(4, 2, 4, 2);
        txWpEta = Label(WpPanel, "txWpEta", "ETA:");
        txETA = Label(WpPanel, "txETA", "---");
        btnWpEta = new QPushButton(QStringLiteral("wp 1"), WpPanel);
        btnWpEta->setObjectName(QStringLiteral("btnWpEta"));
        btnWpEta->setCheckable(true);
        btnWpEta->setFocusPolicy(Qt::NoFocus);
        btnWpEta->setToolTip(QStringLiteral("ETA waypoint"));
        g->addWidget(txWpEta, 0, 0);
        g->addWidget(txETA, 0, 1);
        g->addWidget(btnWpEta, 0, 2);
    }
    AddRoutePanelReadouts(WpPanel);
    if (auto* speed = WpPanel->findChild<QPushButton*>(QStringLiteral("btnWpSpd")))
        connect(speed, &QPushButton::clicked, this, [this] {
            if (EtaSpeedButtonClick(WpPanel, true))
                RefreshEtaList();
        });
    WpPanel->adjustSize();
    if (MainPanel)
        WpPanel->setFixedWidth(MainPanel->width() - 2);
    WpPanel->hide();
    connect(btnWpEta, &QPushButton::clicked, this, [this] { btnWpEtaClick(btnWpEta); });

    auto* events = new ReadoutPanelEvents(this);
    events->OnKeyUp(edChkWp, [this] { edChkWpKeyUp(edChkWp); });
    events->OnClick(txWpEta, [this] { txWpEtaClick(txWpEta); });
    events->OnClick(txEtaEta, [this] { txEtaEtaClick(txEtaEta); });
    events->OnClick(txCpaCpa, [this] { txCpaCpaClick(txCpaCpa); });
    if (auto* routeName = WpPanel->findChild<QLabel*>(QStringLiteral("pnRouteName")))
        events->OnClick(routeName, [this, routeName] { pnRouteNameClick(routeName); });
}

void TForm1::LoadEtaDisplayInitials()
{
    PlaceUpDown(udChkWp, SetupParameters.wp_spd_std > 0 ? SetupParameters.wp_spd_std : 100);
    txWpEtaClick(nullptr);
    EtaSpeedButtonClick(WpPanel, false);
}

void TForm1::UpdateWaypointPanel(int speedTenths)
{
    const WaypointCheckView v = ComputeWaypointCheck(speedTenths >= 0 ? speedTenths : udChkWp->value(),
                                                     tickClock.TickTime, RouteMonitorShared.EtaTimeMode);
    txChkWp3->setText(Latin(v.from));
    txChkWp4->setText(Latin(v.to));
    txChkWp8->setText(Latin(v.distance));
    ShowEntryValue(edChkWp, Latin(v.speedText));
    txChkWp7->setText(Latin(v.timeToGo));
    txChkWp5->setText(Latin(v.etaFrom));
    txChkWp6->setText(Latin(v.etaTo));
    WaypointPanelMinute = tickClock.TickLocalTime.tm_min;
}

void TForm1::udChkWpChangingEx(QObject*, int position)
{
    UpdateWaypointPanel(position);
    RefreshEtaList();
}

void TForm1::edChkWpKeyUp(QObject*)
{
    NoteEntryKeyRelease();
    int tenths = 0;
    if (ParseCheckSpeed(edChkWp->text().toStdString(), tenths))
        udChkWp->setValue(tenths);
}

void TForm1::txWpEtaClick(QObject* sender)
{
    if (sender) {
        RouteMonitorShared.EtaTimeMode = (RouteMonitorShared.EtaTimeMode + 1) % 3;
        RefreshEtaList();
        if (pnChkWp->isVisible())
            UpdateWaypointPanel(-1);
    }
    txWpEta->setText(Latin(EtaLabelCaption(RouteMonitorShared.EtaTimeMode)));
}

void TForm1::txEtaEtaClick(QObject*)
{
    // The panel shows the time to the cursor position: it stays.
    if (cursorModes.ChartTools.bearingFixedOrigin)
        return;
    const bool wasCpa = MainIniValues.ShowBearingCpa;
    MainIniValues.ShowBearingCpa = !MainIniValues.ShowBearingCpa;
    QWidget* shown = wasCpa ? EtaPanel : CpaPanel;
    (wasCpa ? CpaPanel : EtaPanel)->hide();
    shown->show();
    shown->raise();
}

void TForm1::txCpaCpaClick(QObject*)
{
    const bool wasCpa = MainIniValues.ShowBearingCpa;
    MainIniValues.ShowBearingCpa = !MainIniValues.ShowBearingCpa;
    const bool eta = wasCpa || cursorModes.ChartTools.bearingFixedOrigin;
    QWidget* shown = eta ? EtaPanel : CpaPanel;
    (eta ? CpaPanel : EtaPanel)->hide();
    shown->show();
    shown->raise();
}

void TForm1::btnWpEtaClick(QObject*)
{
    const bool shown = EtaListShown();
    SetToolWindowVisible("EtaList", !shown);
    btnWpEta->setChecked(!shown && FindToolWindow("EtaList"));
}

void TForm1::pnRouteNameClick(QObject*)
{
    const int k = RouteMonitorShared.RoutePanel.noteWaypoint;
    if (!RouteMonitorShared.RoutePanel.routeNameIsNote || k < 0 ||
        k >= std::min(PrimaryRoute.count, kMaxRouteWaypoints))
        return;
    // The waypoint's number in its stored route is its note's part.
    const int number = PrimaryRoute.wp[static_cast<std::size_t>(k)].number;
    UserObjectRecord route{};
    if (number < 1 || !DbObj.ReadObject(kObjRoute, static_cast<std::int32_t>(PrimaryRoute.id), &route))
        return;
    // Shown again for this waypoint: what it showed before is stored first.
    SetToolWindowVisible("QueryDlg", false);
    DbObj.PickedObjectRecord = route;
    TQueryDlg::SelectWaypoint(number - 1, number);
    SetToolWindowVisible("QueryDlg", true);
}

void TForm1::CheckCriticalPoints(int slot, bool isWaypoint)
{
    if (CheckCriticalPoint(slot, isWaypoint) >= 0)
        SetToolWindowVisible("QueryDlg", true); // the point's information, where that window is built
}

void TForm1::EtaDisplaySecondTick()
{
    BlinkCriticalPoint();
    // The route monitoring panel stands while a route is monitored.
    if (WpPanel->isHidden() == RouteMonitor.RouteMonitoringOn) {
        WpPanel->setVisible(RouteMonitor.RouteMonitoringOn);
        // Above the alert panel at the foot of the side panel, and above the autopilot panel when it shows.
        if (MainPanel && WpPanel->parentWidget() == MainPanel) {
            int bottom = MainPanel->height();
            if (AlarmPanel && AlarmPanel->parentWidget() == MainPanel)
                bottom = AlarmPanel->isHidden() ? AlarmPanel->geometry().bottom() + 1 : AlarmPanel->y();
            const QWidget* ap = MainPanel->findChild<QWidget*>(QStringLiteral("ApPanel"));
            if (ap && !ap->isHidden())
                bottom = ap->y();
            WpPanel->move(1, bottom - WpPanel->height() - 2);
        }
        ArrangeInfoPanels();
    }
    if (RouteMonitor.RouteMonitoringOn) {
        ShowRoutePanelReadouts(WpPanel);
        char text[32];
        std::snprintf(text, sizeof text, "wp %d", RouteMonitor.EtaWaypoint + 1);
        btnWpEta->setText(RouteMonitor.EtaWaypoint == PrimaryRoute.count - 1
                              ? FromCp1252(LanguageText("AuxText", 33, "end"))
                              : QString::fromLatin1(text));
    }
    if (pnChkWp->isVisible() && tickClock.TickLocalTime.tm_min != WaypointPanelMinute)
        UpdateWaypointPanel(-1);
}

void TForm1::EtaDisplayTenSecondTick()
{
    RefreshEtaList();
}
