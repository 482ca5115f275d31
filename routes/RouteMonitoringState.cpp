// Route monitoring state.
#include "routes/RouteMonitoringState.h"

bool RouteMonitoringOn = false;
int ToWaypoint = 0;
int EtaWaypoint = -1;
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
int EarlyWarningSeconds = 60;
int LastWarningSeconds = 30;
bool CrossLineFlag = false;
GeoPoint CrossLinePoint;
int LastCriticalPoint = 0;

float DistToWol = 0.0f;
float BearingToWop = 0.0f;
float CourseToSteer = 0.0f;
float TurnRemaining = 0.0f;
float DistToEtaWp = 0.0f;
float ArcCourse = 0.0f;
double Xte = 0.0;
int EtaClock = -1;
MonitorOutputRecord MonitorOutput;

void ResetRouteMonitoringState()
{
    RouteMonitoringOn = false;
    ToWaypoint = 0;
    EtaWaypoint = -1;
    NextWaypointShown = -1;
    InTurn = OnTurnArc = FinalWpPassed = PerpendicularPassed = false;
    WolReached = WolCrossed = OffTrackRaised = false;
    EarlyWarningSent = LastWarningSent = FinalWarningSent = false;
    CourseDiffRaised = RejoinRequested = false;
    LastNoteWaypoint = -1;
    MonitorSettleCount = 0;
    TcStartCheck = 0;
    EarlyWarningSeconds = 60;
    LastWarningSeconds = 30;
    CrossLineFlag = false;
    CrossLinePoint = GeoPoint();
    LastCriticalPoint = 0;
    DistToWol = BearingToWop = CourseToSteer = TurnRemaining = DistToEtaWp = ArcCourse = 0.0f;
    Xte = 0.0;
    EtaClock = -1;
    MonitorOutput = MonitorOutputRecord();
}
