/*
 * Turns radar sentences into entries of the shared TargetTable. TTM sentences and TTD records both
 * fill the single TargetTable.TargetReport, place the antenna and hand over to UpdateAisTarget, so
 * one report has to be finished before the next begins. OSD changes only the own-ship record of
 * its radar, while TLB changes labels and AIS links of targets already in the table. TTD and TLB
 * are ignored unless associationEnabled is set; TTM is accepted either way but finds its target id
 * differently. Counters set when a sentence is accepted run down in CountDownRadarOwnShipAges.
 */
#include "targets/RadarTargetSentences.h"

#include "common/FieldValidators.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/RadarAntennaPosition.h"
#include "sensors/SentenceFieldList.h"
#include "targets/AisBits.h"
#include "targets/AisMessage.h"
#include "targets/TargetConnector.h"
#include "targets/TargetReport.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using Fields = std::vector<std::string>;

// Knots per km/h and knots per statute mile per hour. The same factors turn kilometres and statute
// miles into nautical miles, which is why TTM applies them to distances as well as speeds.
constexpr float kPerKmh = 0.53995680809021f;
constexpr float kPerStatuteMph = 0.8689762353897095f;

int Len(const std::string& s)
{
    return static_cast<int>(s.size());
}

bool Decimal(const std::string& s)
{
    return !FieldNotDecimal(s.c_str(), 0, Len(s), false);
}

bool Angle(const std::string& s)
{
    return !FieldDecimalOutOfRange(s.c_str(), 0, Len(s), 0.0, 360.0);
}

bool EmptyOr(const std::string& s, bool (*check)(const std::string&))
{
    return s.empty() || check(s);
}

// A reference letter: required with its value, forbidden without it.
bool LetterWith(const std::string& letter, bool valueGiven, const char* letters)
{
    return valueGiven ? OneLetterOf(letter, letters) : letter.empty();
}

// Expects a field that has passed its check. An empty field would read as 0, a valid measurement,
// so callers test for empty first.
float Number(const std::string& s)
{
    return std::strtof(s.c_str(), nullptr);
}

// Any letter but K and S, including an empty field, gives 1. A speed of 20 with K becomes about
// 10.8 knots.
float UnitFactor(const std::string& units)
{
    if (units == "K")
        return kPerKmh;
    if (units == "S")
        return kPerStatuteMph;
    return 1.0f;
}

// Field 14 of TTM: hhmmss with fractional seconds.
bool TimeOfData(const std::string& s)
{
    if (s.empty())
        return true;
    if (s.size() < 6)
        return false;
    const char* p = s.c_str();
    // The seconds are checked twice: as two whole digits up to 59, then as a decimal to the end of
    // the field, which covers the fraction. 235959.75 passes, 235960 does not.
    return !FieldIntOutOfRange(p, 0, 2, 0, 23) && !FieldIntOutOfRange(p, 2, 4, 0, 59) &&
           !FieldIntOutOfRange(p, 4, 6, 0, 59) && !FieldDecimalOutOfRange(p, 4, Len(s), 0.0, 60.0);
}

bool DigitsOnly(const std::string& s, std::size_t minCount, std::size_t maxCount)
{
    return s.size() >= minCount && s.size() <= maxCount && !FieldNotInt(s.c_str(), 0, Len(s), false);
}

// Two upper-case hexadecimal digits with a value 1..255.
int HexCount(const std::string& s)
{
    // 0 stands for a malformed field and is also what "00" yields, so callers have one value to
    // reject.
    if (s.size() != 2 || FieldNotHex(s.c_str(), 0, 2))
        return 0;
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 16));
}

// Radar reports are ranges and bearings from the radar's antenna: place it on the own ship before each one.
int UpdateRadarTarget(int radar)
{
    TargetTable.RadarOwnShip[radar].antenna =
        RadarAntennaPosition(TargetTable.TargetClock.ownPosition, radar, OwnShipState.headingCopy);
    return UpdateAisTarget(kKindRadar, aisDecoder.AisMessage);
}

