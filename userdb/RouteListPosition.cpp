// A position as the route and line listings print it.
#include "userdb/RouteListPosition.h"

#include "common/GeoTexts.h"
#include "userdb/UserObjectRecords.h"

std::string RouteListPosition(std::int32_t engineUnits, bool longitude)
{
    char text[kGeoTextSize];
    std::string s = FormatLatLon(EngineToFileUnits(engineUnits), text, longitude);
    if (s.size() > 4)
        s.erase(4, 1);
    if (s.size() > 11)
        s.erase(11, 1);
    return s;
}
