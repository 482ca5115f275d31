// The chart redraw steps of the main cycle.
#include "overlays/ChartRedrawSteps.h"

#include "chartengine/MapView.h"
#include "overlays/ChartFollowing.h"
#include "overlays/CursorExchange.h"
#include "platform/geodesy/cmgbase.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"

// Turns request flags into chart drawing. RunChartRedrawSteps looks at the flags in ChartRedraw
// and mainWindowState, clears those it serves and calls the window's callbacks for them. A
// finished picture of the main view goes through RunMainChartUpdate, which has TakeViewGeometry
// store the new extent, scale and centre before the callbacks draw, so the overlays are placed by
// the picture they lie on.
ChartRedrawState ChartRedraw;

namespace {

constexpr int kMarginUnitsPerDegree = 600000;
constexpr int kMarginLatitude = 8 * kMarginUnitsPerDegree;
constexpr int kMarginLongitude = 16 * kMarginUnitsPerDegree;
constexpr int kRedrawReasonByCycle = 90;

// An empty std::function throws when called, so a target the window did not set is skipped here.
template <class F, class... A> void Call(const F& f, A... args)
{
    if (f)
        f(args...);
}

std::int32_t MarginUnits(std::int32_t engineUnits)
{
    // 1.5 degrees become 900000; 180 degrees are 108000000, which leaves ample room in 32 bits for
    // the margins added later.
    return static_cast<std::int32_t>(nrm2deg(engineUnits) * kMarginUnitsPerDegree);
}

} // namespace

int ScaleStepIndexOfScale(int scale, int lastStep)
{
    int below = 0;
    // Relies on the steps ascending: the count stops at the first entry not below the scale, so a
    // scale equal to entry 5 gives 5. A scale above them all gives lastStep.
    while (below < lastStep && ScaleSteps[below] < scale)
        ++below;
    return below;
}

bool TakeViewGeometry(MapView* view, const TRect& client)
{
    if (view == nullptr)
        return false;
    ChartRedraw.ChartRect = client;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // Rounds half a pixel up: a width of 801 gives 401, 800 gives 400.
    ChartRedraw.ChartCentre = {(width + 1) / 2, (height + 1) / 2};
    GeoRect extent;
    // A failed conversion keeps the previous extent, and the margin below is then built from that
    // one.
    if (view->ScreenRectToGeo(&ChartRedraw.ChartRect, &extent))
        ChartRedraw.ViewExtent = extent;
    ChartRedraw.ViewExtentMargin = {MarginUnits(ChartRedraw.ViewExtent.west) - kMarginLongitude,
                                    MarginUnits(ChartRedraw.ViewExtent.south) - kMarginLatitude,
                                    MarginUnits(ChartRedraw.ViewExtent.east) + kMarginLongitude,
                                    MarginUnits(ChartRedraw.ViewExtent.north) + kMarginLatitude};

    // The distance from the left edge to the centre spans ChartCentre.x pixels, so 400 pixels over
    // 2 miles give 200 per mile. A zero distance keeps the old value rather than dividing by it.
    const TPoint left{0, ChartRedraw.ChartCentre.y};
    GeoPoint a, b;
    double miles = 0.0;
    if (view->PointToGeo(&left, &a) && view->PointToGeo(&ChartRedraw.ChartCentre, &b) &&
        InvPosComputation(&a, &b, &miles, nullptr, 0) == 0 && miles > 0.0)
        ChartRedraw.PixelsPerMile = static_cast<float>(ChartRedraw.ChartCentre.x / miles);

    ChartRedraw.CurrentScale = static_cast<int>(view->GetScale());
    double scale = 0.0, rotation = 0.0;
    std::int32_t lon = 0, lat = 0;
    if (view->GetState(&scale, &lon, &lat, &rotation, nullptr) >= 0)
        ChartRedraw.ChartRotation = rotation;
    return true;
}

