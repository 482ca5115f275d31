// The chart redraw steps of the main cycle: a finished drawing of the main view makes the cycle take the
// new view geometry, recompute the screen points of what is drawn over the chart and recompose the chart
// window; repaint, overview and overlay requests are acted on the same way. Nothing is redrawn on a timer.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/ScaleSteps.h"
#include "platform/geodesy/GeoTypes.h"

#include <functional>

class MapView;

// The main cycle's chart requests and the main view's geometry: one record for the process.
struct ChartRedrawState {
    // Request flags: set by whoever changed something, consumed by the next tick. ChartScreenRefreshPending,
    // what is drawn over the chart changed, is in state/MainWindowState.h.
    bool MainChartImageReady = false;     // the main view finished a drawing
    bool MiniChartImageReady = false;     // the overview view finished a drawing
    bool MainChartRepaintPending = false; // the main view asks for its picture to be painted again
    bool ServerChartImageReady = false;   // the server view finished a drawing
    bool PaletteChangePending = false;    // the colour scheme changed; taken up after the next drawing
    bool UiPaletteRefreshPending = false; // the tool-bar glyphs follow the new colour scheme
    bool MiniPanelResizePending = false;  // the overview panel is fitted again
    // A chart picture in another colour scheme than the display's is owed to the station link: the chart
    // views draw in that scheme meanwhile, so the main chart is not composed again until it has gone out.
    bool RemoteSchemePictureOwed = false;
    // Set at the end of every scale-step application and cleared by the main cycle: a step applied before
    // the cycle ran again is a rapid one and shows the zoom frame.
    bool ZoomFrameArmed = false;

    // View geometry of the main view, taken after each finished drawing.
    TRect ChartRect;            // client rectangle of the chart window
    TPoint ChartCentre;         // ((width + 1) / 2, (height + 1) / 2)
    GeoRect ViewExtent;         // geographic rectangle of the chart window, engine units
    GeoRect ViewExtentMargin;   // the same in 1/600000 degree, widened by 8 degrees of latitude and 16 of
                                // longitude on each side (what the user-object painter considers)
    float PixelsPerMile = 0.0f; // chart-window pixels per nautical mile along the centre line
    int CurrentScale = 0;       // 1:N of the main view
    double ChartRotation = 0.0; // rotation of the finished picture, degrees
};
extern ChartRedrawState ChartRedraw;

// Number of scale-step entries below the scale, at most `lastStep`: below 14 means 1:300000 or larger.
int ScaleStepIndexOfScale(int scale, int lastStep = kLastScaleStep);

// Takes the view geometry above from the main view and its client rectangle; false (nothing changed)
// without a view.
bool TakeViewGeometry(MapView* view, const TRect& client);

// What the main chart update does beyond the geometry; each may be empty (its subsystem is not built yet
// or the window has none).
struct ChartRedrawTargets {
    std::function<TRect()> chartClient;           // client rectangle of the chart window
    std::function<void()> recomputeTargetPoints;  // screen points of the targets
    std::function<void()> applyPaletteColours;    // colour-scheme follow-up
    std::function<void()> fetchLights;            // light list of the main view
    std::function<void(bool)> redrawChart;        // engine picture and static layer
    std::function<void(bool)> refreshChartScreen; // live layer over it, copied to the window
    std::function<void()> moveCursorToCentre;
    std::function<void()> updateChartInformation; // legend, band buttons, notices
    std::function<void()> paintMiniChart;         // the overview picture and its marks
    std::function<void()> sendServerPicture;      // the peer station's screen request
    std::function<void()> fitMiniPanel;
};

// The main chart update after a finished drawing of the main view (may be null).
void RunMainChartUpdate(const ChartRedrawTargets& targets, MapView* mainView);

// Steps 9 to 12 of the tick that concern the chart: finished drawings of the three views, the repaint
// request, the overview panel fit and the static overlay redraw. Pictures wait until the initials are
// loaded.
void RunChartRedrawSteps(const ChartRedrawTargets& targets, MapView* mainView);
