// The handlers of the sentences that feed the target table: radar targets and the radars' own-ship data,
// AIS messages and alarms, and other equipment's objects.
#include "targets/TargetSentenceInput.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/FieldScan.h"
#include "sensors/MainOutput.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "sensors/SentenceSource.h"
#include "sensors/TargetSentenceHandlers.h"
#include "state/MainWindowState.h"
#include "targets/AisMessage.h"
#include "targets/ExternalObjectSentences.h"
#include "targets/RadarTargetSentences.h"
#include "targets/TargetTable.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Takes radar, AIS and alarm sentences from the dispatcher, checks by source and slot that a
// configured input wants them, and passes the accepted ones to the parsers that fill the target
// table. On the way the handlers refresh the age of the sensor data, and target and AIS messages
// set inputArrived, without which RecordTargetTracks stores nothing. AIS sentences are first split
// into fields and given to a collector, and decoding starts when it hands back a payload. A
// handler returns the parser's flags, or 0 when it has nothing to report. None of this runs before
// ConnectTargetSentences has entered the handlers.
constexpr int kFieldSize = 164;

// Radar index and target-number base of a radar sentence, or false when no radar input takes it.
bool RadarAndBaseOf(const SentenceContext& c, int& radar, int& base, int idRequired = -1)
{
    // A negative idRequired accepts the slot whatever sentence it is set to; otherwise the slot
    // must also match that sentence id.
    auto slotTakes = [&](int slot) {
        return idRequired < 0 ? SlotTakes(slot, c.source, c.queueIndex)
                              : SlotTakes(slot, c.source, c.queueIndex, idRequired);
    };
    // The order decides when several tests fit: a sentence from kSourceLan5 that slot 1 also takes
    // gets base 1000, not 2000. The four bases keep apart the inputs, of which two belong to each
    // radar.
    if (slotTakes(kSlotRadarTargets1)) {
        radar = 0;
        base = 1000;
    } else if (c.source == kSourceLan5) {
        radar = 0;
        base = 2000;
    } else if (slotTakes(kSlotRadarTargets2)) {
        radar = 1;
        base = 3000;
    } else if (c.source == kSourceLan6) {
        radar = 1;
        base = 4000;
    } else {
        return false;
    }
    return true;
}

int HandleTtm(const SentenceContext& c)
{
    int radar = 0, base = 0;
    if (!RadarAndBaseOf(c, radar, base))
        return 0;
    // Set before parsing, so a sentence from which ParseTtm gets nothing still lets the minute's
    // track step run.
    TargetTable.TargetClock.inputArrived = true;
    const int flags = ParseTtm(radar, base, c.raw);
    const int slot = radar == 0 ? kSlotRadarTargets1 : kSlotRadarTargets2;
    // The age is refreshed only while the radar's slot is set to TTM, also when the sentence
    // itself came in by LAN.
    if (SlotSentenceId(slot) == kIdTtm)
        MarkSensorData(radar == 0 ? kAgeRadarTargets1 : kAgeRadarTargets2, 10);
    return flags;
}

int HandleTtdTlb(const SentenceContext& c)
{
    int radar = 0, base = 0;
    if (!RadarAndBaseOf(c, radar, base, kIdTtdTlb))
        return 0;
    // TLB is parsed without a live position and does not refresh the age of the radar data.
    if (c.code == 37)
        return ParseTlb(radar, base, c.raw);
    int flags = 0;
    // Without a live position the TTD content is skipped, yet the age below is refreshed because
    // the radar is sending.
    if (mainWindowState.LivePositionReceived)
        flags = ParseTtd(radar, base, c.raw);
    MarkSensorData(radar == 0 ? kAgeRadarTargets1 : kAgeRadarTargets2, 10);
    return flags;
}

// The radars' part of OSD; the sensor input takes the own ship's part after it.
int HandleRadarOsd(const SentenceContext& c)
{
    int radar = 0, base = 0;
    if (RadarAndBaseOf(c, radar, base))
        ParseOsd(radar, c.raw);
    return 0;
}