void RunMainChartUpdate(const ChartRedrawTargets& t, MapView* mainView)
{
    // The finished picture's geometry; the overlays drawn from now on match it.
    if (mainView != nullptr) {
        TakeViewGeometry(mainView, t.chartClient ? t.chartClient() : ChartRedraw.ChartRect);
        SendCursorExchangeLimits(MarginUnits(ChartRedraw.ViewExtent.west),
                                 MarginUnits(ChartRedraw.ViewExtent.south),
                                 MarginUnits(ChartRedraw.ViewExtent.east),
                                 MarginUnits(ChartRedraw.ViewExtent.north), ChartRedraw.CurrentScale);
    }
    // The weather request area joins here once that link exists.
    ChartFollow.recentrePending = false;
    // A position equal to the default GeoPoint counts as none; the secondary ship's point is then
    // left alone too.
    if (mainView != nullptr && !(SharedTables.OwnShipPosition == GeoPoint{})) {
        mainView->GeoToPoint(&SharedTables.OwnShipPosition, &SharedTables.OwnShipScreenPoint);
        mainView->GeoToPoint(&SharedTables.SecondaryShipPosition, &SharedTables.SecondaryShipScreenPoint);
    }
    Call(t.recomputeTargetPoints);

    // Comes before the redraw so that the new picture is composed after the colours were applied.
    if (ChartRedraw.PaletteChangePending) {
        ChartRedraw.PaletteChangePending = false;
        ChartRedraw.UiPaletteRefreshPending = true;
        Call(t.applyPaletteColours);
    }
    Call(t.fetchLights);
    Call(t.redrawChart, true);
    Call(t.refreshChartScreen, true);
    // Whoever moved the view asked for the pointer on the chart centre once the new picture is up.
    if (cursorModes.CentrePointerPending) {
        cursorModes.CentrePointerPending = false;
        Call(t.moveCursorToCentre);
    }
    Call(t.updateChartInformation);
}

void RunChartRedrawSteps(const ChartRedrawTargets& t, MapView* mainView)
{
    // While a condition fails the flag stays set, so the finished picture is taken up on a later
    // tick. Clearing it before the update lets a drawing finished meanwhile count as a new
    // request.
    if (ChartRedraw.MainChartImageReady && mainWindowState.InitialsLoaded &&
        !ChartRedraw.RemoteSchemePictureOwed) {
        ChartRedraw.MainChartImageReady = false;
        RunMainChartUpdate(t, mainView);
    }
    if (ChartRedraw.MainChartRepaintPending && mainWindowState.InitialsLoaded) {
        ChartRedraw.MainChartRepaintPending = false;
        Call(t.redrawChart, false);
        Call(t.refreshChartScreen, true);
    }
    if (ChartRedraw.MiniChartImageReady && mainWindowState.InitialsLoaded) {
        ChartRedraw.MiniChartImageReady = false;
        Call(t.paintMiniChart);
    }
    if (ChartRedraw.ServerChartImageReady && mainWindowState.InitialsLoaded) {
        // Answered only when the peer station asked; the drawing is taken either way.
        Call(t.sendServerPicture);
        ChartRedraw.ServerChartImageReady = false;
    }
    if (ChartRedraw.MiniPanelResizePending) {
        ChartRedraw.MiniPanelResizePending = false;
        Call(t.fitMiniPanel);
    }
    if (mainWindowState.ChartRedrawRequest) {
        // The static layer clears the request when it paints; a window without one clears it here.
        Call(t.redrawChart, true);
        // A reason already given is kept; only 0 is replaced, before the screen refresh.
        if (mainWindowState.RedrawReason == 0)
            mainWindowState.RedrawReason = kRedrawReasonByCycle;
        Call(t.refreshChartScreen, true);
        mainWindowState.ChartRedrawRequest = false;
    }
    // The next scale step is no longer a rapid one.
    ChartRedraw.ZoomFrameArmed = false;
    mainWindowState.KeepHighlight = false;
}