// Unpacks one 90-bit record into TargetReport and runs the target update. Bits 0 and 1 hold the
// record type, which DecodeTtdPayload has already examined. Returns false before touching shared
// state if a value is out of range; result is written only on success.
bool StoreTtdRecord(int base, const AisPayload& bits, int& result)
{
    const unsigned number = bits.Field(2, 10);
    const unsigned bearing = bits.Field(12, 12);
    const unsigned speed = bits.Field(24, 12);
    const unsigned course = bits.Field(36, 12);
    const unsigned heading = bits.Field(48, 12);
    const unsigned status = bits.Field(60, 3);
    const unsigned testTarget = bits.Field(63, 1);
    const unsigned distance = bits.Field(64, 14);
    const unsigned relative = bits.Field(78, 1);
    const unsigned stabilised = bits.Field(79, 1);
    const unsigned correlation = bits.Field(82, 8);
    // Angles are in tenths of a degree, so 3599 is 359.9 and 3600 drops the record. 4095, all
    // twelve bits set, means not available; heading also lets 4094 through. Target number 0 is
    // refused.
    if (number == 0 || (bearing > 3599 && bearing != 4095) || (course > 3599 && course != 4095) ||
        (heading > 3599 && heading < 4094) || status == 3 || status == 5)
        return false;
    // Only status 2 may come without a position; it ends up as 'L' below.
    if (status != 2 && (distance >= 16383 || bearing == 4095))
        return false;

    TargetReportRecord& r = TargetTable.TargetReport;
    r = TargetReportRecord{};
    // Number 12 with base 3000 becomes target 3012. Raw distance 250 becomes 2.50 and raw bearing
    // 1234 becomes 123.4.
    r.number = static_cast<std::uint32_t>(base) + number;
    r.distance = distance == 16383 ? kNotAvailable : static_cast<float>(distance) * 0.01f;
    r.bearing = bearing == 4095 ? kNotAvailable : static_cast<float>(bearing) * 0.1f;
    r.bearingRef = 'T';
    r.speed = speed == 4095 ? kNotAvailable : static_cast<float>(speed) * 0.1f;
    r.course = course == 4095 ? kNotAvailable : static_cast<float>(course) * 0.1f;
    r.courseRef = relative ? 'R' : 'T';
    r.cpa = r.tcpa = kNotAvailable;
    // Status 1 depends on the heading: 4095 gives 'Q', anything else gives 'T' marked as
    // acquiring. Statuses 4, 6 and 7 give 'T' with codes 0, 1 and 2. Since 3 and 5 were refused
    // above, the default takes 0 and 2.
    switch (status) {
    case 1:
        r.status = heading == 4095 ? 'Q' : 'T';
        r.ttdAcquiring = heading != 4095;
        break;
    case 4:
    case 6:
    case 7:
        r.status = 'T';
        r.ttdStatusCode = status == 6 ? 1 : status == 7 ? 2 : 0;
        break;
    default:
        r.status = 'L';
    }
    r.fromTtd = true;
    r.ttdStabilised = stabilised != 0;
    r.ttdOperationMode = testTarget != 0;
    // TargetReport is not given the heading or the correlation number, so they travel in the AIS
    // message passed to UpdateAisTarget. They must be set before that call. The heading stays in
    // raw tenths, with 4094 and 4095 unchanged.
    aisDecoder.AisMessage.heading = static_cast<std::uint16_t>(heading);
    aisDecoder.AisMessage.aisFlags = static_cast<std::uint8_t>(correlation);
    // The radar follows from the number base: 3000 and above is the second radar.
    result = UpdateRadarTarget(base >= 3000 ? 1 : 0);
    return true;
}

// The first radar target with this id, -1 none.
int RadarSlotOf(int id)
{
    for (int slot = 0; slot <= kTargetSlots; ++slot)
        if (TargetTable[slot].id == id && TargetTable[slot].kind == kKindRadar)
            return slot;
    return -1;
}

struct TlbLabel {
    std::string text;
    std::int32_t mmsi = 0;
    int id = 0;
    int number = -1; // -2 empty, -1 text or MMSI, else a two-digit label number
    bool isText = false;
};