int HandleAlr(const SentenceContext& c)
{
    if (!SensorInputSettings.ais_alarm_watch || !SlotTakes(kSlotAis, c.source, c.queueIndex))
        return 0;
    MarkSensorData(kAgeAis, 180);
    // The age is refreshed before this test, so an ALR from another kind of source still counts as
    // AIS input but shows no alarm.
    if (!IsComSource(c.source))
        return 0;
    // Time, alert number, condition, acknowledge state and text, each by its commas: an empty time field
    // shifts nothing, and the text keeps its blanks.
    long number = 0;
    const std::string_view condition = RawFieldText(c.raw, 3);
    const std::string_view acknowledged = RawFieldText(c.raw, 4);
    // An alarm is shown when its condition is "A", it is unacknowledged ("V") and no other is on
    // display. One that arrives while another is shown is dropped here, not queued.
    if (!RawFieldInteger(c.raw, 2, number) || condition != "A" || acknowledged != "V" ||
        aisDecoder.AisAlarm.shown)
        return 0;
    if (DispatcherHandlers.InputHooks.beep)
        DispatcherHandlers.InputHooks.beep(880, 50);
    const std::string_view sent = RawFieldText(c.raw, 5);
    char text[kFieldSize] = {};
    // The view has no terminator of its own, so the precision limits what is read, and the buffer
    // size cuts the text at 163 characters.
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sent.size()), sent.data());
    ShowAisAlarm(static_cast<int>(number), text);
    return 0;
}

// A field of decimal digits at p: its value, `empty` when it has none; false for anything else. p moves to
// the field's end.
inline bool ReadCount(const char*& p, int& value, int empty)
{
    // For an empty field p stays on the comma or the terminator, where the caller's next step
    // expects it.
    const char* q = p;
    value = empty;
    if (*q == ',' || *q == '\0')
        return true;
    int v = 0;
    for (int digits = 0; *q >= '0' && *q <= '9'; ++q) {
        // A seventh digit refuses the field. The value thus stays at 999999 or below and cannot
        // overflow.
        if (++digits > 6) {
            value = v;
            p = q;
            return false;
        }
        v = v * 10 + (*q - '0');
    }
    value = v;
    p = q;
    // Digits must run up to a comma or the end: "2x" gives the value 2 but returns false.
    return *q == ',' || *q == '\0';
}

// Reads "!xxVDx,total,number,sequence,channel,payload,fill"; false when a field is malformed.
bool ReadVdmFields(const char* raw, AisFragment& f)
{
    const char* p = std::strchr(raw, ',');
    if (p == nullptr)
        return false;
    // Steps over a comma but never over the terminator, so a sentence cut short reads as empty
    // fields instead of running past its end.
    auto next = [&p]() {
        if (*p == ',')
            ++p;
    };
    // With "!AIVDM,2,1,3,A,payload,0" this gives total 2, number 1, sequence 3, channel A and fill
    // 0. Empty counts read as 0.
    next();
    if (!ReadCount(p, f.total, 0))
        return false;
    next();
    if (!ReadCount(p, f.number, 0))
        return false;
    next();
    if (!ReadCount(p, f.sequence, 0))
        return false;
    next();
    if (*p != ',' && *p != '\0')
        f.channel = *p++;
    if (*p != ',' && *p != '\0')
        return false; // a channel is one character
    next();
    // The payload is not copied: it points into raw and lasts no longer than that text.
    f.payload = p;
    const char* comma = std::strchr(p, ',');
    p = comma ? comma : p + std::strlen(p);
    f.length = static_cast<int>(p - f.payload);
    if (f.length >= kFieldSize)
        return false;
    next();
    // An empty or absent fill field gives -1, which stays distinct from a fill of 0 that was sent.
    return ReadCount(p, f.fillBits, -1);
}

