// Waypoint check panel, ETA display and the ETA list.
#include "common/NamedControl.h"
#include "mainwindow/FilledPanel.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/ReadoutPanelEvents.h"
#include "mainwindow/RoutePanelReadouts.h"
#include "mainwindow/WaypointCheck.h"
#include "routes/RouteMonitoring.h"
#include "state/ManualEblVrm.h"
#include "state/NumericEntry.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "userdb/QueryDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

bool EtaListShown()
{
    return ToolWindowVisible("EtaList");
}

} // namespace

// Builds the waypoint check panel and the route monitoring panel, both hidden, and connects their
// controls. LoadEtaDisplayInitials and the handlers below use these controls without a null test,
// so this has to run before them.
void TForm1::CreateEtaDisplay()
{
    // The waypoint check panel: two waypoints of the route, the way between them at a chosen speed, and
    // the arrival at each.
    pnChkWp = FilledPanel(this, "pnChkWp");
    {
        auto* g = new QGridLayout(pnChkWp);
        g->setContentsMargins(4, 2, 4, 4);
        txChkWp3 = Named<QLabel>(pnChkWp, "txChkWp3", "WP1");
        txChkWp4 = Named<QLabel>(pnChkWp, "txChkWp4", "WP2");
        txChkWp5 = Named<QLabel>(pnChkWp, "txChkWp5", "---");
        txChkWp6 = Named<QLabel>(pnChkWp, "txChkWp6", "---");
        txChkWp7 = Named<QLabel>(pnChkWp, "txChkWp7", "---");
        txChkWp8 = Named<QLabel>(pnChkWp, "txChkWp8", "0.0 NM");
        edChkWp = MakeEntryEdit(pnChkWp, "edChkWp");
        edChkWp->setText(QStringLiteral("24.3 kn"));
        edChkWp->setFixedHeight(25);
        // The spin box counts tenths of a knot: 1000 stands for 100.0 kn, and a speed of 24.3 kn
        // would be 243.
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
    // valueChanged comes for a value set by code as well as by the operator, so a speed typed in
    // edChkWp reaches the calculation through this one connection.
    connect(udChkWp, &QSpinBox::valueChanged, this, [this](int p) { udChkWpChangingEx(udChkWp, p); });

    // The route monitoring panel's ETA caption and the ETA-waypoint button that opens the ETA list.
    WpPanel = FilledPanel(MainPanel ? MainPanel : this, "WpPanel");
    WpPanel->setToolTip(QStringLiteral("Course deviation"));
    {
        auto* g = new QGridLayout(WpPanel);
        g->setContentsMargins(4, 2, 4, 2);
        txWpEta = Named<QLabel>(WpPanel, "txWpEta", "ETA:");
        txETA = Named<QLabel>(WpPanel, "txETA", "---");
        btnWpEta = new QPushButton(QStringLiteral("wp 1"), WpPanel);
        btnWpEta->setObjectName(QStringLiteral("btnWpEta"));
        // A click flips a checkable button before its handler runs; btnWpEtaClick then sets the
        // check mark again from the list's real state.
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
                etaDisplay.RefreshEtaList();
        });
    WpPanel->adjustSize();
    if (MainPanel)
        WpPanel->setFixedWidth(MainPanel->width() - 2);
    WpPanel->hide();
    OnClick(this, btnWpEta, &TForm1::btnWpEtaClick);

    // Labels have no clicked signal and a line edit has none for a key release, so these go
    // through an event helper instead of a signal connection.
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
    // A standard speed of zero or below counts as not set and gives 100, that is 10.0 kn.
    PlaceUpDown(udChkWp, SetupParameters.wp_spd_std > 0 ? SetupParameters.wp_spd_std : 100);
    txWpEtaClick(nullptr);
    EtaSpeedButtonClick(WpPanel, false);
}

void TForm1::UpdateWaypointPanel(int speedTenths)
{
    etaDisplay.UpdateWaypointPanel(speedTenths);
}

void TForm1::udChkWpChangingEx(QObject*, int position)
{
    UpdateWaypointPanel(position);
    etaDisplay.RefreshEtaList();
}

// Runs on a key release, so the text may be half typed: what ParseCheckSpeed rejects leaves the
// spin box at its last value. An accepted speed goes into the spin box, whose valueChanged does
// the rest; an unchanged speed emits nothing and so triggers no calculation.
void TForm1::edChkWpKeyUp(QObject*)
{
    NoteEntryKeyRelease();
    int tenths = 0;
    if (ParseCheckSpeed(edChkWp->text().toStdString(), tenths))
        udChkWp->setValue(tenths);
}

void TForm1::txWpEtaClick(QObject* sender)
{
    etaDisplay.EtaCaptionClick(sender);
}

void TForm1::txEtaEtaClick(QObject*)
{
    etaDisplay.SwapBearingPanels(true);
}

void TForm1::txCpaCpaClick(QObject*)
{
    etaDisplay.SwapBearingPanels(false);
}

void TForm1::btnWpEtaClick(QObject*)
{
    // The state is read before the toggle, so !shown is the state wanted. With the window missing,
    // the button goes up again instead of claiming an open list. setChecked emits no clicked, so
    // the handler does not call itself.
    const bool shown = EtaListShown();
    SetToolWindowVisible("EtaList", !shown);
    btnWpEta->setChecked(!shown && FindToolWindow("EtaList"));
}

void TForm1::pnRouteNameClick(QObject*)
{
    // The label may show a waypoint's note in place of the route's name, and a click acts only
    // then. noteWaypoint is an index from 0: a route of 5 waypoints allows 0 to 4.
    const int k = RouteMonitorShared.RoutePanel.noteWaypoint;
    if (!RouteMonitorShared.RoutePanel.routeNameIsNote || k < 0 ||
        k >= std::min(PrimaryRoute.count, kMaxRouteWaypoints))
        return;
    // The waypoint's number in its stored route is its note's part.
    const int number = PrimaryRoute.wp[static_cast<std::size_t>(k)].number;
    // The stored number is passed, not k, first less one and then as it stands: number 4 gives 3
    // and 4.
    TQueryDlg::ShowRoutePoint(static_cast<std::int32_t>(PrimaryRoute.id), number - 1, number);
}

void TForm1::CheckCriticalPoints(int slot, bool isWaypoint)
{
    etaDisplay.CheckCriticalPoints(slot, isWaypoint);
}

void TForm1::EtaDisplaySecondTick()
{
    etaDisplay.SecondTick();
}

void TForm1::EtaDisplayTenSecondTick()
{
    etaDisplay.TenSecondTick();
}
