// Texts of the cursor, bearing-tool and route read-outs.
#include "overlays/CursorReadouts.h"

#include "common/DayCountDate.h"
#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "common/PrintfText.h"
#include "platform/geodesy/cmgbase.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

CursorPositionTexts MakeCursorPositionTexts(std::int32_t lon, std::int32_t lat)
{
    char text[kGeoTextSize];
    CursorPositionTexts t;
    // Both calls write into the same buffer, so each result is stored as a string before the next
    // call.
    t.longitude = FormatLatLon(TenThousandthMinutes(lon), text, true);
    t.latitude = FormatLatLon(TenThousandthMinutes(lat), text, false);
    return t;
}

int LongitudeLabelShift(std::int32_t tenThousandthMinutes, bool& shifted)
{
    // Zero moves nothing and keeps the side: -5, 0, 3 give 7, 0 and -7, so the shifts cancel out.
    if (tenThousandthMinutes < 0 && !shifted) {
        shifted = true;
        return 7;
    }
    if (tenThousandthMinutes > 0 && shifted) {
        shifted = false;
        return -7;
    }
    return 0;
}

std::string BearingText(double bearing)
{
    char text[32];
    // The width of five pads with zeros: 7.3 gives 007.3, while 359.96 rounds up to 360.0.
    std::snprintf(text, sizeof text, "%05.1f%c", bearing, kDegreeSign);
    return text;
}

double RelativeBearing(double bearing, double heading)
{
    // One turn at most is added, so both angles must already lie within 0..360: 10 less 350 is
    // -340, which becomes 20.
    bearing -= heading;
    if (bearing < 0.0)
        bearing += 360.0;
    return bearing;
}

DistanceTexts MakeDistanceTexts(double distance, bool metric)
{
    bool kilometres = false;
    char text[kDistanceTextSize];
    // The unit depends on the kilometres flag, which has its final value only after this call.
    const bool isMetric = FormatDistance(metric, kilometres, distance, text);
    return {text, !isMetric ? "NM" : kilometres ? "km" : "m"};
}

RangeBearingTexts MakeRangeBearingTexts(const GeoPoint& from, const GeoPoint& to, bool metric, bool relative,
                                        double heading)
{
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, from, to);
    RangeBearingTexts t;
    // The plain distance and true bearing are kept beside the texts, whatever units the texts use.
    t.distanceNm = distance;
    t.bearingTrue = bearing;
    t.bearing = BearingText(relative ? RelativeBearing(bearing, heading) : bearing);
    DistanceTexts d = MakeDistanceTexts(distance, metric);
    t.distance = std::move(d.distance);
    t.unit = std::move(d.unit);
    return t;
}

std::string EtaText(double distance, double speed, bool fromFixedOrigin, double shipTime)
{
    const double hours = distance / speed;
    if (fromFixedOrigin) {
        if (hours >= 1.0)
            return PrintfText("%.1f  h.", hours);
        char text[32];
        // Part minutes are cut off: 0.33 h is 19.8 minutes and reads 19 min.
        std::snprintf(text, sizeof text, "%d min.", static_cast<int>(std::trunc(hours * 60.0)));
        return text;
    }
    DateTimeParts at;
    const double seconds = std::trunc(hours * 3600.0);
    // A speed of 0 makes the quotient infinite or not a number, which is caught before the date is
    // decoded. Otherwise the seconds become a fraction of a day: 2.5 h is 9000 s, about 0.104 day.
    if (!std::isfinite(seconds) || !DecodeDayCountDate(shipTime + seconds / 86400.0, at))
        return "---";
    char text[32];
    std::snprintf(text, sizeof text, "ETA: %02d:%02d", at.hour, at.minute);
    return text;
}

std::string CpaText(double cpa)
{
    if (cpa == 0.0)
        return "-.-- NM";
    if (cpa >= 1000.0)
        return ">1000 NM";
    return PrintfText("%.2f NM", cpa);
}

std::string TcpaText(double tcpa)
{
    if (tcpa == 0.0)
        return "-.- min";
    // The whole minutes without their sign choose the form, while the printed value keeps its
    // sign: 119.9 stays in minutes, and -150 reads -2.5 h.
    const double n = std::fabs(std::trunc(tcpa));
    if (n < 120.0)
        return PrintfText("%.1f min", tcpa);
    // 30000 minutes are the 500 hours named in the text.
    if (n >= 30000.0)
        return tcpa > 0.0 ? ">500 h." : "<-500 h.";
    return PrintfText("%.1f h.", tcpa / 60.0);
}
