// The overview map's mouse. While the overview follows the main chart, a drag of the main chart's frame
// moves the main chart and a click zooms the overview; while it is centred on the own ship, clicks zoom it
// within a limited range. A click is the alert key first: while alerts wait, it handles them only.
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "chartengine/ChartPanel.h"
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/MiniMapOverlay.h"
#include "overlays/ScaleSteps.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"

#include <QLabel>

#include <cstdlib>

namespace {

// A press that moves no further than this in x and in y is a click.
constexpr int kDragThreshold = 10;
constexpr int kMiniMouseMinHeight = 11;
// Steps the overview keeps to while centred on the own ship.
constexpr int kShipModeFirstZoomIn = 3;
constexpr int kShipModeLastZoomOut = 12;

} // namespace

void TForm1::ConnectMiniBox()
{
    MiniBox = MiniPanel;
    auto* box = static_cast<ChartPanel*>(MiniBox);
    box->picture = [] { return MiniMapPicture(); };
    box->mousePress = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MiniBoxMouseDown(MiniBox, MouseButtonNumber(e->button()), e->modifiers(), p.x(), p.y());
    };
    box->mouseMove = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MiniBoxMouseMove(MiniBox, e->modifiers(), p.x(), p.y());
    };
    box->mouseRelease = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MiniBoxMouseUp(MiniBox, MouseButtonNumber(e->button()), e->modifiers(), p.x(), p.y());
    };
}

void TForm1::MiniBoxMouseDown(QObject* sender, int button, Qt::KeyboardModifiers, int x, int y)
{
    if (!ScaleState.MiniMapLinked || button != 0) {
        StepMiniMapZoom(sender, button, x, y);
        return;
    }
    NoteOperatorActivity(0);
    MiniDragActive = true;
    MiniDragStart = {x, y};
}

void TForm1::MiniBoxMouseMove(QObject*, Qt::KeyboardModifiers, int x, int y)
{
    if (!mainWindowState.InitialsLoaded || !MiniDragActive || !ScaleState.MiniMapLinked)
        return;
    const QPoint d = QPoint(x, y) - MiniDragStart;
    if (!MiniDragMoved && (std::abs(d.x()) > kDragThreshold || std::abs(d.y()) > kDragThreshold))
        MiniDragMoved = true;
    if (MiniDragMoved && d != MiniDragOffset) {
        MiniDragOffset = d;
        DrawMiniMapOverlay();
    }
}

void TForm1::MiniBoxMouseUp(QObject* sender, int button, Qt::KeyboardModifiers, int x, int y)
{
    NoteOperatorActivity(0);
    const bool moved = MiniDragMoved;
    if (button != 0)
        return;
    MiniDragMoved = false;
    const bool pressed = MiniDragActive;
    MiniDragActive = false;
    if (!MiniBox || !ScaleState.MiniMapLinked || !mainWindowState.InitialsLoaded || !pressed)
        return;
    if (!moved) {
        MiniDragOffset = {};
        StepMiniMapZoom(sender, 0, x, y);
        return;
    }
    if (!g_map || !g_mini)
        return;
    MiniDragOffset = QPoint(x, y) - MiniDragStart;
    GeoPoint centre;
    TPoint at = ChartRedraw.ChartCentre;
    if (!g_map->PointToGeo(&at, &centre) || !g_mini->GeoToPoint(&centre, &at))
        return;
    at.x += MiniDragOffset.x();
    at.y += MiniDragOffset.y();
    if (!g_mini->PointToGeo(&at, &centre))
        return;
    // The chart stays where the operator put it.
    SetAutoMode(false);
    if (g_map->SetCentre(&centre))
        ChartRedrawAge = 0;
    // The frame is drawn from the main view's new extent from now on.
    MiniDragOffset = {};
    DrawMiniMapOverlay();
    if (cursorModes.ChartTools.userObjectWindowVisible && cursorModes.ChartTools.userObjectSortByCentre)
        cursorModes.ChartTools.userObjectListRefresh = true;
    if (ToolBar1 && ToolBar1->isVisible() && ZoomPanel)
        ZoomPanel->setFocus();
    else if (ToolBar2 && ToolBar2->isVisible() && ZoomPanel2)
        ZoomPanel2->setFocus();
}

void TForm1::StepMiniMapZoom(QObject*, int button, int, int)
{
    NoteOperatorActivity(0);
    if (!g_mini || HandleAlertKey(true, false, 0) || !MiniPanel || MiniPanel->height() < kMiniMouseMinHeight)
        return;
    if (!ScaleState.MiniMapLinked) {
        if ((button == 1 && ScaleState.MiniMapStepIndex > kShipModeLastZoomOut) ||
            (button == 0 && ScaleState.MiniMapStepIndex < kShipModeFirstZoomIn))
            return;
        GeoPoint ship = SharedTables.OwnShipPosition;
        g_mini->SetCentre(&ship);
    }
    if (button == 0)
        --ScaleState.MiniMapStepIndex;
    else if (button == 1)
        ++ScaleState.MiniMapStepIndex;
    else
        return;
    ApplyMiniMapScaleStep();
}
