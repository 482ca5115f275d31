// The static overlay layer of the chart picture.
#include "overlays/StaticOverlays.h"

#include "overlays/CursorExchange.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/PositionEntryCross.h"
#include "overlays/RouteLayer.h"
#include "overlays/RoutingServiceMarks.h"
#include "overlays/UserObjectLayer.h"
#include "state/MainWindowState.h"

#include <QPainter>

namespace {

// Redraws the static layer by running built-in drawing and the caller's optional steps in one
// fixed order, later ones lying over earlier ones. The redraw request and the info labels are
// cleared first, so that whatever is recorded from then on belongs to this redraw. Painter state
// is saved and restored around the hooks, so that a pen or transform set in one does not reach the
// next.
void Run(const std::function<void(QPainter&)>& step, QPainter& canvas)
{
    if (step) {
        canvas.save();
        step(canvas);
        canvas.restore();
    }
}

} // namespace

void DrawStaticOverlays(QPainter& canvas, const OverlayContext& view, const StaticOverlayHooks& steps,
                        double chartScale, const GeoPoint* shipNow, bool panning,
                        const PastTrackLayer& pastTrack)
{
    mainWindowState.ChartRedrawRequest = false;
    mainWindowState.RedrawReason = 0;
    // view.marks may be null; then there is no label list to clear.
    if (view.marks)
        view.marks->InfoLabels.clear();
    const StaticOverlayHooks& s = steps;
    Run(s.lights, canvas);
    // Objects are drawn again with the chart: the redraw is what brings their changes on screen.
    InvalidateUserObjectLayer();
    PaintUserObjectLayer(canvas, view, chartScale);
    if (s.routeWeather) {
        canvas.save();
        s.routeWeather(canvas, view);
        canvas.restore();
    }
    canvas.save();
    DrawRoutingServiceLegs(canvas, view);
    canvas.restore();
    DrawRoutesOnChart(canvas, view);
    DrawPastTrack(canvas, view, shipNow, pastTrack);
    // Must follow the past track, as the live legs start again from where that has just been drawn
    // to.
    RestartLiveTrackLegs();
    Run(s.targetTrails, canvas);
    Run(s.routeGenerator, canvas);
    Run(s.searchAreas, canvas);
    Run(s.anchorWatch, canvas);
    // The stored bearings, then the lines of position over them.
    Run(s.bearingLines, canvas);
    if (s.linesOfPosition) {
        canvas.save();
        s.linesOfPosition(canvas, view);
        canvas.restore();
    }
    Run(s.panMarker, canvas);
    Run(s.navtexMarks, canvas);
    UpdateExchangedCursor(view);
    DrawPositionEntryCross(canvas, view);
    // Tested here because this step, unlike the notices below, is not told about panning.
    if (!panning)
        Run(s.northArrow, canvas);
    Run(s.weatherAreas, canvas);
    if (!panning)
        Run(s.latLonGrid, canvas);
    if (s.notices) {
        canvas.save();
        s.notices(canvas, panning);
        canvas.restore();
    }
    if (!panning)
        Run(s.depthUnitLabel, canvas);
}
