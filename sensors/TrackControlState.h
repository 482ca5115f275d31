// The autopilot's state as the sentence input keeps it for the alert manager.
#pragma once

// The letter of the steering mode the autopilot last reported ('T' while under track control); 0 before.
extern char AutopilotSteeringMode;
// 'T' while the autopilot steers along the route, '-' when its data is lost.
extern char TrackControlMode;