int HandleVdmVdo(const SentenceContext& c)
{
    const bool vdo = c.code == 23;
    const bool fromAisSlot = SlotTakes(kSlotAis, c.source, c.queueIndex);
    if (vdo) {
        if (c.talkerIndex != 10)
            return 0;
        // VDO is also let through from position, course and heading inputs. Without the AIS slot
        // it gets as far as the collector and inputArrived, and is not decoded further down.
        const bool accepted = fromAisSlot ||
                              SlotTakes(kSlotPosition1, c.source, c.queueIndex, kIdPositionVdo) ||
                              SlotTakes(kSlotPosition2, c.source, c.queueIndex, kIdPositionVdo) ||
                              SlotTakes(kSlotCogSog1, c.source, c.queueIndex, kIdCogVdo) ||
                              SlotTakes(kSlotCogSog2, c.source, c.queueIndex, kIdCogVdo) ||
                              SlotTakes(kSlotHeading1, c.source, c.queueIndex, kIdHeadingVdo) ||
                              SlotTakes(kSlotHeading2, c.source, c.queueIndex, kIdHeadingVdo);
        if (!accepted)
            return 0;
        if (fromAisSlot) {
            MarkSensorData(kAgeAis, 180);
            // The first source that delivers VDO on the AIS slot is kept; a negative value means
            // none is known yet.
            if (DispatcherHandlers.AisTransponderSource < 0)
                DispatcherHandlers.AisTransponderSource = c.source;
        }
    } else {
        // With multiport input on, VDM is taken from any source, not just from the AIS slot.
        if (!fromAisSlot && !SensorInputSettings.ais_multiport_input)
            return 0;
        MarkSensorData(kAgeAis, 180);
    }

    AisFragment f;
    if (!ReadVdmFields(c.raw, f)) {
        // f may be partly filled here, since reading stops at the first malformed field.
        DispatcherHandlers.AisSentences.Refuse(c, f);
        return 0;
    }
    // A null payload ends the handling with no flags and leaves inputArrived untouched.
    const AisArmouredPayload* payload = DispatcherHandlers.AisSentences.Take(c, f);
    if (!payload)
        return 0;
    TargetTable.TargetClock.inputArrived = true; // the minute's target track step has something to record
    if (!vdo)
        return DecodeAisMessage(*payload, 1, f.channel, aisDecoder.AisMessage);
    if (!fromAisSlot)
        return 0;
    const int flags = DecodeAisMessage(*payload, 2, f.channel, aisDecoder.AisMessage);
    if (flags > 0) {
        // The position slots are tried in order, so when both take this source only the first has
        // its age refreshed.
        if (SlotTakes(kSlotPosition1, c.source, c.queueIndex, kIdPositionVdo))
            MarkSensorData(kAgePosition1, 10);
        else if (SlotTakes(kSlotPosition2, c.source, c.queueIndex, kIdPositionVdo))
            MarkSensorData(kAgePosition2, 10);
        // A course of 360 or more, or a speed at or above kSpeedNotAvailable, counts as not
        // available.
        auto courseValid = [](const PositionSensorRecord& r) {
            return r.cog < 360.0f && r.sog < kSpeedNotAvailable;
        };
        // The validity test is part of the condition: when the first record has no valid course,
        // the second slot still gets its turn.
        if (SlotTakes(kSlotCogSog1, c.source, c.queueIndex, kIdCogVdo) &&
            courseValid(PositionSensors.PositionSensorRecords[0]))
            MarkSensorData(kAgeCogSog1, 10);
        else if (SlotTakes(kSlotCogSog2, c.source, c.queueIndex, kIdCogVdo) &&
                 courseValid(PositionSensors.PositionSensorRecords[1]))
            MarkSensorData(kAgeCogSog2, 10);
    }
    return flags;
}

// The targets the AIS query reply chooses from: the slots in use, with their bearing, identifier, call sign,
// name and first value (the distance); the table keeps no type text.
std::vector<AisQueryCandidate> AisQueryCandidates()
{
    // The fields may fill their arrays without a terminator, so the length is bounded by the array
    // size.
    auto text = [](const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); };
    std::vector<AisQueryCandidate> list;
    for (int i = 0; i < kTargetSlots; ++i) {
        const Arpa_typ& t = TargetTable[i];
        if (t.id == -1)
            continue;
        list.push_back({t.bearing, static_cast<long>(t.id),
                        text(t.staticData.callSign, sizeof t.staticData.callSign),
                        text(t.label, sizeof t.label), std::string(), t.distance});
    }
    return list;
}

} // namespace

void ConnectAisQueryTargets()
{
    // The links are read, changed in one member and written back, so those set by others are kept.
    MainOutputLinks links = GetMainOutputLinks();
    links.aisTargets = AisQueryCandidates;
    SetMainOutputLinks(std::move(links));
}

void ConnectTargetSentences()
{
    DispatcherHandlers.TargetSentences.ttm = HandleTtm;
    DispatcherHandlers.TargetSentences.radarOsd = HandleRadarOsd;
    DispatcherHandlers.TargetSentences.ttdTlb = HandleTtdTlb;
    DispatcherHandlers.TargetSentences.aisAlarm = HandleAlr;
    DispatcherHandlers.TargetSentences.aisMessage = HandleVdmVdo;
    DispatcherHandlers.TargetSentences.externalObject = HandleExternalObjectSentence;
}
