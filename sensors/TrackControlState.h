// The autopilot's state as the sentence input keeps it for the alert manager.
#pragma once

#include <atomic>
#include <functional>

// Written by the sentence input, the route output and the main window; one record per process.
struct TrackControlState {
    // The letter of the steering mode the autopilot last reported ('T' while under track control); 0 before.
    char AutopilotSteeringMode = 0;
    // 'T' while the autopilot steers along the route, '-' when its data is lost.
    char TrackControlMode = '-';

    // Wheel-over distance of the to-waypoint in whole metres (set by the turn geometry under track control);
    // the autopilot status input compares the autopilot's reported distance with it.
    int WolDistanceMetres = 0;
    // Countdown of the waypoint and route sentences: at 0 and not in a turn they are sent (and it reloads).
    std::atomic<int> RouteOutputCountdown{0};
    // The autopilot's track button stays disabled while above 0; 3 ends route monitoring at the next second.
    int TrackButtonHoldOff = 0;
    // Turn-done count of the track-control status handling for autopilot type 2.
    int TcTurnDoneCount = 0;

    // The heading-mode settings of the autopilot panel and what the autopilot last reported (degrees and
    // degrees per minute); the set values are -1 while there is none.
    float AutopilotSetCourse = -1.0f;
    float AutopilotReportedCourse = 0.0f;
    float AutopilotSetRot = -1.0f;
    float AutopilotReportedRot = 0.0f;

    // Mode requests of the Track and Heading commands, counted down once a second while track control is
    // available: the track request is repeated while its count runs, the heading request likewise.
    std::atomic<int> TrackRequestCountdown{0};
    std::atomic<int> HeadingRequestCountdown{0};
    // Runs after the operator's own Heading command; the autopilot's leaving track mode is then no fault.
    int OperatorHandoverCountdown = -1;
    // Set from the autopilot's report of leaving track mode (IEC 62065 autopilot); at 1 -> 0 the stop is
    // reported unless the operator handed over.
    int TrackStopReportCountdown = -1;
    // Why track control stopped: 0 none, 1 the autopilot left track mode, 3 dead reckoning without
    // position 1.
    int TrackControlStopReason = 0;
    // The waypoint after the next is still to be sent to the IEC 62065 autopilot.
    bool PendingFourthWaypoint = false;
    // The mode the ESS autopilot was asked for, and the mode letter it reports ('R' track).
    char EssRequestedMode = 0;
    char EssReportedMode = 0;
    // The autopilot panel's colours: 0 normal, 1 track mode, 2 warning.
    int AutopilotPanelHighlight = 0;
    // Whether the autopilot window is shown; the route output then gives its course as the bearing.
    std::atomic<bool> AutopilotWindowShown{false};
    // Seconds during which heading 1 or 2, the speed log or the heartbeat watchdog has had no data.
    std::atomic<int> TrackSensorLossSeconds{0};
    // What the route output asks of the Track button (the window applies it): -1 nothing, 0 disable, 1
    // enable.
    std::atomic<int> TrackButtonRequest{-1};
};
extern TrackControlState TrackControl;

// Shows a warning box captioned "Track Control" with the text, the pointer near the window's middle; set by
// the main window.
extern std::function<void(const char* text)> TrackControlWarningBox;

// Everything above back to its value at program start (the warning box hook stays).
void ResetTrackControlState();
