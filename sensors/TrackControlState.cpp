// The autopilot's state as the sentence input keeps it.
#include "sensors/TrackControlState.h"

char AutopilotSteeringMode = 0;
char TrackControlMode = '-';
