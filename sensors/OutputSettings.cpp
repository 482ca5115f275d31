// Start-up values of the serial output side, with the defaults of the main ini file.
#include "sensors/OutputSettings.h"

std::int32_t FitnessAlarmMode = 0;
std::int32_t MonitorForwardPort = 0;
std::int32_t VdrPort = 0;
std::int32_t InsPort = 0;
std::int32_t SerialPvrkPort = -1;
bool BnwasTagInEve = false;
bool NavtexSendZdaRmc = false;
bool WarningRepeat60s = true;
bool TrackControlAvailable = true;
