// Applying target reports: slot lookup, allocation and creation, then the update of each kind of report.
#include "targets/UpdateAisTarget.h"

#include "alerts/AlarmManager.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "state/SetupParameters.h"
#include "targets/AisMessage.h"
#include "targets/HeldStaticData.h"
#include "targets/TargetHooks.h"
#include "targets/TargetReport.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Cuts the text to what fits and always ends it: "ABCDE" into 4 bytes gives "ABC". `size` must be
// at least 1, since size - 1 would wrap round at 0, and the two buffers must not overlap.
void CopyTargetText(char* out, std::size_t size, const char* text)
{
    const std::size_t n = strnlen(text, size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

namespace {

// Above this a free slot is given to a far AIS target only within the ranges.
constexpr int kCrowdedSlot = 500;

// The report record is shared by all kinds of report, so what an earlier radar report left in it
// is put back to neutral before a report of another kind is applied.
void ClearRadarAttributes()
{
    TargetReportRecord& r = TargetTable.TargetReport;
    r.fromTtd = false;
    r.referenceTarget = false;
    r.acquisitionType = 'N';
    r.ttdStabilised = false;
    r.ttdOperationMode = false;
    r.ttdStatusCode = 0;
    r.ttdAcquiring = false;
}

// The first slot whose id is the number, or for AIS reports also whose MMSI is: a slot freed with its MMSI
// still in it is taken up again.
int ScanForSlot(int kind, std::uint32_t number)
{
    // The walk ends before the last element of the array, so a report never matches slot 2000.
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        // A slot that never had an AIS report holds MMSI 0: it is no match for anything.
        if ((kind > 3 && number != 0 && t.mmsi == number) || t.id == static_cast<std::int32_t>(number))
            return slot;
    }
    return -1;
}

// Looks the number up in the index and gives the slot a walk from slot 0 would meet first: with
// the MMSI at slot 12 and the id at slot 7 the answer is 7. Radar and proprietary numbers are
// compared with ids only.
int FindSlot(int kind, std::uint32_t number)
{
    const auto id = static_cast<std::int32_t>(number);
    const int byMmsi = kind > 3 && number != 0 ? IndexedSlotOfMmsi(number) : -1;
    const int byId = IndexedSlotOfId(id);
    int slot = byMmsi < 0 ? byId : (byId < 0 ? byMmsi : std::min(byMmsi, byId));
    // The index follows every change made here; a slot written by other hands is found by walking the table.
    if (slot >= 0 && TargetTable[slot].id != id && !(slot == byMmsi && TargetTable[slot].mmsi == number)) {
        RebuildTargetSlotIndex();
        slot = ScanForSlot(kind, number);
    }
    // Only a match by MMSI can lead to a freed slot. It gets its id back and keeps the other data
    // still in it, so UpdateAisTarget does not run CreateSlot for it. The index is told first,
    // with the old id -1.
    if (slot >= 0 && TargetTable[slot].id == -1) {
        IndexSlotId(slot, -1, id);
        TargetTable[slot].id = id;
    }
    return slot;
}

// The lowest free slot, -1 when the table is full.
int FreeSlot()
{
    int slot = FirstFreeSlot();
    // The index is checked against the table before its answer is used; a slot that turns out to
    // be occupied means the index is stale, and it is rebuilt once.
    if (slot >= 0 && TargetTable[slot].id != -1) {
        RebuildTargetSlotIndex();
        slot = FirstFreeSlot();
    }
    return slot;
}

// True when a new target may not have the free slot found for it. It must be beyond both ranges:
// with a hide range of 20 and an activation range of 10, a vessel at 25 NM is refused and one at
// 15 NM is let in. Slots up to 500 are given out whatever the distance.
bool RefusedFarTarget(int slot, int kind, const AisMessageRecord& m)
{
    if (slot <= kCrowdedSlot)
        return false;
    float distance = 0.0f;
    if (kind == kKindAisVessel) {
        float bearing = 0.0f;
        OwnShipRangeBearing(m.pos, distance, bearing);
    } else if (kind == kKindRadar && TargetTable.TargetReport.fromTtd && m.heading < kHeadingNotInReport) {
        // A TTD report carries no position: its reported range stands for the distance.
        distance = TargetTable.TargetReport.distance;
    } else {
        return false;
    }
    return distance > TargetTable.TargetSettings.SleepingHideRange &&
           distance > TargetTable.TargetSettings.ActivationRange;
}

// With the table full a vessel nearer than `distance` is never left out: the farthest lost target gives
// its slot first, then the farthest sleeping or far one, then the farthest of the others. Targets the
// operator set, is looking at, or that are associated or in a radar's CPA alarm keep theirs. -1: none.
int SlotGivenUpFor(float distance)
{
    const TargetSettingsRecord& s = TargetTable.TargetSettings;
    // Rank goes before distance: for a newcomer at 5 NM, a lost target at 8 NM gives way before a
    // sleeping one at 30 and an active one at 40. Starting at rank -1 lets the first candidate in.
    int best = -1, bestRank = -1;
    float bestDistance = distance;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        // Only AIS vessels and stations are candidates, so radar and proprietary targets never
        // lose a slot here. The negated comparison also passes over a distance that is not a
        // number.
        if (t.id == -1 || (t.kind != kKindAisVessel && t.kind != kKindAisStation) || t.activeByOperator ||
            t.assocFlags > 0 || t.alertState == kAlertStateRadarCpa || slot == TargetTable.ShownTarget ||
            !(t.distance > distance))
            continue;
        const bool lost = t.status == 'L' || t.status == 'X' || t.alertState == kAlertStateLost;
        const bool far = t.distance > s.SleepingHideRange && t.distance > s.ActivationRange;
        const int rank = lost ? 2 : (!t.active || far) ? 1 : 0;
        if (rank > bestRank || (rank == bestRank && t.distance > bestDistance)) {
            best = slot;
            bestRank = rank;
            bestDistance = t.distance;
        }
    }
    return best;
}

// A full table's slot for a new AIS vessel near the own ship; -1 when it has to stay out.
int SlotOfFullTable(int kind, const AisMessageRecord& m)
{
    if (kind != kKindAisVessel)
        return -1;
    float distance = 0.0f, bearing = 0.0f;
    OwnShipRangeBearing(m.pos, distance, bearing);
    const TargetSettingsRecord& s = TargetTable.TargetSettings;
    // A vessel beyond both ranges may not push out another one; being within either range is
    // enough to try.
    if (distance > s.SleepingHideRange && distance > s.ActivationRange)
        return -1;
    const int slot = SlotGivenUpFor(distance);
    if (slot < 0)
        return -1;
    // Freeing sets the id to -1 before CreateSlot takes the slot over. The old MMSI stays in the
    // slot and the index until CreateSlot removes it.
    FreeTargetSlot(slot);
    if (TargetHooks.requestOverlayRedraw)
        TargetHooks.requestOverlayRedraw(32);
    return slot;
}

// Gives the slot to the number in the shared report and wipes what the former target left, so that
// the Apply functions start from neutral values. `m` is the caller's report and may be changed
// here. Position, status, range and age are not set here; they come from the steps that follow in
// UpdateAisTarget.
void CreateSlot(int slot, int kind, AisMessageRecord& m)
{
    Arpa_typ& t = TargetTable[slot];
    const TargetReportRecord& r = TargetTable.TargetReport;
    TargetTable.CurrentTargetSlot = slot;
    // The dialog page belonged to the former target and must not go on showing the new one.
    if (TargetTable.ShownTarget == slot)
        TargetTable.ShownTarget = -1;
    // The index needs the old id as well as the new one, so this comes before the id is
    // overwritten; the MMSI below follows the same order.
    IndexSlotId(slot, t.id, static_cast<std::int32_t>(r.number));
    t.id = static_cast<std::int32_t>(r.number);
    t.kind = static_cast<std::int8_t>(kind);
    // A radar label of "0", or of two characters beginning with 9 such as "95", counts as no
    // label. A vessel starts without one and gets its name from the register or from static data.
    const bool noLabel = std::strcmp(r.label, "0") == 0 || (std::strlen(r.label) == 2 && r.label[0] == '9') ||
                         kind == kKindAisVessel;
    CopyTargetText(t.label, sizeof t.label, noLabel ? "" : r.label);
    t.trackCount = 0;
    t.alertState = 0;
    t.colour = 3;
    t.initFlag = 1;
    t.speed = t.course = t.tcpa = t.cpa = kNotAvailable;
    t.flags = 0;
    t.acquisition = 'N';
    t.assocFlags = 0;
    t.activeByOperator = 0;
    IndexSlotMmsi(slot, t.mmsi, 0);
    t.mmsi = 0;
    t.navStatus = 0;
    t.lonRaw = t.latRaw = 0;
    t.aisPos = GeoPoint{};
    t.cog = t.sog = 0;
    t.rot = 0;
    t.timeStamp = t.posAccuracy = t.aisFlags = 0;
    t.heading = kHeadingNoAisData;
    // The highest repeat value, so that the first position report is accepted whatever its own
    // repeat is.
    t.repeat = 3;
    t.staticData = AisStaticData{};

    // Only numbers of nine digits or more are looked up in the register. registerPending stays set
    // until ApplyStaticData stores the first static data received for this slot.
    if (r.number > 99999999u) {
        t.registerPending = 1;
        AisRegisterRecord record;
        if (TargetHooks.registerFind && TargetHooks.registerFind(r.number, record)) {
            // These go into the caller's report and not the slot, because ApplyAisPosition copies
            // rot and timeStamp from there straight afterwards.
            if (kind == kKindAisVessel && m.navStatus != kNavSarAircraft) {
                m.rot = kRotNotAvailable;
                m.timeStamp = 0;
            }
            m.staticData.imo = record.imo;
            t.staticData = record.staticData;
            CopyTargetText(t.label, sizeof t.label, record.staticData.name);
        } else {
            t.staticData.epfd = kEpfdNotOverAir;
        }
        // Comes after the register lookup, whose static data would otherwise overwrite this text.
        if (m.navStatus == kNavClassB)
            CopyTargetText(t.staticData.destination, sizeof t.staticData.destination, "AiS class B");
    } else {
        t.registerPending = 0;
    }
}

// The label follows from the first three digits, 970, 972 or 974: 972123456 with `active` set
// gives "MOB ACTIVE". Null for any other MMSI, and the caller then leaves the label alone.
const char* DeviceLabel(std::uint32_t mmsi, bool active)
{
    if (mmsi >= 970000000u && mmsi <= 970999999u)
        return active ? "SART ACTIVE" : "SART TEST";
    if (mmsi >= 972000000u && mmsi <= 972999999u)
        return active ? "MOB ACTIVE" : "MOB TEST";
    if (mmsi >= 974000000u && mmsi <= 974999999u)
        return active ? "EPIRB ACTIVE" : "EPIRB TEST";
    return nullptr;
}

// Raises an alert while the line from the vessel to its predicted position crosses an object, and
// clears it at the first report where it does not. The key 1000 + slot gives each target an alert
// of its own. At 12 knots and 6 vector minutes the line is 12 * 6 / 60 = 1.2 NM long.
void VesselWatch(int slot)
{
    const Arpa_typ& t = TargetTable[slot];
    const TargetSettingsRecord& s = TargetTable.TargetSettings;
    if (s.AisVesselWatch < 1 || !s.AisDisplayOn || t.kind != kKindAisVessel ||
        t.navStatus == kNavSarAircraft || t.speed >= kNotAvailable || t.course >= kNotAvailable || !AlarmMgr)
        return;
    GeoPoint ahead;
    DirPosComputation(&t.pos, &ahead, deg2rad(t.course), t.speed * s.VectorMinutes / 60.0, 0);
    const int id = s.AisVesselWatch == 1 ? 550 : 282;
    const int key = 1000 + slot;
    if (TargetHooks.findCrossedObject && TargetHooks.findCrossedObject(t.pos, ahead) != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Ais vessel watch\n %s", t.staticData.name);
        AlarmMgr->Raise(key, id, text);
    } else {
        AlarmMgr->Clear(key, id);
    }
}

// Copies a vessel's or station's position report into the slot and derives speed, course, range
// and activity from it. Returns 2 when applied and 0 when the report was ignored.
int ApplyAisPosition(int slot, int kind, bool created, const AisMessageRecord& m)
{
    Arpa_typ& t = TargetTable[slot];
    // A report relayed more often than the one held may be older than it: with repeat 0 in the
    // slot, a report with repeat 1 is dropped.
    if (m.repeat > t.repeat)
        return 0;
    const char statusBefore = t.status;
    t.aisPos = t.pos = m.pos;
    IndexSlotMmsi(slot, t.mmsi, m.mmsi);
    t.mmsi = m.mmsi;
    t.navStatus = m.navStatus;
    t.lonRaw = m.lonRaw;
    t.latRaw = m.latRaw;
    t.cog = m.cog;
    t.sog = m.sog;
    t.heading = m.heading;
    t.rot = m.rot;
    t.timeStamp = m.timeStamp;
    t.posAccuracy = m.posAccuracy;
    t.aisFlags = m.aisFlags;
    t.repeat = m.repeat;
    t.reportPos = t.pos;
    if (TargetHooks.geoToPoint)
        TargetHooks.geoToPoint(t.pos, t.screen);

    const bool aircraft = kind == kKindAisVessel && m.navStatus == kNavSarAircraft;
    // A search and rescue aircraft reports whole knots, other senders tenths: 123 is 123 knots for
    // the aircraft and 12.3 for a ship.
    t.speed = t.sog >= kSogNotAvailable ? kNotAvailable : (aircraft ? t.sog : t.sog / 10.0f);
    t.course = t.cog >= 3600 ? kNotAvailable : t.cog / 10.0f;
    t.status = 'T';
    OwnShipRangeBearing(t.pos, t.distance, t.bearing);

    // Uses the distance worked out just above, so that call has to come first. An activation range
    // of 0 activates nothing, since no distance is below it. An aircraft is marked as set by the
    // operator, which keeps later range checks from putting it to sleep.
    if (kind == kKindAisVessel) {
        if (aircraft) {
            t.active = t.activeByOperator = 1;
        } else if (!t.activeByOperator) {
            t.active = TargetTable.TargetSettings.ActivationRange > t.distance;
        }
    }
    if (t.navStatus == 14 || t.navStatus == 15) {
        if (const char* label = DeviceLabel(t.mmsi, t.navStatus == 14))
            CopyTargetText(t.label, sizeof t.label, label);
    }
    if (kind == kKindAisStation) {
        // The reported name: an aid's name with its extension is longer than the static part holds.
        CopyTargetText(t.label, sizeof t.label, TargetTable.TargetReport.label);
        // The station's message replaces the whole static part, so the two epfd values used as
        // marks are saved and put back; without this the slot would lose them at each report.
        const std::uint8_t epfd = t.staticData.epfd;
        t.staticData = m.staticData;
        if (epfd == kEpfdMetHydroReceived || epfd == kEpfdNotOverAir)
            t.staticData.epfd = epfd;
    }
    if (aircraft)
        t.staticData.dte = m.staticData.dte;
    RefreshTargetDialog(slot);
    VesselWatch(slot);
    // The status is 'T' by now, so the comparison is true only when the vessel had another status
    // before this report, such as after being lost. Steady reports do not trouble the connector.
    if (kind == kKindAisVessel && !aircraft && (created || t.status != statusBefore) &&
        TargetHooks.connectorUpdate)
        TargetHooks.connectorUpdate(slot, false);
    return 2;
}

// Static data of message `type` (5 or 24) into the slot.
int ApplyStaticData(int slot, int type, const AisStaticData& d)
{
    Arpa_typ& t = TargetTable[slot];
    // Type 5 replaces the whole static part. Type 24 comes in two parts, told apart by the imo
    // field: 1 means the name alone, anything else the call sign, type and dimensions. Each part
    // writes its own fields only, so the other part's data survive.
    if (type == 5) {
        t.staticData = d;
        CopyTargetText(t.label, sizeof t.label, d.name);
    } else if (d.imo == 1) {
        CopyTargetText(t.staticData.name, sizeof t.staticData.name, d.name);
        CopyTargetText(t.label, sizeof t.label, d.name);
    } else {
        std::memcpy(t.staticData.callSign, d.callSign, sizeof d.callSign);
        std::memcpy(t.staticData.destination, d.destination, sizeof d.destination);
        t.staticData.shipType = d.shipType;
        t.staticData.dimBow = d.dimBow;
        t.staticData.dimStern = d.dimStern;
        t.staticData.dimPort = d.dimPort;
        t.staticData.dimStarboard = d.dimStarboard;
        t.staticData.draught = d.draught;
    }
    RefreshTargetDialogOrTwin(slot);
    // Storing happens once for each created slot, with the first static data applied to it. The
    // mark is cleared even when no register is connected.
    if (t.registerPending) {
        t.registerPending = 0;
        if (TargetHooks.registerStore) {
            AisRegisterRecord record;
            // The slot's MMSI is 0 until a position report has filled it; the report's number then
            // stands in.
            record.mmsi = t.mmsi ? t.mmsi : TargetTable.TargetReport.number;
            record.staticData = t.staticData;
            // Marks the stored copy, so that a slot later filled from the register carries the
            // mark too.
            record.staticData.epfd = kEpfdNotOverAir;
            record.imo = t.staticData.imo;
            record.navStatus = t.navStatus;
            record.dte = t.staticData.dte;
            record.time = TargetTable.TargetClock.now;
            TargetHooks.registerStore(record);
        }
    }
    return 0;
}

// A vessel's static data that came before its first position report, into the slot that report made.
void ApplyHeldStaticData(int slot)
{
    // Has to run after ApplyAisPosition: CreateSlot sets the MMSI to 0, and the position report
    // puts in the one looked up here. The voyage data go first because they replace everything,
    // and the parts then overwrite their own fields.
    HeldStaticData h;
    if (!TakeHeldStaticData(TargetTable[slot].mmsi, h))
        return;
    if (h.hasVoyage)
        ApplyStaticData(slot, 5, h.voyage);
    if (h.hasPartA)
        ApplyStaticData(slot, 24, h.partA);
    if (h.hasPartB)
        ApplyStaticData(slot, 24, h.partB);
}

// Ids 3000 to 4999 belong to index 1, others to index 0: 3017 gives 1, 5000 gives 0.
int RadarOf(std::int32_t id)
{
    return id >= 3000 && id < 5000 ? 1 : 0;
}

std::uint16_t RoundedSog(float speed)
{
    const long v = std::lround(speed * 10.0f);
    return static_cast<std::uint16_t>(v >= 1024 ? 1022 : v);
}

std::uint16_t RoundedCog(float course)
{
    const long v = std::lround(course * 10.0f);
    return static_cast<std::uint16_t>(v >= 3600 ? kCogNotAvailable : v);
}

// A TTD report's heading and correlation number come in `ttd` (heading, aisFlags).
int ApplyRadarReport(int slot, const AisMessageRecord& ttd)
{
    // Works on the shared report in place: a relative bearing, course and speed are turned into
    // true ones there. Running it twice on one report would add the own ship's heading and motion
    // twice.
    Arpa_typ& t = TargetTable[slot];
    TargetReportRecord& r = TargetTable.TargetReport;
    const std::uint8_t aisFlagsBefore = t.aisFlags;
    const char statusBefore = t.status;
    if (!t.activeByOperator)
        t.active = TargetTable.TargetSettings.ActivationRange > t.distance;
    const int radar = RadarOf(t.id);
    const RadarOwnShipRecord& own = TargetTable.RadarOwnShip[radar];

    // The slot is held by TTD data and this report is not one. While TTD reports of that radar are
    // fresh it adds only what they do not bring, CPA, TCPA, the reference mark and the acquisition
    // type, and leaves the motion alone. Once they are stale the TTD marks are removed and the
    // report takes the slot over below.
    if (!r.fromTtd && (t.flags & kFlagFromTtd)) {
        if (own.ttdFresh > 0) {
            t.cpa = r.cpa;
            t.tcpa = r.tcpa;
            t.flags = static_cast<std::uint8_t>((t.flags & ~kFlagReference) |
                                                (r.referenceTarget ? kFlagReference : 0));
            t.acquisition = r.acquisitionType;
            return 2;
        }
        t.flags &= static_cast<std::uint8_t>(~(kFlagTest | kFlagFromTtd | kFlagRadarCpaAlarm |
                                               kFlagRadarCpaAcknowledged | kFlagRadarSleeping));
        t.aisFlags = 0;
    }
    // Acquisition type and reference mark come only from the other radar sentence, so they are
    // dropped when it is no longer fresh.
    if (r.fromTtd && (own.ttmFresh <= 0 || t.acquisition == 'N')) {
        t.acquisition = 'N';
        t.flags &= static_cast<std::uint8_t>(~kFlagReference);
        if (ttd.heading == kHeadingNoAisData)
            t.tcpa = t.cpa = kNotAvailable;
    }
    // A bearing relative to the bow gets the heading added: 300 with heading 100 gives 400, then
    // 40. The radar's own heading is preferred while it is fresh and valid.
    if (r.bearingRef == 'R') {
        r.bearing += own.osdFresh > 0 && own.headingValid ? own.heading : OwnShipState.headingCopy;
        if (r.bearing > 360.0f)
            r.bearing -= 360.0f;
    }

    // With conning_radar set, the radar measures from the own ship's reference position and its
    // range and bearing can be kept as they are. Otherwise they count from the antenna, and the
    // position found from them is measured again from the reference position.
    const GeoPoint antenna =
        SetupParameters.conning_radar ? TargetTable.TargetClock.ownPosition : own.antenna;
    if (r.distance == 0.0f)
        t.pos = antenna;
    else
        DirPosComputation(&antenna, &t.pos, deg2rad(r.bearing), r.distance, 0);
    if (TargetHooks.geoToPoint)
        TargetHooks.geoToPoint(t.pos, t.screen);
    if (SetupParameters.conning_radar) {
        t.distance = r.distance;
        t.bearing = r.bearing;
    } else {
        double distance = 0.0, azimuth = 0.0;
        InvPosComputation(&TargetTable.TargetClock.ownPosition, &t.pos, &distance, &azimuth, 0);
        double bearing = rad2deg(azimuth);
        // The azimuth can come out negative: -90 becomes 270.
        if (bearing < 0.0)
            bearing += 360.0;
        t.distance = static_cast<float>(distance);
        t.bearing = static_cast<float>(bearing);
    }
    t.reportPos = t.pos;

    if (r.courseRef == 'R') {
        // The not-available value is a number like any other, so adding the own motion to it would
        // make a false speed that looks real.
        if (r.speed >= kNotAvailable || r.course >= kNotAvailable) {
            t.speed = t.course = kNotAvailable;
            t.sog = kSogNotAvailable;
            t.cog = kCogNotAvailable;
        } else {
            // Reads and overwrites r.speed and r.course, so the slot takes its values only
            // afterwards.
            ToTrueMotion(radar, t.flags & kFlagSpeedThroughWater, t.flags & kFlagCourseThroughWater);
            t.speed = r.speed;
            t.course = r.course;
            t.sog = RoundedSog(t.speed);
            t.cog = RoundedCog(t.course);
        }
    } else {
        t.speed = r.speed;
        t.course = r.course;
        t.sog = RoundedSog(t.speed);
        t.cog = RoundedCog(t.course);
    }
    // A TTD report brings no CPA or TCPA; the slot keeps those it has.
    if (!r.fromTtd) {
        t.tcpa = r.tcpa;
        t.cpa = r.cpa;
    }
    t.status = r.status;
    if (r.fromTtd) {
        // A TTD report states all its marks each time, so the flags are built anew and only the
        // reference mark is carried over. Status code 1 sets the alarm, 2 the alarm with its
        // acknowledgement.
        std::uint8_t f = t.flags & kFlagReference;
        f |= kFlagFromTtd;
        if (r.ttdStabilised)
            f |= kFlagSpeedThroughWater | kFlagCourseThroughWater;
        if (r.ttdOperationMode)
            f |= kFlagTest;
        if (r.ttdStatusCode == 1)
            f |= kFlagRadarCpaAlarm;
        else if (r.ttdStatusCode == 2)
            f |= kFlagRadarCpaAlarm | kFlagRadarCpaAcknowledged;
        if (r.ttdAcquiring)
            f |= kFlagRadarSleeping;
        t.flags = f;
        t.heading = ttd.heading;
        t.aisFlags = ttd.aisFlags;
    } else {
        t.flags =
            static_cast<std::uint8_t>((t.flags & ~kFlagReference) | (r.referenceTarget ? kFlagReference : 0));
        t.acquisition = r.acquisitionType;
        t.heading = kHeadingNoAisData;
        // The water references are renewed only from fresh own-ship data of the radar; otherwise
        // the former ones stay.
        if (own.osdFresh > 0) {
            t.flags &= static_cast<std::uint8_t>(~(kFlagSpeedThroughWater | kFlagCourseThroughWater));
            if (own.courseRef == 'W')
                t.flags |= kFlagCourseThroughWater;
            if (own.speedRef == 'W')
                t.flags |= kFlagSpeedThroughWater;
        }
    }
    // aisFlagsBefore was taken before the clearing above, so losing a correlation number counts as
    // a change just like getting a new one.
    if ((t.aisFlags != aisFlagsBefore || t.status != statusBefore) && TargetHooks.connectorUpdate)
        TargetHooks.connectorUpdate(slot, false);
    RefreshTargetDialog(slot);
    return 2;
}

// Takes position, speed, course and label as reported, and works out only range and bearing from
// the own ship. The status is set to 'T' whatever the report held.
int ApplyProprietary(int slot)
{
    Arpa_typ& t = TargetTable[slot];
    const TargetReportRecord& r = TargetTable.TargetReport;
    t.pos = GeoPoint{deg2nrm(r.longitude), deg2nrm(r.latitude)};
    t.reportPos = t.pos;
    t.speed = r.speed;
    t.course = r.course;
    OwnShipRangeBearing(t.pos, t.distance, t.bearing);
    t.status = 'T';
    CopyTargetText(t.label, sizeof t.label, r.label);
    return 2;
}

} // namespace

