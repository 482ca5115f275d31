// The bearing list in the main window: middle clicks of the bearing tool add lines, a right click on the
// bearing tool's buttons shows or hides the list, left clicks re-anchor, and the chart draws the lines.
#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/SharedTables.h"
#include "chartengine/MapView.h"
#include "mainwindow/ChartCursor.h"
#include "mainwindow/CursorModes.h"
#include "mainwindow/CursorRows.h"
#include "overlays/StaticOverlays.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "tools/BrgList.h"

#include <QMouseEvent>
#include <QPushButton>

#include <cstdlib>

namespace {

// The radar's cursor lies under the chart cursor (less than 20 pixels on both axes).
bool OnRadarCursor()
{
    if (OwnShipState.radarCursorRange == 0 || !g_map)
        return false;
    GeoPoint end = OwnShipPosition;
    DirPosComputation(&OwnShipPosition, &end, deg2rad(OwnShipState.radarCursorBearing),
                      OwnShipState.radarCursorRange * 0.01, 0);
    TPoint p;
    return g_map->GeoToPoint(&end, &p) && std::abs(p.x - CursorPoint.x) < 20 && std::abs(p.y - CursorPoint.y) < 20;
}

bool MiddleClick(const CursorClick&)
{
    if (!BrgList || !ChartTools.bearingToolOn || ChartTools.bearingFixedOrigin)
        return false;
    if (OnRadarCursor())
        BrgList->AddBearing(4, 0.0);
    else if (!LopPageShown())
        BrgList->AddBearing(1, 0.0);
    ChartRedrawPending = true;
    return true;
}

// A right press on either bearing tool button shows the list when hidden and hides it when shown.
class RightClickToggle : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && BrgList) {
            BrgList->setVisible(!BrgList->isVisible());
            if (BrgList->isVisible())
                BrgList->raise();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallBearingListCommands()
{
    StaticOverlaySteps.bearingLines = [](QPainter& canvas) {
        if (!BrgList || !BrgList->isVisible() || !g_map || !Form1 || !Form1->MapPanel)
            return;
        const OverlayContext view =
            MakeOverlayContext(g_map, TRect{0, 0, Form1->MapPanel->width(), Form1->MapPanel->height()});
        BrgList->DrawBearings(canvas, view);
    };
    SetCursorRowHandler(CursorRow::MiddleBearing, MiddleClick);
    SetCursorRowHandler(CursorRow::BearingListMove, [](const CursorClick&) {
        if (BrgList && BrgList->isVisible() && BrgList->btnReAnchor->isChecked())
            BrgList->MoveSelected();
        return true;
    });
    SetCursorRowHandler(CursorRow::BearingListReAnchorOff, [](const CursorClick&) {
        if (BrgList)
            BrgList->btnReAnchor->setChecked(false);
        return true;
    });
    if (Form1 && BrgList) {
        auto* toggle = new RightClickToggle(BrgList);
        for (QPushButton* b : {Form1->BearingBtn, Form1->BearingBtn2})
            if (b)
                b->installEventFilter(toggle);
    }
}
