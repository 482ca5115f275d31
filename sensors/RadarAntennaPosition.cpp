/*
 * Moves the ship's reference position to a radar's antenna, using the heading plus the hull
 * offset's direction.
 */
#include "sensors/RadarAntennaPosition.h"

#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipGeometry.h"

#include <cmath>

GeoPoint RadarAntennaPosition(const GeoPoint& reference, int radar, double headingDeg)
{
    GeoPoint antenna = reference;
    if (radar < 0 || radar > 1)
        return antenna;
    const ShipOffset& offset = OwnShipGeometry.radar[radar];
    // Only the heading needs converting, as the offset's direction is added in radians.
    if (offset.distance > 0.0f && std::isfinite(headingDeg))
        DirPosComputation(&reference, &antenna, deg2rad(headingDeg) + offset.direction, offset.distance, 0);
    return antenna;
}