// An index answer is checked against the table, and a wrong one causes a rebuild; an answer of
// none is taken as it is. A slot of another kind with this MMSI counts as not found. The id is not
// looked at, and a freed slot can still hold its MMSI.
int FindAisVesselSlot(std::uint32_t mmsi)
{
    int slot = IndexedSlotOfMmsi(mmsi);
    if (slot >= 0 && TargetTable[slot].mmsi != mmsi) {
        RebuildTargetSlotIndex();
        slot = IndexedSlotOfMmsi(mmsi);
    }
    return slot >= 0 && TargetTable[slot].kind == kKindAisVessel ? slot : -1;
}

// Adds the own ship's motion to the relative motion in the shared report and writes the true one
// back. Own ship 10 knots on 0 and a relative 10 knots on 90 give north 10, east 10: 14.1 knots on
// 045.
void ToTrueMotion(int radar, bool speedWaterRef, bool courseWaterRef)
{
    const RadarOwnShipRecord& own = TargetTable.RadarOwnShip[radar == 1 ? 1 : 0];
    double ownCourse = OwnShipState.cog;
    double ownSpeed = OwnShipState.sog;
    // Fresh data of the radar itself win, but a reference of 'N' leaves the own ship's ground
    // value in place for that part. Without them the water flags choose heading and log speed, the
    // log only while speedLogAge is above 0.
    if (own.osdFresh > 0) {
        if (own.courseRef != 'N')
            ownCourse = own.course;
        if (own.speedRef != 'N')
            ownSpeed = own.speed;
    } else {
        if (courseWaterRef)
            ownCourse = OwnShipState.headingCopy;
        if (speedWaterRef && OwnShipState.speedLogAge > 0)
            ownSpeed = OwnShipState.speedThroughWater;
    }
    TargetReportRecord& r = TargetTable.TargetReport;
    const double oc = deg2rad(ownCourse), rc = deg2rad(r.course);
    const double north = ownSpeed * std::cos(oc) + r.speed * std::cos(rc);
    const double east = ownSpeed * std::sin(oc) + r.speed * std::sin(rc);
    const double reported = r.course;
    r.speed = static_cast<float>(std::sqrt(north * north + east * east));
    // When the own motion cancels the relative motion the target stands still and atan2 has no
    // direction to give: it keeps the reported course turned round.
    constexpr double kStill = 1e-9;
    // Own ship 10 knots on 0 and a relative 10 knots on 180 cancel out: the course becomes 180 -
    // 180 = 0. A reported 90 gives -90, which the next step makes 270.
    double course = std::fabs(north) < kStill && std::fabs(east) < kStill ? reported - 180.0
                                                                          : rad2deg(std::atan2(east, north));
    if (course < 0.0)
        course += 360.0;
    r.course = static_cast<float>(course);
}

