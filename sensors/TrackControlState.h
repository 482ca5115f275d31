// The autopilot's state as the sentence input keeps it for the alert manager.
#pragma once

// The letter of the steering mode the autopilot last reported ('T' while under track control); 0 before.
extern char AutopilotSteeringMode;
// 'T' while the autopilot steers along the route, '-' when its data is lost.
extern char TrackControlMode;

// Wheel-over distance of the to-waypoint in whole metres (set by the turn geometry under track control);
// the autopilot status input compares the autopilot's reported distance with it.
extern int WolDistanceMetres;
// Countdown of the waypoint and route sentences: at 0 and not in a turn they are sent (and it reloads).
extern int RouteOutputCountdown;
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
