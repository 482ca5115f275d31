// Fuzz target: blocks received on the station link. Whatever comes in, a request carries only values inside
// the ranges the server view accepts, and a block that is no "$PVRK" block asks for nothing.
#include "mainwindow/StationRequest.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    const StationRequest r = ParseStationBlock(block);
    const bool pvrk = block.substr(0, 5) == "$PVRK";
    if (!pvrk && (r.kind != StationRequestKind::None || !r.acknowledgedRoutes.empty()))
        std::abort();
    switch (r.kind) {
    case StationRequestKind::Centre:
        if (!(std::fabs(r.latitude) <= 90.0) || !(std::fabs(r.longitude) <= 180.0))
            std::abort();
        break;
    case StationRequestKind::ViewSetup:
        if (r.width < 1 || r.width > kMaxServerPictureSide || r.height < 1 || r.height > kMaxServerPictureSide ||
            r.scale < 1 || r.scheme < 0 || r.scheme > 2)
            std::abort();
        break;
    case StationRequestKind::DisplaySettings:
        for (double v : r.reals)
            if (!std::isfinite(v))
                std::abort();
        break;
    case StationRequestKind::CentreOnPoint:
        if (r.scaleFlag > 0 && r.scale < 1)
            std::abort();
        break;
    default:
        break;
    }
    return 0;
}