// The shared report must be filled before the call. Returns 2 when a position report was applied
// or a target was reported lost, and 0 when the report was ignored or held or brought only static
// data.
int UpdateAisTarget(int kind, AisMessageRecord& m)
{
    TargetReportRecord& r = TargetTable.TargetReport;
    if (kind != kKindRadar)
        ClearRadarAttributes();
    // AIS reports with the own ship's MMSI are dropped, so that it never becomes a target of its
    // own.
    const bool aisKind = kind == kKindAisVessel || kind == kKindAisStatic || kind == kKindAisStation;
    if (aisKind && r.number == static_cast<std::uint32_t>(SetupParameters.mmsi))
        return 0;
    // Static data never make a slot: they wait for the vessel's first position report.
    auto hold = [&] {
        if (kind == kKindAisStatic)
            HoldStaticData(r.number, m.type, m.staticData);
        return 0;
    };
    // Range, activity and slot allocation all need the own position, so nothing is applied without
    // it; static data are still held for later.
    if (!TargetTable.TargetClock.ownPositionValid)
        return hold();

    TargetTable.CurrentTargetSlot = -1;
    int slot = FindSlot(kind, r.number);
    if (r.status == 'L' || r.status == 'E') {
        if (slot < 0) {
            TargetTable.CurrentTargetSlot = 0;
            return 0;
        }
        TargetTable.CurrentTargetSlot = slot;
        // The report's other values are not applied: the slot keeps its last position and only its
        // age is moved on.
        TargetTable[slot].age = 61;
        if (kind == kKindRadar)
            RefreshTargetDialog(slot);
        return 2;
    }
    if (slot < 0 && kind == kKindAisStatic)
        return hold();

    bool created = false;
    if (slot < 0) {
        // A free slot comes first and may be refused to a far target; only a full table leads to
        // another target being given up.
        slot = FreeSlot();
        if (slot >= 0 && RefusedFarTarget(slot, kind, m))
            return 0;
        if (slot < 0 && (slot = SlotOfFullTable(kind, m)) < 0)
            return 0;
        CreateSlot(slot, kind, m);
        created = true;
    }
    TargetTable.CurrentTargetSlot = slot;

    Arpa_typ& t = TargetTable[slot];
    // Same repeat rule as in ApplyAisPosition: a report ignored there must not keep the target
    // looking fresh.
    if (kind == kKindProprietary || m.repeat <= t.repeat)
        t.age = 0;
    if (t.alertState == kAlertStateLost)
        t.alertState = 0;

    switch (kind) {
    case kKindAisVessel: {
        const int result = ApplyAisPosition(slot, kind, created, m);
        if (created)
            ApplyHeldStaticData(slot);
        return result;
    }
    case kKindAisStation:
        return ApplyAisPosition(slot, kind, created, m);
    case kKindAisStatic:
        return ApplyStaticData(slot, m.type, m.staticData);
    case kKindRadar:
        return ApplyRadarReport(slot, m);
    case kKindProprietary:
        return ApplyProprietary(slot);
    default:
        return 0;
    }
}
