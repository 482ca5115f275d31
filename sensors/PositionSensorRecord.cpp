// The own-ship position records (zero at load) and the choice of the sensor in use.
#include "sensors/PositionSensorRecord.h"

PositionSensorState PositionSensors;
