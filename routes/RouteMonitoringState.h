// Route monitoring state kept between main cycles, and the values it publishes each step for the sentence
// outputs, the route drawing and the ETA list. Main (GUI) thread only.
#pragma once

#include "platform/geodesy/GeoTypes.h"

struct MonitorOutputRecord {
    float shownCourse = 0.0f;
    float nextLegCourse = -1.0f; // -1 when the to-waypoint is the last
    float distToWol = 0.0f;
    double timeToGo = -1.0; // hours; -1 without SOG
    double xte = 0.0;
    float lane = 0.0f; // NM
    float deviation = 0.0f;
};

extern bool RouteMonitoringOn;
extern int ToWaypoint;  // to-waypoint index in PrimaryRoute
extern int EtaWaypoint; // -1 none
// The route window's shown copy of the next waypoint a click on the chart chose; -1 none.
extern int NextWaypointShown;
extern bool InTurn;
extern bool OnTurnArc;
extern bool FinalWpPassed;
extern bool PerpendicularPassed;
extern bool WolReached;
extern bool WolCrossed;
extern bool OffTrackRaised;
extern bool EarlyWarningSent;
extern bool LastWarningSent;
extern bool FinalWarningSent;
extern bool CourseDiffRaised;
extern bool RejoinRequested;
extern int LastNoteWaypoint;
extern int MonitorSettleCount;
extern int TcStartCheck;
extern int EarlyWarningSeconds;
extern int LastWarningSeconds;
// Set by the route drawing when the wheel-over line of the to-waypoint is drawn across the inbound leg.
extern bool CrossLineFlag;
extern GeoPoint CrossLinePoint;
// Slot of the critical point whose alert is shown (0 none).
extern int LastCriticalPoint;

// Published every step.
extern float DistToWol;
extern float BearingToWop;
extern float CourseToSteer;
extern float TurnRemaining;
extern float DistToEtaWp;
extern float ArcCourse;
extern double Xte;
extern int EtaClock;
extern MonitorOutputRecord MonitorOutput;

// Back to the state of program start (the values above).
void ResetRouteMonitoringState();
