// The position records the own-ship update chose last.
#include "sensors/SelectedPositionSource.h"

#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"

bool OwnShipSourceKnown()
{
    return OwnShipState.talkerIndex != 0;
}

void ResetSelectedPositionSource()
{
    PositionSensors.SelectedPositionSource = {};
}
