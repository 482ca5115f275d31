// Fuzz target: the cyclone file reader on arbitrary bytes, then the position of each cyclone along its
// track at a few moments.
#include "weather/CycloneFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<Cyclone> cyclones;
    if (ParseCyclones(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), cyclones) !=
        S_OK)
        return 0;
    for (const Cyclone& c : cyclones) {
        CyclonePoint at;
        const double first = c.track.front().time, last = c.track.back().time;
        for (double t : {first, (first + last) / 2, last, last + 1})
            CycloneAt(c, t, at);
        CycloneCategoryName(at.category);
    }
    return 0;
}
