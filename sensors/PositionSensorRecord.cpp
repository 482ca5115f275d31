// The own-ship position records (zero at load) and the choice of the sensor in use.
#include "sensors/PositionSensorRecord.h"

PositionSensorRecord PositionSensorRecords[3] = {};
std::int32_t ActivePositionSensor = 0;
std::int32_t PositionSourceSelectors[2] = {0, 0};
std::int32_t PrimaryPositionRecord = 0;
std::int32_t SecondaryPositionRecord = -1;
std::int32_t PositionSourceChoice = kChoicePosition1;
