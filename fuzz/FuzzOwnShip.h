// The target table the target fuzzers start from: empty, the own ship's position known (5 E 52 N) and the
// table's clock at a fixed time.
#pragma once

#include "platform/geodesy/cmgbase.h"
#include "targets/TargetTable.h"

inline void ResetTargetTableAroundOwnShip()
{
    ResetTargetTable();
    TargetTable.TargetClock.ownPositionValid = true;
    TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.0), deg2nrm(52.0)};
    TargetTable.TargetClock.now = 1600000000;
}
