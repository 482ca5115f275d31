// The position records of the own ship's position sensors (zero at load).
#include "sensors/PositionSensorRecord.h"

PositionSensorRecord PositionSensorRecords[3] = {};
std::int32_t ActivePositionSensor = 0;
std::int32_t PositionSourceSelectors[2] = {0, 0};
