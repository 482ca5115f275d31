// The waypoint editor and the position list: their creation and their settings at start.
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RouteEntryState.h"
#include "routes/WpDlg.h"
#include "state/CursorRows.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"
#include "windows/routes/ListDlg.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

void TForm1::CreateWaypointEditor()
{
    WpDlg = new TWpDlg(this);
    ListDlg = new TListDlg(this);
    // What the route entries on the chart ask of the editor.
    RouteCommand.WaypointEditor.updateRoute = [](bool recompute) {
        if (WpDlg)
            WpDlg->UpdateRoute(recompute);
    };
    RouteCommand.WaypointEditor.setEditTicked = [](bool ticked) {
        if (!WpDlg || !WpDlg->isVisible())
            return;
        // The box's own handler starts the chart entry; here the entry is already under way.
        const QSignalBlocker quiet(WpDlg->ckEditWp);
        WpDlg->ckEditWp->setChecked(ticked);
    };
    RouteCommand.WaypointEditor.setGridRow = [](int row) {
        if (WpDlg && WpDlg->isVisible())
            WpDlg->SelectCell(row, std::max(0, WpDlg->Grid->currentColumn()));
    };
    RouteCommand.WaypointEditor.shown = [] { return WpDlg && WpDlg->isVisible(); };
    // The rows of the waypoint being drawn or moved on the chart follow the cursor.
    cursorRows.CursorServiceHooks.waypointGridRow = [](int row) {
        if (WpDlg)
            WpDlg->UpdateGridRow(row);
    };
}

void TForm1::LoadWaypointEditorInitials()
{
    // The route information is always drawn with the lanes: the box shows it and cannot be changed.
    if (WpDlg) {
        WpDlg->ckShowInfo->setChecked(SetupParameters.info_lane != 0);
        WpDlg->ckShowInfo->setEnabled(false);
    }
}

void TForm1::RtCalcExecute(QObject*)
{
    if (!WpDlg)
        return;
    if (WpDlg->isVisible()) {
        WpDlg->hide();
        return;
    }
    WpDlg->show();
    WpDlg->raise();
    btnCalcRt->setChecked(true);
}

void TForm1::WaypointEditorSecondTick()
{
    if (!WpDlg || !WpDlg->isVisible())
        return;
    const R_typ& route = *CurrentRoute;
    // A route the tools may not change offers no editing of its waypoints; the cursor leaves their
    // positions and notes.
    WpDlg->ckEditWp->setEnabled(route.readOnly == 0);
    if (route.readOnly != 0) {
        const QSignalBlocker quiet(WpDlg->ckEditWp);
        WpDlg->ckEditWp->setChecked(false);
        const int column = WpDlg->CurrentGridCol();
        if (column < kColSpeed || column == kColNotes)
            WpDlg->SelectCell(std::max(WpDlg->CurrentGridRow(), 1), kColSpeed);
    }
    if (route.id == 0 && route.mode == kRouteEmpty) {
        SetToolWindowVisible("WpDlg", false);
        return;
    }
    WpDlg->SecondTick();
}

void TForm1::btnLiListClick(QObject* sender)
{
    if (!ListDlg)
        return;
    const auto* button = qobject_cast<const QAbstractButton*>(sender);
    if (button && !button->isChecked()) {
        ListDlg->hide();
        return;
    }
    // Along the top of the chart, beside the line bar.
    const QWidget* bar = findChild<QWidget*>(QStringLiteral("LineBar"));
    const QPoint topLeft = MapPanel ? MapPanel->mapToGlobal(QPoint(0, 0)) : geometry().topLeft();
    ListDlg->move(topLeft.x() + (bar ? bar->width() : 0), topLeft.y());
    ListDlg->show();
    ListDlg->raise();
}
