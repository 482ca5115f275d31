// Replayed records applied to the own ship and the target table.
#include "voyage/ReplayApply.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "state/MainWindowState.h"
#include "targets/AisMessage.h"
#include "targets/TargetReport.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"

namespace {

// Turns a recorded ReplayRecord back into live state. ApplyReplayRecord branches on the kind:
// own-ship records overwrite the position records and OwnShipState, chart and offset records
// change nothing, and other kinds are target identifiers. The two target paths first fill the
// shared TargetReport, and for AIS the shared AisMessage, then hand over to UpdateAisTarget.
constexpr std::uint8_t kReplayFixQuality = 12;
constexpr std::int16_t kDeadReckoningTalker = 11;
constexpr std::int16_t kUnknownTalker = 99;

void PutFix(PositionSensorRecord& p, const ReplayRecord& r, std::int16_t talker)
{
    p.previousLongitude = p.longitude;
    p.previousLatitude = p.latitude;
    p.longitude = r.lon;
    p.latitude = r.lat;
    p.sog = r.a * 0.1f;
    p.cog = r.b * 0.1f;
    p.fixQuality = kReplayFixQuality;
    p.status = ' ';
    // A talker index already present is kept; the fallback fills only a zero one.
    if (p.talkerIndex == 0)
        p.talkerIndex = talker;
}

void ApplyOwnShip(const ReplayRecord& r)
{
    // The record in use, and dead reckoning, which carries on from the replayed fix when the sensor
    // records go stale.
    const int index = PositionSensors.PrimaryPositionRecord >= 0 &&
                              PositionSensors.PrimaryPositionRecord < kRecordDeadReckoning
                          ? PositionSensors.PrimaryPositionRecord
                          : kRecordDeadReckoning;
    // Skipped when dead reckoning is itself the record in use: a second PutFix on it would copy
    // the new position into previousLongitude and previousLatitude and lose the earlier fix.
    if (index != kRecordDeadReckoning)
        PutFix(PositionSensors.PositionSensorRecords[index], r, kUnknownTalker);
    PutFix(PositionSensors.PositionSensorRecords[kRecordDeadReckoning], r, kDeadReckoningTalker);
    const PositionSensorRecord& p = PositionSensors.PositionSensorRecords[index];

    OwnShipSensorState& s = OwnShipState;
    // The state holds degrees, while the sensor records keep engine units.
    s.longitude = nrm2deg(r.lon);
    s.latitude = nrm2deg(r.lat);
    s.sog = p.sog;
    s.cog = p.cog;
    s.heading = r.c * 0.1f;
    s.headingCopy = ReplayedHeading(r.b, r.c);
    s.fixQuality = kReplayFixQuality;
    s.talkerIndex = p.talkerIndex;
    s.status = ' ';
    mainWindowState.NewFixReceived = true;
}

void ApplyAis(const ReplayRecord& r, ReplayApplied& out, std::int64_t& vesselToCentre)
{
    // The sign test comes first because -1 cast to unsigned is 4294967295, which could equal a
    // record's kind.
    if (vesselToCentre >= 0 && static_cast<std::uint32_t>(vesselToCentre) == r.kind) {
        vesselToCentre = -1;
        out.centre = true;
        out.centreLon = r.lon;
        out.centreLat = r.lat;
    }
    AisMessageRecord& m = aisDecoder.AisMessage;
    m = AisMessageRecord{};
    m.type = 1;
    m.mmsi = r.kind;
    m.repeat = 0;
    m.pos = GeoPoint{r.lon, r.lat};
    m.sog = r.a;
    m.cog = r.b;
    // Recorded headings are whole degrees and the message wants tenths, so 45 becomes 450. Values
    // above 359 are the recorder's markers: 510 restores navStatus 'm', 511 is an unknown heading.
    if (r.c <= 359) {
        m.heading = static_cast<std::uint16_t>(r.c * 10);
        m.navStatus = 0;
    } else {
        m.heading = kHeadingNotInReport;
        m.navStatus = r.c == 510 ? 'm' : 0;
    }
    TargetTable.TargetReport = TargetReportRecord{};
    TargetTable.TargetReport.number = r.kind;
    UpdateAisTarget(kKindAisVessel, m);
}

void ApplyRadarTarget(const ReplayRecord& r)
{
    TargetReportRecord& t = TargetTable.TargetReport;
    t = TargetReportRecord{};
    t.number = r.kind;
    t.bearingRef = 'T';
    t.status = 'T';
    t.speed = r.a * 0.1f;
    t.course = r.b * 0.1f;
    // The record holds a position, so distance and bearing are worked out again from the radar
    // antenna's position.
    RhumbBearingDistance(t.distance, t.bearing, TargetTable.RadarOwnShip[0].antenna, GeoPoint{r.lon, r.lat});
    t.referenceTarget = false;
    t.acquisitionType = 'N';
    UpdateAisTarget(kKindRadar, aisDecoder.AisMessage);
}

} // namespace

float ReplayedHeading(std::uint16_t cogTenths, std::uint16_t headingTenths)
{
    // Zero counts as no heading. With none, a COG of 6 tenths gives 0.6, while 5 tenths or less
    // gives 0.
    if (headingTenths != 0)
        return headingTenths * 0.1f;
    return cogTenths > 5 ? cogTenths * 0.1f : 0.0f;
}

ReplayApplied ApplyReplayRecord(const ReplayRecord& record, std::int64_t& vesselToCentre)
{
    const ReplayRecord r = record;
    ReplayApplied out;
    switch (r.kind) {
    case ReplayKindOwnShip:
        ApplyOwnShip(r);
        out.ownShip = true;
        return out;
    // Both kinds lie below kReplayFirstAisId, so without these cases they would be entered as
    // radar targets.
    case ReplayKindChart:
    case ReplayKindOffset:
        return out;
    default:
        break;
    }
    if (r.kind >= kReplayFirstAisId)
        ApplyAis(r, out, vesselToCentre);
    else
        ApplyRadarTarget(r);
    out.target = true;
    return out;
}
