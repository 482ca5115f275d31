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

// Ends of the ETA tool (waypoint indices, -1 none); both set: the waypoint check panel is shown.
struct EtaToolMarks {
    int EtaToolStart = -1;
    int EtaToolEnd = -1;
};

struct RouteMonitoringState {
    bool RouteMonitoringOn = false;
    int ToWaypoint = 0;   // to-waypoint index in PrimaryRoute
    int EtaWaypoint = -1; // -1 none
    // The ETA list's two marks on the monitored route; dropped with the route.
    EtaToolMarks EtaTool;
    // The route window's shown copy of the next waypoint a click on the chart chose; -1 none.
    int NextWaypointShown = -1;
    bool InTurn = false;
    bool OnTurnArc = false;
    bool FinalWpPassed = false;
    bool PerpendicularPassed = false;
    bool WolReached = false;
    bool WolCrossed = false;
    bool OffTrackRaised = false;
    bool EarlyWarningSent = false;
    bool LastWarningSent = false;
    bool FinalWarningSent = false;
    bool CourseDiffRaised = false;
    bool RejoinRequested = false;
    int LastNoteWaypoint = -1;
    int MonitorSettleCount = 0;
    int TcStartCheck = 0;
    // Monitoring started before any position fix: the to-waypoint is chosen again at the first one.
    bool ChosenWithoutPosition = false;
    int EarlyWarningSeconds = 60;
    int LastWarningSeconds = 30;
    // Set by the route drawing when the wheel-over line of the to-waypoint is drawn across the inbound leg.
    bool CrossLineFlag = false;
    GeoPoint CrossLinePoint;
    // Slot of the critical point whose alert is shown (0 none).
    int LastCriticalPoint = 0;

    // Published every step.
    float DistToWol = 0.0f;
    float BearingToWop = 0.0f;
    float CourseToSteer = 0.0f;
    float TurnRemaining = 0.0f;
    float DistToEtaWp = 0.0f;
    float ArcCourse = 0.0f;
    double Xte = 0.0;
    int EtaClock = -1;
    MonitorOutputRecord MonitorOutput;
};
extern RouteMonitoringState RouteMonitor;

// Back to the state of program start (the values above).
void ResetRouteMonitoringState();
