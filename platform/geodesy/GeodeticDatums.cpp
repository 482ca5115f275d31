// The datum table and the shifts to WGS 84: geocentric translations on the datum's ellipsoid, and for
// WGS 72 its seven-parameter transformation, both as the EPSG database gives them.
#include "platform/geodesy/cmgbase.h"

#include <GeographicLib/Geocentric.hpp>

#include <cmath>
#include <numbers>

namespace {

struct GeodeticDatum {
    const char* name;
    int epsgTransformation;
    double a, f;
    double dx, dy, dz;
};

const GeodeticDatum kDatums[] = {
#include "platform/geodesy/DatumTable.inc"
};
static_assert(std::size(kDatums) == kGeodeticDatumCount);

constexpr double kArcSecond = std::numbers::pi / (180.0 * 3600.0);

const GeographicLib::Geocentric& Wgs84()
{
    return GeographicLib::Geocentric::WGS84();
}

double ToArcSeconds(double radians)
{
    return radians / kArcSecond;
}

// Latitude and longitude differences of the shifted point, longitude across the antimeridian the short way.
void Corrections(double latitude, double longitude, double x, double y, double z, double* dLat, double* dLon)
{
    double lat = 0.0, lon = 0.0, h = 0.0;
    Wgs84().Reverse(x, y, z, lat, lon, h);
    const double deg = std::numbers::pi / 180.0;
    *dLat = ToArcSeconds(lat * deg - latitude);
    *dLon = ToArcSeconds(std::remainder(lon * deg - longitude, 2.0 * std::numbers::pi));
}

} // namespace

const char* GetGeodeticDatumTypeName(int code)
{
    if (code < 1 || code > kGeodeticDatumCount)
        return "";
    return kDatums[code - 1].name;
}

int CalcCorrections(int code, double latitude, double longitude, double* dLat, double* dLon, int)
{
    if (!dLat || !dLon)
        return 1;
    *dLat = *dLon = 0.0;
    if (code < 1 || code > kGeodeticDatumCount || !std::isfinite(latitude) || !std::isfinite(longitude))
        return 1;
    if (code == 1)
        return CalcCorrections_WGS72_WGS84(latitude, longitude, dLat, dLon, 0);
    const GeodeticDatum& d = kDatums[code - 1];
    if (d.dx == 0.0 && d.dy == 0.0 && d.dz == 0.0 && d.a == Wgs84().EquatorialRadius() &&
        d.f == Wgs84().Flattening())
        return 0; // WGS 84 itself
    const GeographicLib::Geocentric datum(d.a, d.f);
    const double deg = 180.0 / std::numbers::pi;
    double x = 0.0, y = 0.0, z = 0.0;
    datum.Forward(latitude * deg, longitude * deg, 0.0, x, y, z);
    Corrections(latitude, longitude, x + d.dx, y + d.dy, z + d.dz, dLat, dLon);
    return 0;
}

int CalcCorrections_WGS72_WGS84(double latitude, double longitude, double* dLat, double* dLon, int)
{
    if (!dLat || !dLon)
        return 1;
    *dLat = *dLon = 0.0;
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return 1;
    // Position-vector convention: a rotation of 0.554" about the z axis, a scale of 0.2263 ppm and 4.5 m up.
    const GeodeticDatum& d = kDatums[0];
    const GeographicLib::Geocentric wgs72(d.a, d.f);
    const double deg = 180.0 / std::numbers::pi;
    double x = 0.0, y = 0.0, z = 0.0;
    wgs72.Forward(latitude * deg, longitude * deg, 0.0, x, y, z);
    const double rz = 0.554 * kArcSecond;
    const double scale = 1.0 + 0.2263e-6;
    const double x84 = scale * (x - rz * y);
    const double y84 = scale * (rz * x + y);
    const double z84 = scale * z + 4.5;
    Corrections(latitude, longitude, x84, y84, z84, dLat, dLon);
    return 0;
}
