// The autopilot's state as the sentence input keeps it for the alert manager.
#pragma once

#include <atomic>
#include <functional>

// The letter of the steering mode the autopilot last reported ('T' while under track control); 0 before.
extern char AutopilotSteeringMode;
// 'T' while the autopilot steers along the route, '-' when its data is lost.
extern char TrackControlMode;

// Wheel-over distance of the to-waypoint in whole metres (set by the turn geometry under track control);
// the autopilot status input compares the autopilot's reported distance with it.
extern int WolDistanceMetres;
// Countdown of the waypoint and route sentences: at 0 and not in a turn they are sent (and it reloads).
extern std::atomic<int> RouteOutputCountdown;
// The autopilot's track button stays disabled while above 0; 3 ends route monitoring at the next second.
extern int TrackButtonHoldOff;
// Turn-done count of the track-control status handling for autopilot type 2.
extern int TcTurnDoneCount;

// The heading-mode settings of the autopilot panel and what the autopilot last reported (degrees and
// degrees per minute); the set values are -1 while there is none.
extern float AutopilotSetCourse;
extern float AutopilotReportedCourse;
extern float AutopilotSetRot;
extern float AutopilotReportedRot;

// Mode requests of the Track and Heading commands, counted down once a second while track control is
// available: the track request is repeated while its count runs, the heading request likewise.
extern std::atomic<int> TrackRequestCountdown;
extern std::atomic<int> HeadingRequestCountdown;
// Runs after the operator's own Heading command; the autopilot's leaving track mode is then no fault.
extern int OperatorHandoverCountdown;
// Set from the autopilot's report of leaving track mode (IEC 62065 autopilot); at 1 -> 0 the stop is
// reported unless the operator handed over.
extern int TrackStopReportCountdown;
// Why track control stopped: 0 none, 1 the autopilot left track mode, 3 dead reckoning without position 1.
extern int TrackControlStopReason;
// The waypoint after the next is still to be sent to the IEC 62065 autopilot.
extern bool PendingFourthWaypoint;
// The mode the ESS autopilot was asked for, and the mode letter it reports ('R' track).
extern char EssRequestedMode;
extern char EssReportedMode;
// The autopilot panel's colours: 0 normal, 1 track mode, 2 warning.
extern int AutopilotPanelHighlight;
// Whether the autopilot window is shown; the route output then gives its course as the bearing.
extern std::atomic<bool> AutopilotWindowShown;
// Seconds during which heading 1 or 2, the speed log or the heartbeat watchdog has had no data.
extern std::atomic<int> TrackSensorLossSeconds;
// What the route output asks of the Track button (the window applies it): -1 nothing, 0 disable, 1 enable.
extern std::atomic<int> TrackButtonRequest;
// Shows a warning box captioned "Track Control" with the text, the pointer near the window's middle; set by
// the main window.
extern std::function<void(const char* text)> TrackControlWarningBox;

// Everything above back to its value at program start (the warning box hook stays).
void ResetTrackControlState();
