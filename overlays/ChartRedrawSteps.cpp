// The chart redraw steps of the main cycle.
#include "overlays/ChartRedrawSteps.h"

#include "chartengine/MapView.h"
#include "overlays/ChartFollowing.h"
#include "overlays/CursorExchange.h"
#include "overlays/ZoomFrame.h"
#include "platform/geodesy/cmgbase.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"

bool MainChartImageReady = false;
bool MiniChartImageReady = false;
bool MainChartRepaintPending = false;
bool ServerChartImageReady = false;
bool RemoteSchemePictureOwed = false;
bool PaletteChangePending = false;
bool UiPaletteRefreshPending = false;
bool CursorRecentrePending = false;
bool MiniPanelResizePending = false;

TRect ChartRect;
TPoint ChartCentre;
GeoRect ViewExtent;
GeoRect ViewExtentMargin;
float PixelsPerMile = 0.0f;
int CurrentScale = 0;
double ChartRotation = 0.0;

namespace {

constexpr int kScaleStepCount = 21;
constexpr int kMarginUnitsPerDegree = 600000;
constexpr int kMarginLatitude = 8 * kMarginUnitsPerDegree;
constexpr int kMarginLongitude = 16 * kMarginUnitsPerDegree;
constexpr int kRedrawReasonByCycle = 90;

template <class F, class... A> void Call(const F& f, A... args)
{
    if (f)
        f(args...);
}

std::int32_t MarginUnits(std::int32_t engineUnits)
{
    return static_cast<std::int32_t>(nrm2deg(engineUnits) * kMarginUnitsPerDegree);
}

} // namespace

int ScaleStepIndexOfScale(int scale)
{
    int below = 0;
    while (below < kScaleStepCount - 1 && ScaleSteps[below] < scale)
        ++below;
    return below;
}

bool TakeViewGeometry(MapView* view, const TRect& client)
{
    if (view == nullptr)
        return false;
    ChartRect = client;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    ChartCentre = {(width + 1) / 2, (height + 1) / 2};
    GeoRect extent;
    if (view->ScreenRectToGeo(&ChartRect, &extent))
        ViewExtent = extent;
    ViewExtentMargin = {
        MarginUnits(ViewExtent.west) - kMarginLongitude, MarginUnits(ViewExtent.south) - kMarginLatitude,
        MarginUnits(ViewExtent.east) + kMarginLongitude, MarginUnits(ViewExtent.north) + kMarginLatitude};

    const TPoint left{0, ChartCentre.y};
    GeoPoint a, b;
    double miles = 0.0;
    if (view->PointToGeo(&left, &a) && view->PointToGeo(&ChartCentre, &b) &&
        InvPosComputation(&a, &b, &miles, nullptr, 0) == 0 && miles > 0.0)
        PixelsPerMile = static_cast<float>(ChartCentre.x / miles);

    CurrentScale = static_cast<int>(view->GetScale());
    double scale = 0.0, rotation = 0.0;
    std::int32_t lon = 0, lat = 0;
    if (view->GetState(&scale, &lon, &lat, &rotation, nullptr) >= 0)
        ChartRotation = rotation;
    return true;
}

void RunMainChartUpdate(const ChartRedrawTargets& t, MapView* mainView)
{
    // The finished picture's geometry; the overlays drawn from now on match it.
    if (mainView != nullptr) {
        TakeViewGeometry(mainView, t.chartClient ? t.chartClient() : ChartRect);
        SendCursorExchangeLimits(MarginUnits(ViewExtent.west), MarginUnits(ViewExtent.south),
                                 MarginUnits(ViewExtent.east), MarginUnits(ViewExtent.north), CurrentScale);
    }
    // The weather request area joins here once that link exists.
    ChartFollow.recentrePending = false;
    if (mainView != nullptr && !(OwnShipPosition == GeoPoint{})) {
        mainView->GeoToPoint(&OwnShipPosition, &OwnShipScreenPoint);
        mainView->GeoToPoint(&SecondaryShipPosition, &SecondaryShipScreenPoint);
    }
    Call(t.recomputeTargetPoints);

    if (PaletteChangePending) {
        PaletteChangePending = false;
        UiPaletteRefreshPending = true;
        Call(t.applyPaletteColours);
    }
    Call(t.fetchLights);
    Call(t.redrawChart, true);
    Call(t.refreshChartScreen, true);
    if (CursorRecentrePending) {
        CursorRecentrePending = false;
        Call(t.moveCursorToCentre);
    }
    ScaleStepIndex = ScaleStepIndexOfScale(CurrentScale);
    Call(t.updateChartInformation);
}

void RunChartRedrawSteps(const ChartRedrawTargets& t, MapView* mainView)
{
    if (MainChartImageReady && mainWindowState.InitialsLoaded && !RemoteSchemePictureOwed) {
        MainChartImageReady = false;
        RunMainChartUpdate(t, mainView);
    }
    if (MainChartRepaintPending && mainWindowState.InitialsLoaded) {
        MainChartRepaintPending = false;
        Call(t.redrawChart, false);
        Call(t.refreshChartScreen, true);
    }
    if (MiniChartImageReady && mainWindowState.InitialsLoaded) {
        MiniChartImageReady = false;
        Call(t.paintMiniChart);
    }
    if (ServerChartImageReady && mainWindowState.InitialsLoaded) {
        // Answered only when the peer station asked; the drawing is taken either way.
        Call(t.sendServerPicture);
        ServerChartImageReady = false;
    }
    if (MiniPanelResizePending) {
        MiniPanelResizePending = false;
        Call(t.fitMiniPanel);
    }
    if (mainWindowState.ChartRedrawRequest) {
        // The static layer clears the request when it paints; a window without one clears it here.
        Call(t.redrawChart, true);
        if (mainWindowState.RedrawReason == 0)
            mainWindowState.RedrawReason = kRedrawReasonByCycle;
        Call(t.refreshChartScreen, true);
        mainWindowState.ChartRedrawRequest = false;
    }
    // The next scale step is no longer a rapid one.
    ZoomFrameArmed = false;
}
