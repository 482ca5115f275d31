// Fuzz target: the report generators' input readers. Arbitrary bytes are read as route.rpd, config.chd and
// route.chd; every reader must stay inside its input and yield bounded values.
#include "voyage/ReportInputFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TReportRouteData route = ParseRouteReportFile(bytes);
    for (const TReportRouteWP& w : route.Waypoints)
        if (w.Notes.size() > size)
            std::abort();
    ParseChartsConfigFile(bytes);
    const ChartsReportRoute chd = ParseChartsRouteFile(bytes);
    if (!(chd.maxLane >= 0.0 && chd.maxLane <= 100.0))
        std::abort();
    return 0;
}
