// The autopilot's state as the sentence input keeps it.
#include "sensors/TrackControlState.h"

char AutopilotSteeringMode = 0;
char TrackControlMode = '-';
int WolDistanceMetres = 0;
int RouteOutputCountdown = 0;
int TrackButtonHoldOff = 0;
int TcTurnDoneCount = 0;
