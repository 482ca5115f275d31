// The own AIS transponder's position reports (VDO) as a source of the own ship's position, course,
// speed and heading.
#include "targets/OwnVesselAis.h"

#include "common/GeoTexts.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "state/SetupParameters.h"
#include "targets/TargetTable.h"

#include <cmath>
#include <cstdio>

namespace {

// Fix quality of a position taken from the own AIS transponder.
constexpr std::uint8_t kQualityOwnAis = 9;

void StorePositionText(const GeoPoint& p)
{
    char text[kGeoTextSize];
    FormatNmeaPosition(p.lon, p.lat, text);
    // The text is cut to 24 characters, and snprintf ends it with a null within the size of the
    // field.
    std::snprintf(OwnShipState.positionText, sizeof OwnShipState.positionText, "%.24s", text);
}

void TakePosition(const Arpa_typ& own)
{
    // When both position slots are set to VDO, the first takes the report and the second record
    // stays as it is.
    int record = -1;
    if (SlotSentenceId(kSlotPosition1) == kIdPositionVdo)
        record = 0;
    else if (SlotSentenceId(kSlotPosition2) == kIdPositionVdo)
        record = 1;
    // A negative age leaves the record untouched. The index relies on the ages of the two position
    // sensors being adjacent.
    if (record < 0 || SensorData.SensorDataAge[kAgePosition1 + record] < 0)
        return;
    PositionSensorRecord& r = PositionSensors.PositionSensorRecords[record];
    const GeoPoint& p = own.aisPos;
    // The comparison has to come before the previous position is overwritten, or each report would
    // count as unchanged.
    r.unchanged = (r.previousLongitude == p.lon && r.previousLatitude == p.lat) ? 1 : 0;
    r.previousLongitude = p.lon;
    r.previousLatitude = p.lat;
    r.longitude = p.lon;
    r.latitude = p.lat;
    r.fixQuality = kQualityOwnAis;
    r.status = ' ';
    if (PositionSensors.PrimaryPositionRecord == record)
        StorePositionText(p);
}

void TakeCourseSpeed(const Arpa_typ& own)
{
    for (int k = 0; k < 2; ++k) {
        if (SlotSentenceId(kSlotCogSog1 + k) != kIdCogVdo || PositionSensors.ActivePositionSensor != k)
            continue;
        PositionSensorRecord& r = PositionSensors.PositionSensorRecords[k];
        // Course and speed arrive in tenths: a cog of 1234 becomes 123.4.
        r.cog = own.cog * 0.1f;
        r.sog = own.sog * 0.1f;
        r.cogSource = 'P';
        r.sogSource = 'P';
    }
}

void TakeHeading(const Arpa_typ& own)
{
    const bool heading1 = SlotSentenceId(kSlotHeading1) == kIdHeadingVdo;
    const bool heading2 = SlotSentenceId(kSlotHeading2) == kIdHeadingVdo;
    // Tenths of a degree, so 3599 (359.9) is the last value taken; from 3600 on, the stored
    // heading stays as it was.
    if (own.heading >= 3600)
        return;
    const float value = own.heading * 0.1f;
    // Heading 2 stands in for the own ship's heading only while the age of heading 1 is negative.
    if (heading1 || (heading2 && SensorData.SensorDataAge[kAgeHeading1] < 0)) {
        float h = value;
        // Turns the heading round and keeps it below 360: 350.0 becomes 530.0 and then 170.0.
        if (SetupParameters.backward)
            h = std::fmod(h + 180.0f, 360.0f);
        OwnShipState.heading = h;
        OwnShipState.headingCopy = h;
        OwnShipState.headingAge = 10;
        MarkSensorData(heading1 ? kAgeHeading1 : kAgeHeading2, 10);
    }
    if (heading2 && SensorData.SensorDataAge[kAgeHeading1] > 0)
        OwnShipState.heading2 = value;
    // Heading 2 is fresh only where it takes its data from the transponder.
    if (heading2)
        MarkSensorData(kAgeHeading2, 10);
}

} // namespace

void ApplyOwnVesselAisReport(bool valid)
{
    const Arpa_typ& own = TargetTable[kOwnAisSlot];
    if (valid)
        TakePosition(own);
    // Course, speed and heading are taken even when the report has no valid position.
    TakeCourseSpeed(own);
    TakeHeading(own);
}