// Sorts a label by its form, and the order of the tests matters. Empty gives -2, nine digits an
// MMSI, two digits a label number, and whatever does not start with "MMSI=" is text cut to 32
// characters. "MMSI=" with nothing usable after it keeps mmsi at 0, which ApplyLabel takes as a
// request to remove the link.
TlbLabel ReadLabel(int id, const std::string& label)
{
    TlbLabel l;
    l.id = id;
    const char* p = label.c_str();
    if (label.empty()) {
        l.number = -2;
    } else if (label.size() == 9 && !FieldNotInt(p, 0, 9, true)) {
        l.mmsi = std::atoi(p);
    } else if (label.size() == 2 && !FieldNotInt(p, 0, 2, true)) {
        l.number = std::atoi(p);
    } else if (label.rfind("MMSI=", 0) != 0) {
        l.isText = true;
        l.text = label.substr(0, 32);
    } else if (label.size() > 5 && label.size() <= 15 && !FieldNotInt(p, 5, Len(label), true)) {
        l.mmsi = static_cast<std::int32_t>(std::strtol(p + 5, nullptr, 10));
    }
    return l;
}

void ClearAssociatedAis(Arpa_typ& t)
{
    t.staticData = AisStaticData{};
}

// A label number goes to the connector alone, whether or not the target is in the table. The other
// kinds also need an existing radar target and are dropped without one, except that an empty label
// still resets the connector's number to -2.
void ApplyLabel(int radar, const TlbLabel& l)
{
    if (l.number >= 0 || l.number < -2) {
        TargetTable.TargetConnector.SetLabelNumber(radar, l.id, l.number);
        return;
    }
    if (l.number == -2)
        TargetTable.TargetConnector.SetLabelNumber(radar, l.id, -2);
    const int slot = RadarSlotOf(l.id);
    if (slot < 0)
        return;
    Arpa_typ& t = TargetTable[slot];
    if (l.number == -2) {
        ClearAssociatedAis(t);
        t.acquisition = 'N';
        t.flags &= static_cast<std::uint8_t>(~kFlagReference);
        if (t.heading == kHeadingNoAisData)
            t.cpa = t.tcpa = kNotAvailable;
        TargetTable.TargetConnector.UpdateTarget(slot);
    } else if (l.isText) {
        CopyTargetText(t.label, sizeof t.label, l.text.c_str());
    } else if (t.staticData.mmsi != l.mmsi) {
        // Static data is cleared only when the link is removed; a new non-zero MMSI overwrites
        // just the number.
        if (l.mmsi == 0)
            ClearAssociatedAis(t);
        t.staticData.mmsi = l.mmsi;
        TargetTable.TargetConnector.UpdateTarget(slot);
    }
}

} // namespace

