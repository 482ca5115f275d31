// The overview map's mouse. While the overview follows the main chart, a drag of the main chart's frame
// moves the main chart and a click zooms the overview; while it is centred on the own ship, clicks zoom it
// within a limited range. A click is the alert key first: while alerts wait, it handles them only.
#include "mainwindow/OverviewMapController.h"

#include "alerts/AlarmManager.h"
#include "chartengine/ChartPanel.h"
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/MiniMapOverlay.h"
#include "overlays/ScaleSteps.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"
#include "state/ToolWindowLookup.h"
#include "weather/WeatherManager2.h"
#include "windows/userdb/DbObjDlg.h"
#include "windows/weather/WeatherDlg2.h"

#include <QLabel>

#include <cstdlib>

namespace {

constexpr int kMiniMouseMinHeight = 11;

} // namespace

void OverviewMapController::Press(QPoint at)
{
    MiniDragActive = true;
    MiniDragStart = at;
}

bool OverviewMapController::DragTo(QPoint at)
{
    const QPoint d = at - MiniDragStart;
    if (!MiniDragMoved && (std::abs(d.x()) > kDragThreshold || std::abs(d.y()) > kDragThreshold))
        MiniDragMoved = true;
    if (!MiniDragMoved || d == MiniDragOffset)
        return false;
    MiniDragOffset = d;
    return true;
}

OverviewMapController::PressEnd OverviewMapController::EndPress()
{
    const PressEnd end{MiniDragActive, MiniDragMoved};
    MiniDragMoved = false;
    MiniDragActive = false;
    return end;
}

bool OverviewMapController::ShipModeZoomAllowed(int stepIndex, int button)
{
    return !((button == 1 && stepIndex > kShipModeLastZoomOut) ||
             (button == 0 && stepIndex < kShipModeFirstZoomIn));
}

void OverviewMapController::MouseDown(TForm1& form, QObject* sender, int button, int x, int y)
{
    if (!form.scaleState.MiniMapLinked || button != 0) {
        form.StepMiniMapZoom(sender, button, x, y);
        return;
    }
    NoteOperatorActivity(0);
    Press({x, y});
}

void OverviewMapController::MouseMove(TForm1& form, int x, int y)
{
    if (!mainWindowState.InitialsLoaded || !MiniDragActive || !form.scaleState.MiniMapLinked)
        return;
    if (DragTo({x, y}))
        form.DrawMiniMapOverlay();
}

void OverviewMapController::MouseUp(TForm1& form, QObject* sender, int button, int x, int y)
{
    NoteOperatorActivity(0);
    if (button != 0)
        return;
    const PressEnd end = EndPress();
    if (!form.MiniBox || !form.scaleState.MiniMapLinked || !mainWindowState.InitialsLoaded || !end.pressed)
        return;
    if (!end.moved) {
        MiniDragOffset = {};
        form.StepMiniMapZoom(sender, 0, x, y);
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
    form.DrawMiniMapOverlay();
    if (UserObjectListFollowsCentre())
        cursorModes.ChartTools.userObjectListRefresh = true;
    if (form.ToolBar1 && form.ToolBar1->isVisible() && form.ZoomPanel)
        form.ZoomPanel->setFocus();
    else if (form.ToolBar2 && form.ToolBar2->isVisible() && form.ZoomPanel2)
        form.ZoomPanel2->setFocus();
    // A weather time graph of the chart centre goes with it.
    TWeatherDlg2* weather = form.WeatherWindow;
    if (weather && WeatherManager && WeatherManager->IsOverlayVisible() && weather->GraphType == 0) {
        chartCursor.WeatherGraphGeo = centre;
        weather->ShowGraphAtPosition(&chartCursor.WeatherGraphGeo);
    }
}

void OverviewMapController::StepZoom(TForm1& form, int button)
{
    NoteOperatorActivity(0);
    if (!g_mini || HandleAlertKey(true, false, 0) || !form.MiniPanel ||
        form.MiniPanel->height() < kMiniMouseMinHeight)
        return;
    if (!form.scaleState.MiniMapLinked) {
        if (!ShipModeZoomAllowed(form.scaleState.MiniMapStepIndex, button))
            return;
        GeoPoint ship = SharedTables.OwnShipPosition;
        g_mini->SetCentre(&ship);
    }
    if (button == 0)
        --form.scaleState.MiniMapStepIndex;
    else if (button == 1)
        ++form.scaleState.MiniMapStepIndex;
    else
        return;
    form.ApplyMiniMapScaleStep();
}
