// The own ship's current values and the received date and time.
#include "sensors/OwnShipSensorState.h"

OwnShipSensorState OwnShipState;
SensorDateTimeRecord SensorDateTime;
