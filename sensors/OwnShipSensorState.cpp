// The own ship's current values and the received date and time.
#include "sensors/OwnShipSensorState.h"

OwnShipSensorState OwnShipState;
ReceivedDateTimeRecord ReceivedDateTime;

bool OwnShipSourceKnown()
{
    return OwnShipState.talkerIndex != 0;
}
