// Position conversions of the user-object files.
#include "userdb/UserObjectRecords.h"

#include "platform/geodesy/cmgbase.h"

std::int32_t DegreesToFileUnits(double degrees)
{
    return static_cast<std::int32_t>(degrees * 600000.0);
}

std::int32_t EngineToFileUnits(std::int32_t engineUnits)
{
    return DegreesToFileUnits(nrm2deg(engineUnits));
}

std::int32_t FileUnitsToEngine(std::int32_t fileUnits)
{
    return deg2nrm(fileUnits / 600000.0);
}
