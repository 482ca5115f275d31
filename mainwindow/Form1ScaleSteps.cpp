// The main window's scale steps: the main view and the overview take their step indexes, and the usage-band
// buttons show which bands have charts at the place shown and which band the displayed scale belongs to.
#include "chartengine/MapView.h"
#include "chartlibrary/ChartDataState.h"
#include "mainwindow/Form1.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/DisplayPresetApply.h"
#include "overlays/ScaleSteps.h"
#include "overlays/ViewOverlayContext.h"
#include "overlays/ZoomFrame.h"
#include "platform/geodesy/cmgbase.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"
#include "state/ToolWindowLookup.h"
#include "windows/userdb/DbObjDlg.h"

#include <QToolButton>

#include <vector>

namespace {

// The presentation of INT-1 symbols changes between these steps (display preset application).
constexpr int kInt1StepBoundary = 13;

// Settings must be loaded as well as the views created; until then a scale command changes nothing
// on the chart.
bool ViewsReady()
{
    return mainWindowState.InitialsLoaded && ChartViewsReady();
}

// The scale at which half the chart height shows the automatic range.
double AutoScale(ScaleStepState& state)
{
    // The request is good for one use: cleared here, so the next step comes from the table again
    // unless a new request is made.
    state.AutoScaleRequest = false;
    if (state.AutoScaleRange <= 0.0f)
        state.AutoScaleRange = 1.0f;
    // Both points lie on the west edge, so the distance between them is the height of the view and
    // not its diagonal.
    const GeoPoint corner{ChartRedraw.ViewExtent.west, ChartRedraw.ViewExtent.south};
    const GeoPoint above{ChartRedraw.ViewExtent.west, ChartRedraw.ViewExtent.north};
    float miles = 0.0f;
    InvPosComputation_f(&corner, &above, &miles, nullptr, 0);
    return AutoScaleOf(ChartRedraw.CurrentScale, state.AutoScaleRange, miles);
}

// Translates the chart engine's levels into the form EvaluateBandLevels takes. Scales lose any
// fraction, and the two product marks become true for any value other than 0.
std::vector<BandLevel> BandLevelsOf(const std::vector<TMapViewScaleLevel>& levels)
{
    std::vector<BandLevel> out;
    out.reserve(levels.size());
    for (const TMapViewScaleLevel& l : levels)
        out.push_back({l.band, static_cast<int>(l.scale), true, l.overviewProduct != 0, l.enc != 0});
    return out;
}

// Bold type marks a band with charts, but band 0 is never bold. A missing button is skipped.
void ShowBandImage(QToolButton* button, int band, bool withCharts)
{
    if (!button)
        return;
    button->setProperty("imageIndex", BandImageIndex(band, withCharts));
    QFont font = button->font();
    font.setBold(withCharts && band > 0);
    button->setFont(font);
}

} // namespace

// Takes the step index that the caller has already set and applies it to the main view, the linked
// mini map, the display settings and the zoom frame. An index outside the table is only pulled
// back to the nearest end; nothing is applied in that call.
void TForm1::ApplyScaleStep(bool withBandScale)
{
    if (!ViewsReady())
        return;
    if (StartupSteps.ScaleStepIndex < 0) {
        StartupSteps.ScaleStepIndex = 0;
        return;
    }
    if (StartupSteps.ScaleStepIndex > kLastScaleStep) {
        StartupSteps.ScaleStepIndex = kLastScaleStep;
        return;
    }
    double scale = ScaleSteps[StartupSteps.ScaleStepIndex];
    // All three conditions must hold for the automatic scale. The index is then recomputed from
    // that scale, so the next zoom command carries on from a fitting step although the scale
    // itself need not be in the table.
    if (scaleState.AutoScaleRequest && scaleState.AutoScaleMode && ChartFollow.autoOn) {
        scale = AutoScale(scaleState);
        StartupSteps.ScaleStepIndex = ScaleStepIndexFor(scale);
    }
    // The index is final by now, so the mini map follows the automatic scale as well.
    if (scaleState.MiniMapLinked) {
        scaleState.MiniMapStepIndex = MiniMapStepOfMainStep(StartupSteps.ScaleStepIndex);
        ApplyMiniMapScaleStep();
    }
    const std::uint32_t second =
        SecondScaleValue(withBandScale, StartupSteps.ScaleStepIndex, scale, scaleState.BandStep);
    // A refused scale is only reported; the steps below still run.
    if (g_map->SetScale(scale, second))
        StartupSteps.ChartRedrawSeconds = 0;
    else
        ShowTranslatedMessage("C-Map", 109, kMessageWarning);
    // Only crossing the boundary counts: from step 12 to 13 the display settings are applied
    // again, from 13 to 14 they are not.
    const bool int1 = SetupParameters.pres_mode == 1;
    // Compared with the step of the last application, whichever command made it.
    if (int1 && (StartupSteps.ScaleStepIndex < kInt1StepBoundary) !=
                    (displayController.presetApply.DisplayStepAtLastApply < kInt1StepBoundary))
        ApplyDisplaySettings();
    // A step before the main cycle took up the last one shows where the new view lies.
    ZoomFrame frame;
    // In auto mode, or when the scale number grows and so the view zooms out, the frame is placed
    // about the chart centre. Zooming in outside auto mode places it about the cursor.
    const TPoint centre = ChartFollow.autoOn || scale > ChartRedraw.CurrentScale ? ChartRedraw.ChartCentre
                                                                                 : chartCursor.CursorPoint;
    if (ChartRedraw.ZoomFrameArmed && MapPanel &&
        MakeZoomFrame(scale, ChartRedraw.CurrentScale, MapPanel->width(), MapPanel->height(), centre,
                      &frame)) {
        ShowZoomFrame(frame);
        RefreshChartScreen(false);
    }
    // Set after the test above, so an application that finds the flag down shows no frame but lets
    // the next one do so.
    ChartRedraw.ZoomFrameArmed = true;
    if (UserObjectListFollowsCentre())
        cursorModes.ChartTools.userObjectListRefresh = true;
}

