// The main window's automatic chart following: moves the main view when own ship leaves its allowed area.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ScaleSteps.h"
#include "presentation/DisplayModes.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"
#include "targets/CourseVector.h"

bool TForm1::AutoFollowShip(bool headUp)
{
    if (StartupSteps.ScaleStepIndex == kLastScaleStep || ChartFollow.recentrePending || !ChartFollow.autoOn)
        return false;
    if (g_map == nullptr || !g_map->IsReady() || MapPanel == nullptr)
        return false;
    // A decision on a picture the view has already moved away from (the start-up's recentre, a zoom not yet
    // drawn) would send the chart off by the difference; the next picture's tick decides instead.
    if (!g_map->PictureMatchesView())
        return false;
    const OwnShipSensorState& s = OwnShipState;
    FollowView view;
    if (!g_map->GeoToPoint(&SharedTables.OwnShipPosition, &view.ship))
        return false;
    view.width = MapPanel->width();
    view.height = MapPanel->height();
    view.chartRotation = ChartRedraw.ChartRotation;
    view.cog = s.cog;
    view.sog = s.sog;
    view.scaleStepIndex = StartupSteps.ScaleStepIndex;
    TPoint centre;
    if (!DecideFollowMove(ChartFollow, view, headUp, &centre))
        return false;

    g_map->BeginUpdate();
    const bool turned =
        g_map->SetRotation(ChartFollow.orientation) && ChartFollow.orientation != ChartRedraw.ChartRotation;
    const bool moved = g_map->SetCentreAtPoint(&centre);
    if (moved)
        StartupSteps.ChartRedrawSeconds = 0;
    // The angle refreshed now is given to the view at the next move.
    if (ChartFollow.dispMode == 2 || ChartFollow.relativeMotion)
        ChartFollow.orientation = static_cast<float>(
            DisplayModeRotation(ChartFollow.dispMode, ChartFollow.relativeReference, s.heading,
                                displayModes.CourseUpReference, ChartRedraw.ChartRotation));
    g_map->EndUpdate(false);
    // Only a view that changed draws again, and only its drawing may release the next move.
    ChartFollow.recentrePending = moved || turned;
    return ChartFollow.recentrePending;
}

void TForm1::AutoExecute()
{
    SetAutoMode(true);
    if (!AutoFollowShip(FollowHeadUp(ChartFollow)))
        RefreshChartScreen(false);
}

void TakeChartFollowSettings()
{
    const TSetupParameters& s = SetupParameters;
    ChartFollow.boatOffset = s.boat_off < 0 ? 0 : s.boat_off > 10 ? 10 : s.boat_off;
    ChartFollow.boatSensitivity = s.boat_sens < 0 ? 0 : s.boat_sens > 10 ? 10 : s.boat_sens;
    cbBoatVectorChange(s.boat_vector);
}