// Stores heading, course, speed, set and drift for one radar. Fields may be empty, but a value and
// its reference letter must come together, and the unit letter is required as soon as speed or
// drift is given. Missing values keep their old numbers, so readers must look at headingValid,
// setDriftValid and the reference letters, where 'N' means not given.
bool ParseOsd(int radar, const char* sentence)
{
    if (radar < 0 || radar > 1 || sentence == nullptr)
        return false;
    try {
        Fields f;
        if (!ReadSentenceFields(sentence, 9, f) || f.size() < 9)
            return false;
        const bool heading = !f[0].empty(), course = !f[2].empty(), speed = !f[4].empty();
        const bool set = !f[6].empty(), drift = !f[7].empty();
        if (!EmptyOr(f[0], Angle) || !LetterWith(f[1], heading, "AV") || !EmptyOr(f[2], Angle) ||
            !LetterWith(f[3], course, "BMWRP") || !EmptyOr(f[4], Decimal) || !LetterWith(f[5], speed, "BMWRP") ||
            !EmptyOr(f[6], Angle) || !EmptyOr(f[7], Decimal) || !LetterWith(f[8], speed || drift, "KNS"))
            return false;
        const float factor = UnitFactor(f[8]);
        RadarOwnShipRecord& own = TargetTable.RadarOwnShip[radar];
        own.osdFresh = 5;
        own.headingValid = heading && f[1] == "A";
        if (heading)
            own.heading = Number(f[0]);
        own.courseRef = course ? f[3][0] : 'N';
        if (course)
            own.course = Number(f[2]);
        own.speedRef = speed ? f[5][0] : 'N';
        if (speed)
            own.speed = Number(f[4]) * factor;
        // Set and drift are usable only as a pair; one alone passes the checks but is not stored.
        own.setDriftValid = set && drift;
        if (own.setDriftValid) {
            own.set = Number(f[6]);
            own.drift = Number(f[7]) * factor;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Reads one tracked target. The f indexes start at 0, so f[13] is field 14. Distance and bearing
// must be both present or both empty, and only a lost target ('L') may lack them. Returns 0 for a
// dropped sentence, otherwise the result of UpdateAisTarget.
int ParseTtm(int radar, int base, const char* sentence)
{
    if (radar < 0 || radar > 1 || sentence == nullptr)
        return 0;
    try {
        Fields f;
        if (!ReadSentenceFields(sentence, 24, f) || f.size() < 15)
            return 0;
        const bool distance = !f[1].empty(), bearing = !f[2].empty(), course = !f[5].empty();
        const bool valueGiven = distance || !f[4].empty() || !f[7].empty();
        const bool tcpaOk = f[8].empty() || !FieldNotDecimal(f[8].c_str(), 0, Len(f[8]), true);
        if (!DigitsOnly(f[0], 1, 3) || std::atoi(f[0].c_str()) > 99 || !EmptyOr(f[1], Decimal) ||
            !EmptyOr(f[2], Angle) || distance != bearing || !LetterWith(f[3], bearing, "TR") ||
            !EmptyOr(f[4], Decimal) || !EmptyOr(f[5], Angle) || !LetterWith(f[6], course, "TR") ||
            !EmptyOr(f[7], Decimal) || !tcpaOk || !LetterWith(f[9], valueGiven, "KNS") ||
            !OneLetterOf(f[11], "LQT") || !(f[12].empty() || f[12] == "R") || !TimeOfData(f[13]) ||
            !(f[14].empty() || OneLetterOf(f[14], "AMR")))
            return 0;
        if (f[11] != "L" && !(distance && bearing))
            return 0;

        // Set before the label lookup, so a valid sentence for an unknown label still counts as
        // reception.
        TargetTable.RadarOwnShip[radar].ttmFresh = 10;
        const int number = std::atoi(f[0].c_str());
        int id = base + number;
        // With association on, the sentence number is a label number that the connector maps to a
        // target id, negative if there is none. Otherwise number 7 with base 1000 is simply target
        // 1007.
        if (TargetTable.TargetConnector.associationEnabled) {
            id = TargetTable.TargetConnector.TargetOfLabelNumber(radar, number);
            if (id < 0)
                return 0;
        }
        const float factor = UnitFactor(f[9]);
        // Keeps an empty field apart from a real 0 by storing kNotAvailable.
        auto value = [](const std::string& s, float scale) { return s.empty() ? kNotAvailable : Number(s) * scale; };
        TargetReportRecord& r = TargetTable.TargetReport;
        r = TargetReportRecord{};
        r.number = static_cast<std::uint32_t>(id);
        r.distance = value(f[1], factor);
        r.bearing = value(f[2], 1.0f);
        r.speed = value(f[4], factor);
        r.course = value(f[5], 1.0f);
        r.cpa = value(f[7], factor);
        r.tcpa = value(f[8], 1.0f);
        r.bearingRef = bearing ? f[3][0] : 'U';
        r.courseRef = course ? f[6][0] : 'U';
        r.status = f[11][0];
        CopyTargetText(r.label, sizeof r.label, f[10].c_str());
        r.fromTtd = false;
        r.referenceTarget = f[12] == "R";
        r.acquisitionType = f[14].empty() ? 'N' : f[14][0];
        return UpdateRadarTarget(radar);
    } catch (...) {
        return 0;
    }
}

// Walks the payload record by record. The top two bits of the first character give the type: type
// 0 takes 15 characters and is stored, type 1 takes 7 and is skipped. An unknown type or a cut-off
// record ends the walk, because the next start cannot be found. A type 0 record with bad values is
// passed over and the following ones are still read.
int DecodeTtdPayload(int base, const std::string& payload)
{
    int result = 0;
    std::size_t at = 0;
    while (at < payload.size()) {
        const unsigned type = SixBitValue(payload[at]) >> 4;
        const std::size_t chars = type == 0 ? 15 : type == 1 ? 7 : 0;
        if (chars == 0 || at + chars > payload.size())
            break;
        if (type == 0) {
            AisPayload bits;
            bits.Unpack(payload.substr(at, chars).c_str());
            int one = 0;
            if (StoreTtdRecord(base, bits, one))
                result |= one;
        }
        at += chars;
    }
    return result;
}

// A single-part sentence is decoded at once. Parts of a longer message go to the collector of
// their radar, and the call returns 0 until the collector reports it complete.
int ParseTtd(int radar, int base, const char* sentence)
{
    if (radar < 0 || radar > 1 || sentence == nullptr || !TargetTable.TargetConnector.associationEnabled)
        return 0;
    try {
        Fields f;
        if (!ReadSentenceFields(sentence, 17, f) || f.size() < 5)
            return 0;
        const int total = HexCount(f[0]);
        const int number = HexCount(f[1]);
        // The sequence digit ties the parts of one message together, so it must be empty for a
        // single part and one digit otherwise.
        const bool sequenceOk = total == 1 ? f[2].empty() : f[2].size() == 1 && f[2][0] >= '0' && f[2][0] <= '9';
        const bool payloadOk = !f[3].empty() && f[3].size() <= 60 && !FieldNotSixBit(f[3].c_str(), Len(f[3]));
        if (total == 0 || number == 0 || number > total || !sequenceOk || !payloadOk ||
            !(f[4].size() == 1 && f[4][0] >= '0' && f[4][0] <= '5'))
            return 0;
        TargetTable.RadarOwnShip[radar].ttdFresh = 10;
        if (total == 1)
            return DecodeTtdPayload(base, f[3]);
        encaps_collector& collector = TargetTable.RadarOwnShip[radar].ttdParts;
        collector.AddPart(f[3], f[4][0] - '0', total, number, f[2][0] - '0');
        return collector.IsComplete() ? DecodeTtdPayload(base, collector.Payload()) : 0;
    } catch (...) {
        return 0;
    }
}

// Reads pairs of target number and label. The return value is 0 even when labels were applied.
int ParseTlb(int radar, int base, const char* sentence)
{
    if (radar < 0 || radar > 1 || sentence == nullptr || !TargetTable.TargetConnector.associationEnabled)
        return 0;
    try {
        Fields f;
        if (!ReadSentenceFields(sentence, 9, f) || f.size() < 2 || f.size() % 2 != 0)
            return 0;
        std::vector<TlbLabel> labels;
        for (std::size_t i = 0; i < f.size(); i += 2) {
            // Leading zeros are allowed, hence the generous length. The strtol test comes first
            // because it saturates on huge numbers, so atoi below sees at most 9999.
            if (!DigitsOnly(f[i], 1, 77) || std::strtol(f[i].c_str(), nullptr, 10) > 9999)
                return 0;
            labels.push_back(ReadLabel(base + std::atoi(f[i].c_str()), f[i + 1]));
        }
        // Applied only after all pairs were read, so a bad number in the last pair leaves the
        // earlier targets unchanged. If a target appears twice, its labels are applied in sentence
        // order.
        for (const TlbLabel& l : labels)
            ApplyLabel(radar, l);
    } catch (...) {
    }
    return 0;
}

// Counters stop at 0. An OSD sentence sets 5, so the fifth step without a new one withdraws the
// validity flags and references, once; the old numbers stay in place. The TTD and TTM counters are
// only lowered here.
void CountDownRadarOwnShipAges()
{
    for (RadarOwnShipRecord& own : TargetTable.RadarOwnShip) {
        if (own.osdFresh > 0 && --own.osdFresh == 0) {
            own.headingValid = false;
            own.setDriftValid = false;
            own.courseRef = own.speedRef = 'N';
        }
        if (own.ttdFresh > 0)
            --own.ttdFresh;
        if (own.ttmFresh > 0)
            --own.ttmFresh;
    }
}
