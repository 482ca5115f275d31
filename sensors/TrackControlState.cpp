// The autopilot's state as the sentence input keeps it.
#include "sensors/TrackControlState.h"

char AutopilotSteeringMode = 0;
char TrackControlMode = '-';
int WolDistanceMetres = 0;
std::atomic<int> RouteOutputCountdown = 0;
int TrackButtonHoldOff = 0;
int TcTurnDoneCount = 0;
float AutopilotSetCourse = -1.0f;
float AutopilotReportedCourse = 0.0f;
float AutopilotSetRot = -1.0f;
float AutopilotReportedRot = 0.0f;
std::atomic<int> TrackRequestCountdown = 0;
std::atomic<int> HeadingRequestCountdown = 0;
int OperatorHandoverCountdown = -1;
int TrackStopReportCountdown = -1;
int TrackControlStopReason = 0;
bool PendingFourthWaypoint = false;
char EssRequestedMode = 0;
char EssReportedMode = 0;
int AutopilotPanelHighlight = 0;
std::atomic<bool> AutopilotWindowShown = false;
std::atomic<int> TrackSensorLossSeconds = 0;
std::atomic<int> TrackButtonRequest = -1;
std::function<void(const char* text)> TrackControlWarningBox;

void ResetTrackControlState()
{
    AutopilotSteeringMode = 0;
    TrackControlMode = '-';
    WolDistanceMetres = 0;
    RouteOutputCountdown = 0;
    TrackButtonHoldOff = 0;
    TcTurnDoneCount = 0;
    AutopilotSetCourse = -1.0f;
    AutopilotReportedCourse = 0.0f;
    AutopilotSetRot = -1.0f;
    AutopilotReportedRot = 0.0f;
    TrackRequestCountdown = 0;
    HeadingRequestCountdown = 0;
    OperatorHandoverCountdown = -1;
    TrackStopReportCountdown = -1;
    TrackControlStopReason = 0;
    PendingFourthWaypoint = false;
    EssRequestedMode = 0;
    EssReportedMode = 0;
    AutopilotPanelHighlight = 0;
    AutopilotWindowShown = false;
    TrackSensorLossSeconds = 0;
    TrackButtonRequest = -1;
}