// Used both for the linked mini map and for a step of its own. The clamp depends on the link, and
// its result is written back, so the table index is valid and later steps count from it.
void TForm1::ApplyMiniMapScaleStep()
{
    if (!mainWindowState.InitialsLoaded || !g_mini)
        return;
    scaleState.MiniMapStepIndex = ClampMiniMapStep(scaleState.MiniMapStepIndex, scaleState.MiniMapLinked);
    // The view's own scale tells whether the step is applied already.
    const double scale = ScaleSteps[scaleState.MiniMapStepIndex];
    if (g_mini->GetScale() == scale)
        return;
    if (!g_mini->SetScale(scale, 0))
        ShowTranslatedMessage("C-Map", 110, kMessageWarning);
}

// Asks the chart engine which scale levels exist at the place shown, then sets hints, images and
// enabling of both button rows and checks the band that fits the current scale.
void TForm1::UpdateChartBandButtons()
{
    // Cleared first, so a failed query leaves every band disabled.
    for (int b = 0; b < kBandCount; ++b)
        scaleState.BandAvailable[b] = scaleState.BandHasCharts[b] = false;
    std::vector<TMapViewScaleLevel> levels;
    // The ship's position is used only in auto mode with a valid fix; otherwise the null pointer
    // leaves the place to the view.
    const bool atShip = ChartFollow.autoOn && CurrentOwnShip().positionValid;
    GeoPoint ship = SharedTables.OwnShipPosition;
    const bool ok = g_map && g_map->GetScaleLevels(&levels, false, atShip ? &ship : nullptr);
    int startBand = 0;
    const int legendBand = TakeLegendChartKinds(shownCharts);
    const BandEvaluation e = ok ? EvaluateBandLevels(BandLevelsOf(levels)) : BandEvaluation{};
    for (int b = 0; b < kBandCount; ++b) {
        const QString hint = QString::fromStdString(BandHint(e, b));
        for (QToolButton* button : {BandBtn[b], BandBtn2[b]})
            if (button)
                button->setToolTip(hint);
    }
    if (ok) {
        for (int b = 0; b < kBandCount; ++b) {
            scaleState.BandAvailable[b] = e.available[b];
            scaleState.BandHasCharts[b] = e.hasCharts[b];
            // A band with neither a scale nor availability keeps its last known scale, which
            // UpdateScaleStatus may still use when no chart scale is found.
            if (e.scale[b] != 0 || e.available[b])
                scaleState.BandScale[b] = e.scale[b];
        }
        // With no band available the former value stays.
        if (e.lastAvailable >= 0)
            scaleState.LastAvailableBand = e.lastAvailable;
        startBand = e.first;
        // Starts at 1, so band 0 keeps the image it was created with.
        for (int b = 1; b < kBandCount; ++b) {
            ShowBandImage(BandBtn[b], b, scaleState.BandHasCharts[b] && scaleState.BandAvailable[b]);
            ShowBandImage(BandBtn2[b], b, scaleState.BandHasCharts[b] && scaleState.BandAvailable[b]);
        }
    }
    for (int b = 0; b < kBandCount; ++b)
        for (QToolButton* button : {BandBtn[b], BandBtn2[b]})
            if (button)
                button->setEnabled(scaleState.BandAvailable[b]);
    // The chart drawn at the position gives the starting band (the legend's last such row).
    if (legendBand >= 0)
        startBand = legendBand;
    if (!g_map)
        return;
    const int band =
        SelectBandForScale(startBand, scaleState.BandAvailable, scaleState.BandScale, g_map->GetScale());
    // Band 0 has the default step in place of one from BandSelectionStep. Unlike a click, this
    // leaves ScaleStepIndex as it is.
    scaleState.BandStep = band == 0 ? kDefaultBandStep : BandSelectionStep(band);
    scaleState.SelectedBand = band;
    // The exclusive groups uncheck the former band. No clicked signal results, so the display
    // follows the scale without changing it.
    for (QToolButton* button : {BandBtn[band], BandBtn2[band]})
        if (button)
            button->setChecked(true);
}
