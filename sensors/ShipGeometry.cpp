// Own-ship geometry: antenna, anchor, sounder and hull offsets from the ship data settings.
#include "sensors/ShipGeometry.h"

#include "sensors/OwnShipGeometry.h"
#include "sensors/PositionSensorRecord.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"

#include <cmath>

namespace {

// Turns hull positions in metres into distances in nautical miles and angles in radians. The two
// antenna offsets are stored first, then the third record copies the active sensor's, and the
// position sources read those records, so this order matters. Anchor, sounder, radars, ship centre
// and outline are then taken from one reference point. The active sensor, the source selectors and
// the radar choice are read only during the call, so a change to them shows after the next one.
constexpr double kPerMetreNm = 1.0 / 1852.0;

// A hull position: metres aft of the bow and to starboard of the centre line.
struct HullPoint {
    int bow = 0;
    int stbd = 0;
};

ShipOffset PolarOffset(int x, int y)
{
    ShipOffset o;
    // For x = 3 and y = 4 the distance is 5 m, about 0.0027 nm, and the direction atan2(4, 3),
    // about 0.93 rad. Angle 0 lies along positive x and grows towards positive y.
    o.distance = static_cast<float>(std::hypot(double(x), double(y)) * kPerMetreNm);
    o.direction = (x == 0 && y == 0) ? 0.0f : static_cast<float>(std::atan2(double(y), double(x)));
    return o;
}

ShipOffset SensorAntennaOffset(const PositionSensorRecord& r)
{
    return {r.antennaDistance, r.antennaBearing};
}

} // namespace

void ComputeShipGeometryOffsets()
{
    const TSetupParameters& sp = SetupParameters;
    const HullPoint conn{sp.conn_bow, sp.conn_stbd};
    const HullPoint gps1{sp.gps_bow1, sp.gps_stbd1};
    const HullPoint gps2{sp.gps_bow2, sp.gps_stbd2};
    const HullPoint radar1{sp.radar_bow1, sp.radar_stbd1};
    const HullPoint radar2{sp.radar_bow2, sp.radar_stbd2};

    // Antennas of the two position sensors relative to the conning position.
    const ShipOffset sensor1 = PolarOffset(gps1.bow - conn.bow, gps1.stbd - conn.stbd);
    const ShipOffset sensor2 = PolarOffset(gps2.bow - conn.bow, gps2.stbd - conn.stbd);
    PositionSensors.PositionSensorRecords[0].antennaDistance = sensor1.distance;
    PositionSensors.PositionSensorRecords[0].antennaBearing = sensor1.direction;
    PositionSensors.PositionSensorRecords[1].antennaDistance = sensor2.distance;
    PositionSensors.PositionSensorRecords[1].antennaBearing = sensor2.direction;
    // Keeps its default value when neither sensor 0 nor sensor 1 is active, and record 2 then gets
    // that.
    ShipOffset selected;
    if (PositionSensors.ActivePositionSensor == 0)
        selected = sensor1;
    else if (PositionSensors.ActivePositionSensor == 1)
        selected = sensor2;
    PositionSensors.PositionSensorRecords[2].antennaDistance = selected.distance;
    PositionSensors.PositionSensorRecords[2].antennaBearing = selected.direction;

    for (int i = 0; i < 2; ++i) {
        const std::int32_t sel = PositionSensors.PositionSourceSelectors[i];
        // Selector 2 means the active sensor, through the record filled just above; a selector
        // outside 0 to 2 gets the default offset.
        OwnShipGeometry.positionSource[i] =
            (sel >= 0 && sel <= 2) ? SensorAntennaOffset(PositionSensors.PositionSensorRecords[sel])
                                   : ShipOffset{};
    }

    // Reference point: the antenna of the first position source, else the conning position.
    const std::int32_t first = PositionSensors.PositionSourceSelectors[0];
    // Stays the conning position for any other selector, and for selector 2 while neither sensor
    // is active. With selector 2 and sensor 1 active it becomes gps2.
    HullPoint ref = conn;
    if (first == 0 || (first == 2 && PositionSensors.ActivePositionSensor == 0))
        ref = gps1;
    else if (first == 1 || (first == 2 && PositionSensors.ActivePositionSensor == 1))
        ref = gps2;

    // Hull positions count aft from the bow, so subtracting from ref.bow makes forward positive: a
    // reference at 30 m and an anchor at 5 m give 25 m ahead.
    OwnShipGeometry.anchor =
        PolarOffset(ref.bow - MainIniValues.AnchorBowOffset, MainIniValues.AnchorStbdOffset - ref.stbd);
    // The sounder has no sideways setting and is taken to lie on the centre line, hence 0 -
    // ref.stbd.
    OwnShipGeometry.echoSounder = PolarOffset(ref.bow - sp.dpt_bow, -ref.stbd);
    const HullPoint& firstRadar = OwnShipGeometry.SelectedArpaRadar ? radar1 : radar2;
    const HullPoint& secondRadar = OwnShipGeometry.SelectedArpaRadar ? radar2 : radar1;
    OwnShipGeometry.radar[0] = PolarOffset(ref.bow - firstRadar.bow, firstRadar.stbd - ref.stbd);
    OwnShipGeometry.radar[1] = PolarOffset(ref.bow - secondRadar.bow, secondRadar.stbd - ref.stbd);
    OwnShipGeometry.shipCentre = PolarOffset(ref.bow - sp.boat_length / 2, ref.stbd);

    // Outline: bow, starboard shoulder, starboard stern, port stern, port shoulder.
    const double w = sp.boat_width;
    const double len = sp.boat_length;
    const double bow = ref.bow;
    const double stbd = ref.stbd;
    // The shoulders lie one ship's width aft of the bow. With length 100, width 20 and the
    // reference at 30 m aft and 2 m to starboard, shoulderX is 10, sternX -70, stbdY 8 and portY
    // 12.
    const double shoulderX = bow - w;
    const double sternX = -(len - bow);
    const double stbdY = w / 2.0 - stbd;
    const double portY = stbd + w / 2.0;
    ShipOutlinePoint* out = OwnShipGeometry.outline;

    const double bowY = -stbd;
    // With the reference on the centre line, bowY may be negative zero, which also compares equal;
    // the fixed angle 0.0 keeps that sign out of the result.
    if (bowY == 0.0)
        out[kOutlineBow] = {bow, 0.0};
    else
        out[kOutlineBow] = {std::hypot(bow, bowY), std::atan2(bowY, bow)};
    out[kOutlineStbdShoulder] = {std::hypot(shoulderX, stbdY), std::atan2(stbdY, shoulderX)};
    out[kOutlineStbdStern] = {std::hypot(sternX, stbdY), std::atan2(stbdY, sternX)};
    // portY is measured positive towards port, so the angle is negated to put port on the negative
    // side: -atan2(12, -70) is about -2.97 rad.
    out[kOutlinePortStern] = {std::hypot(sternX, portY), -std::atan2(portY, sternX)};
    out[kOutlinePortShoulder] = {std::hypot(shoulderX, portY), -std::atan2(portY, shoulderX)};
    // The outline was built in metres; only the distances need converting, the angles do not
    // depend on the unit.
    for (int i = 0; i < 5; ++i)
        out[i].distance *= kPerMetreNm;
}
