// The autopilot's state as the sentence input keeps it.
#include "sensors/TrackControlState.h"

char AutopilotSteeringMode = 0;
char TrackControlMode = '-';
int WolDistanceMetres = 0;
int RouteOutputCountdown = 0;
int TrackButtonHoldOff = 0;
int TcTurnDoneCount = 0;
float AutopilotSetCourse = -1.0f;
float AutopilotReportedCourse = 0.0f;
float AutopilotSetRot = -1.0f;
float AutopilotReportedRot = 0.0f;
