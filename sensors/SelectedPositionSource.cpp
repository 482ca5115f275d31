// The position records the own-ship update chose last.
#include "sensors/SelectedPositionSource.h"

#include "sensors/OwnShipSensorState.h"

int SelectedPositionSensor = 2;
int SecondaryPositionSensor = -1;

bool OwnShipSourceKnown()
{
    return OwnShipState.talkerIndex != 0;
}

void ResetSelectedPositionSource()
{
    SelectedPositionSensor = 2;
    SecondaryPositionSensor = -1;
}
