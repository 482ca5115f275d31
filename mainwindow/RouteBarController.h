// The route bar's controller: its commands, the requests they raise for the main cycle (activate route 1,
// apply a route change), the idle countdown that finishes an open bar, what a pick or an add remembers, the
// check button's picture and the state of the route entry on the chart. The main window owns one; its route
// bar handlers forward here.
#pragma once

#include "safety/RouteCheckStart.h"

#include <cstdint>

class QObject;
class TForm1;

// Seconds until an idle open route bar is finished; every route command starts it again.
constexpr int kRouteBarIdleSeconds = 60;
// Picture of the route-check button: 15 not yet checked, 4 results to show.
constexpr int kRtDngNotChecked = 15;
constexpr int kRtDngResults = 4;

class RouteBarController {
public:
    explicit RouteBarController(TForm1& form) : form_(form) {}

    // Act: route 1 is checked and the main cycle activates it.
    void Activate();
    // The main cycle's step: a requested change of the current route is applied once the route is loaded
    // and no longer drawn or edited, and monitoring takes it up. True while a change still waits.
    bool RouteRefreshStep();
    // Monitoring of route 1 when its conditions hold (taking the activate request); a route picked for
    // deletion is deleted instead.
    void StartRouteMonitoring();
    // The one-second step of an open bar: idle finish, the buttons enabled, the check button's picture.
    void SecondTick();
    // The bar's buttons enabled as the route, the tools and the open windows allow.
    void RefreshButtons();
    // The one-second step of the route entry: when the waypoint list's countdown runs out, the list
    // recomputes the route and the chart is drawn again.
    void RouteEntrySecondTick();
    // The refresh requests and the route entry state back to their start values.
    void ResetEntryState();

    // The bar's commands; a sender is the operator's button, none a call from the program.
    // "Route": opens the bar, or unloads route 2, or drops route 1 and closes the bar.
    void OpenOrClose(QObject* sender);
    // Slot 1 or 2 becomes the current route.
    void ChooseSlot(int slot);
    void Swap(QObject* sender);
    // The check of the current route, or once checked the window of its dangers.
    void CheckOrShowDangers();
    void Delete();
    void Copy();
    void Reverse();
    void Add(QObject* sender);
    void Pick(QObject* sender);
    // Undo: the route snapshot replaces the stored route it was taken of.
    void Undo();
    // Drops route 1 from monitoring, asking while it is monitored; false when the operator refuses.
    bool ResetRouteMonitoring();
    // Drawing and editing on the chart, and the finish that ends every entry.
    void Draw(QObject* sender);
    void DrawPlus(QObject* sender);
    void Edit(QObject* sender);
    void ParallelIndex(QObject* sender);
    void Finish(QObject* sender);

    // The route check's panel and the waypoint order of the running check.
    RouteCheckStartState RouteCheckStart;
    // One-shot request of Act to switch route monitoring on.
    bool ActivateRequested = false;
    // A route change waits to be applied by the main cycle; the route changed (output, monitoring and
    // drawing react). Either makes the main cycle's step apply it.
    bool RouteRefreshRequest = false;
    bool RouteChanged = false;
    // Seconds until an idle open bar is finished.
    int RouteBarIdleCountdown = 0;
    // Id of the route in the slot before a pick or an add started.
    std::int32_t PreviousRouteId = 0;
    // What the user-object selection picks for: 2 a route, 3 a line.
    int SelectionPurpose = 0;

    // Editing of the primary route was moved to a copy in slot 2 because the autopilot steers it in track
    // mode.
    bool TrackEditCopy = false;
    // Seconds until the waypoint list recomputes the route and the overlays are drawn again (0 idle).
    int WaypointDialogRefreshCountdown = 0;
    // Leg found by the last leg hit test (-1 none), and whether a waypoint was inserted there.
    int InsertAt = -1;
    bool ObjectInserted = false;
    // The edited route is the monitored one: the active waypoint and its neighbours stay where they are.
    bool EditingMonitoredRoute = false;
    // Picture of btnRtDng: kRtDngNotChecked or kRtDngResults.
    int RtDngGlyph = kRtDngNotChecked;

private:
    // The chart window's entry state back to nothing held and no previous point.
    void ClearChartEditState();

    TForm1& form_;
};
