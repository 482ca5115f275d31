// The important line's position list.
#include "userdb/LineListing.h"

#include "userdb/RouteListPosition.h"
#include "userdb/UserObjectRecords.h"
#include "userdb/UserPointStore.h"

#include <cstdio>
#include <ctime>

bool WriteLineListing(std::int32_t id, const std::string& path)
{
    if (id == 0)
        return false;
    // Append mode keeps earlier listings in the file, and binary mode leaves the written CR LF
    // pairs as they are on any platform.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f)
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%A, %d %B %Y  %H:%M", &local);
    std::fprintf(f, "%s\r\n\r\nWP    Lat.          Lon.\r\n", stamp);
    for (const ObjectPointRecord& p : ReadUserPoints(id))
        std::fprintf(f, "%03d: %s  %s\r\n", p.number, RouteListPosition(FileUnitsToEngine(p.lat), false).c_str(),
                     RouteListPosition(FileUnitsToEngine(p.lon), true).c_str());
    // fclose writes out what is still buffered, so a full disk may show only here and then gives
    // false.
    return std::fclose(f) == 0;
}
