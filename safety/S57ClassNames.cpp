// English names of the S-57 object classes that danger alerts and lists show.
#include "safety/S57ClassNames.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace {

// Rows must stay in ascending code order, because the lookup is a binary search. A row added out
// of place could hide itself or its neighbours. The two pseudo classes, 27270 and 27274, therefore
// stand at the end, after 163.
constexpr std::pair<std::int32_t, const char*> kNames[] = {
    {4, "Anchorage area"},
    {5, "Beacon, cardinal"},
    {6, "Beacon, isolated danger"},
    {7, "Beacon, lateral"},
    {8, "Beacon, safe water"},
    {9, "Beacon, special purpose/general"},
    {11, "Bridge"},
    {14, "Buoy, cardinal"},
    {15, "Buoy, installation"},
    {16, "Buoy, isolated danger"},
    {17, "Buoy, lateral"},
    {18, "Buoy, safe water"},
    {19, "Buoy, special purpose"},
    {20, "Cable area"},
    {21, "Cable, overhead"},
    {27, "Caution area"},
    {34, "Conveyor"},
    {39, "Daymark"},
    {42, "Depth area"},
    {51, "Dumping ground"},
    {55, "Fishing facility"},
    {66, "Ice area"},
    {76, "Light float"},
    {77, "Light vessel"},
    {80, "Log pond"},
    {83, "Military practice area"},
    {84, "Mooring/Warping facility"},
    {86, "Obstruction"},
    {87, "Offshore platform"},
    {89, "Oil barrier"},
    {90, "Pile"},
    {92, "Pipeline area"},
    {93, "Pipeline, overhead"},
    {98, "Pylon/bridge support"},
    {112, "Restricted area"},
    {129, "Sounding"},
    {153, "Underwater/awash rock"},
    {159, "Wreck"},
    {163, "New Object"},
    {kCheckFailureClass, "Check failure"},
    {kCheckTooManyObjectsClass, "Check failure (too many objects)"},
};

} // namespace

// Finds the first row whose code is not below the one asked for, then checks that it is an exact
// match.
std::string GetS57ClassName(std::int32_t classCode)
{
    const auto it = std::lower_bound(std::begin(kNames), std::end(kNames), classCode,
                                     [](const auto& row, std::int32_t code) { return row.first < code; });
    // For code 10 the search stops at the row for 11, so the result is "Object class 10". A code
    // above 27274 reaches the end, which must be tested before the row is read.
    if (it != std::end(kNames) && it->first == classCode)
        return it->second;
    return "Object class " + std::to_string(classCode);
}
