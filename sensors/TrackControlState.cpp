// The autopilot's state as the sentence input keeps it.
#include "sensors/TrackControlState.h"

TrackControlState TrackControl;
// Empty until it is set; calling an empty std::function throws, so test it first.
std::function<void(const char* text)> TrackControlWarningBox;

// Sets field by field, so a new field needs its own line here or it keeps its old value through a
// reset. The warning box stays set.
void ResetTrackControlState()
{
    TrackControl.AutopilotSteeringMode = 0;
    TrackControl.TrackControlMode = '-';
    TrackControl.WolDistanceMetres = 0;
    TrackControl.RouteOutputCountdown = 0;
    TrackControl.TrackButtonHoldOff = 0;
    TrackControl.TcTurnDoneCount = 0;
    // 0 would be a real course, north, so -1 stands for no set course.
    TrackControl.AutopilotSetCourse = -1.0f;
    TrackControl.AutopilotReportedCourse = 0.0f;
    TrackControl.AutopilotSetRot = -1.0f;
    TrackControl.AutopilotReportedRot = 0.0f;
    TrackControl.TrackRequestCountdown = 0;
    TrackControl.HeadingRequestCountdown = 0;
    // This countdown and the next rest at -1, unlike the others, which rest at 0.
    TrackControl.OperatorHandoverCountdown = -1;
    TrackControl.TrackStopReportCountdown = -1;
    TrackControl.TrackControlStopReason = 0;
    TrackControl.PendingFourthWaypoint = false;
    TrackControl.EssRequestedMode = 0;
    TrackControl.EssReportedMode = 0;
    TrackControl.AutopilotPanelHighlight = 0;
    TrackControl.AutopilotWindowShown = false;
    TrackControl.TrackSensorLossSeconds = 0;
    TrackControl.TrackButtonRequest = -1;
}
