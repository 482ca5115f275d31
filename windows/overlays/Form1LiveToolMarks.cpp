// The received bearing, the camera line, the two-point pick, the inspector's brackets and the radar cursor on
// the live layer.
#include "overlays/ChartComposition.h"
#include "overlays/CursorExchange.h"
#include "overlays/LiveToolMarks.h"
#include "overlays/OverlayContext.h"
#include "overlays/OwnShipLayer.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/StartupSteps.h"
#include "state/ToolWindowLookup.h"
#include "userdb/ChartPick.h"

#include <QWidget>

namespace {
constexpr int kCameraStateLooking = 3;
constexpr int kCameraStateTracking = 7;
} // namespace

void PaintBearingAndCameraMarks(QPainter& canvas, const OverlayContext& view, const OwnShipLayerInput& ship,
                                const CameraMarks& camera)
{
    const TPoint pan = MainChartComposition().panOffset;
    const auto panned = [&pan](TPoint p) { return TPoint{p.x + pan.x, p.y + pan.y}; };
    const TPoint own = view.Screen(ship.position);

    // A bearing taken by a sensor; while a bearing line of position is taken it runs back through the
    // line's first point.
    if (OwnShipState.finderBearingAge >= 1) {
        const int step = cursorModes.ChartTools.positionLineStep;
        if (step >= 7 && step <= 9)
            DrawReceivedBearing(canvas, panned(cursorModes.StartPoint), OwnShipState.finderBearing + 180.0,
                                view.chartRotation);
        else
            DrawReceivedBearing(canvas, own, OwnShipState.finderBearing, view.chartRotation);
    }
    // The camera's aim, kept on its chart position as the chart moves; the camera is off at the widest
    // scales.
    constexpr int kCameraScaleSteps = 14;
    if (camera.on && StartupSteps.ScaleStepIndex < kCameraScaleSteps) {
        // The line to the target while no controller reports the aim, or while it tracks the target.
        if (!camera.controllerReady || camera.state == kCameraStateTracking) {
            const bool placed = chartCursor.CameraAimGeo.lon != 0 || chartCursor.CameraAimGeo.lat != 0;
            if (placed)
                chartCursor.CameraAimPoint = view.Screen(chartCursor.CameraAimGeo);
            DrawCameraMarks(canvas, view,
                            placed ? chartCursor.CameraAimPoint : panned(chartCursor.CameraAimPoint), own,
                            panned(chartCursor.CursorPoint));
        }
        if (camera.state == kCameraStateLooking || camera.state == kCameraStateTracking)
            DrawCameraFieldOfView(canvas, own, camera.bearing, camera.fieldOfView, view.chartRotation);
    }
}

void PaintTwoPointPick(QPainter& canvas)
{
    const TPoint pan = MainChartComposition().panOffset;
    const auto panned = [&pan](TPoint p) { return TPoint{p.x + pan.x, p.y + pan.y}; };
    if (cursorModes.CRoutesPointStep == 2)
        DrawTwoPointPick(canvas, panned(cursorModes.StartPoint), panned(chartCursor.CursorPoint));
}

void PaintExchangedCursor(QPainter& canvas, const OverlayContext& view)
{
    const ExchangedCursorState& exchanged = CursorExchange().cursor;
    if (exchanged.shown && exchanged.havePair)
        DrawExchangedCursorMark(canvas, view.Screen(exchanged.position));
}

void PaintInspectorAndRadarCursor(QPainter& canvas, const OverlayContext& view, const OwnShipLayerInput& ship,
                                  bool newData)
{
    const TPoint own = view.Screen(ship.position);
    const QWidget* inspector = FindToolWindow("CM93Inspector");
    if (inspector && !inspector->isHidden() &&
        (ChartPick.PickPosition.lon != 0 || ChartPick.PickPosition.lat != 0))
        DrawInspectorBrackets(canvas, view.Screen(ChartPick.PickPosition));
    if (OwnShipState.radarCursorRange != 0) {
        // The radar measures from its own antenna: radar 1's, wherever it stands on the hull.
        DrawRadarCursorCross(canvas, view.Screen(RadarCursorPosition(ship.position, ship.heading)), own,
                             newData);
    }
}
