// Texts of the cursor read-outs.
#include "overlays/CursorReadouts.h"

#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"

#include <cmath>
#include <cstdio>

bool CursorDistanceMetric = false;
bool CursorBearingRelative = false;

namespace {

// Engine units to 1/10000 minute, truncated as the read-out has always shown them.
std::int32_t TenThousandthMinutes(std::int32_t units)
{
    return static_cast<std::int32_t>(std::trunc(nrm2deg(units) * 600000.0));
}

} // namespace

CursorPositionTexts MakeCursorPositionTexts(std::int32_t lon, std::int32_t lat)
{
    char text[kGeoTextSize];
    CursorPositionTexts t;
    t.longitude = FormatLatLon(TenThousandthMinutes(lon), text, true);
    t.latitude = FormatLatLon(TenThousandthMinutes(lat), text, false);
    return t;
}

RangeBearingTexts MakeRangeBearingTexts(const GeoPoint& from, const GeoPoint& to, bool metric, bool relative,
                                        double heading)
{
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, from, to);
    if (relative) {
        bearing -= heading;
        if (bearing < 0.0)
            bearing += 360.0;
    }
    RangeBearingTexts t;
    char text[32];
    std::snprintf(text, sizeof text, "%05.1f%c", bearing, kDegreeSign);
    t.bearing = text;
    bool kilometres = false;
    const bool isMetric = FormatDistance(metric, kilometres, distance);
    t.distance = DistanceText;
    t.unit = !isMetric ? "NM" : kilometres ? "km" : "m";
    return t;
}
