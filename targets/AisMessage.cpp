// Decoding of AIS messages (ITU-R M.1371) into the decoded-message record and the target table.
#include "targets/AisMessage.h"

#include "common/ButtonPairs.h"
#include "platform/geodesy/cmgbase.h"
#include "state/MainWindowLink.h"
#include "state/SetupParameters.h"
#include "targets/AisBits.h"
#include "targets/OwnVesselAis.h"
#include "targets/TargetHooks.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Turns an armoured AIS payload into a filled AisMessageRecord and passes it to the target table.
// DecodeAisMessage counts the message and calls DecodeAndApply, which unpacks the bits, refuses
// types, lengths and senders it cannot use and picks a decoder by type. The decoder copies bit
// fields into the record, converts a position if there is one and ends in UpdateAisTarget;
// own-ship reports go to the kOwnAisSlot entry instead, and safety texts to ShowAisTextMessage.
// The record belongs to the caller and is not cleared here as a whole, so values of an earlier
// message remain wherever a decoder does not overwrite them. The counters, the last text, the
// alarm and the optional hooks are shared through aisDecoder.
AisDecoderState aisDecoder;

namespace {

// The two source numbers also index AisMessagesDecoded.
constexpr int kSourceVdm = 1;
constexpr int kSourceVdo = 2;

// One message being decoded: its bits, where it came from and the record it goes into.
struct Decoding {
    AisPayload bits;
    int fillBits = 0;
    int source = 0;
    // Decoders write straight into the caller's record, so a message refused for its position has
    // still changed it.
    AisMessageRecord& m;

    std::uint32_t Field(int bit, int count) const { return bits.Field(bit, count); }
    void Text(char* out, int bit, int count) const { bits.Text(out, bit, count); }

    // Whole 6-bit characters of the message from message bit `bit` on; the fill bits are not message bits.
    int TextCharactersFrom(int bit) const
    {
        // A fill count outside 0 to 5 is taken as 0. For example, 20 characters with 2 fill bits
        // leave 120 - 2 - 72 = 46 bits from bit 72 on, which is 7 whole characters.
        const int fill = fillBits >= 0 && fillBits <= 5 ? fillBits : 0;
        const int count = bits.Chars() * 6 - fill - bit;
        return count > 0 ? count / 6 : 0;
    }

    // The values are still unsigned here. ConvertPosition has to follow, as it recognises the
    // missing-position values and then restores the sign.
    void ReadPosition(int lonBit, int latBit)
    {
        m.lonRaw = static_cast<std::int32_t>(Field(lonBit, 28));
        m.latRaw = static_cast<std::int32_t>(Field(latBit, 27));
    }

    bool ConvertPosition(bool stationFormat) { return ConvertAisPosition(m, source, stationFormat); }
};

// The message bits a type needs for the fields taken from it; shorter payloads are refused.
int RequiredBits(const AisPayload& payload, int type)
{
    // Most figures are the end of the last field that is read: in messages 1 to 3 the time stamp
    // at bit 137 with 6 bits gives 143. The result 0 means that the message is not handled at all.
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 9:
        return 143;
    case 5:
        return 420; // some stations leave out the last bits of the destination and the DTE
    case 8:
        // Enough to read the application identifier; DecodeMetHydro checks the full length once it
        // knows the format.
        return 56;
    case 12:
        // The text starts here, so a message without any text still passes.
        return 72;
    case 14:
        return 40;
    case 18:
        return 139;
    case 21:
        return 270;
    case 24:
        // Read before the length is checked: a payload ending before bit 38 gives 0, counts as
        // part A and is then refused as too short.
        switch (payload.Field(38, 2)) {
        case 0:
            return 160;
        case 1:
            return 162;
        default:
            return 0; // only parts A (0) and B (1) exist
        }
    default:
        return 0;
    }
}

std::uint16_t Heading(std::uint32_t raw)
{
    // Whole degrees become tenths, the unit of cog: 359 is stored as 3590. 511 means not available
    // and must not be scaled.
    return static_cast<std::uint16_t>(raw == 511 ? kHeadingNotInReport : raw * 10);
}

void SetReportNumber(std::uint32_t number)
{
    // Decoders with a position call this only after the conversion succeeded, so a refused
    // position leaves the previous number and status in place.
    TargetTable.TargetReport.number = number;
    TargetTable.TargetReport.status = 'T';
}

// Messages 1, 2, 3.
int DecodePositionReport(Decoding& in)
{
    AisMessageRecord& m = in.m;
    m.repeat = static_cast<std::uint8_t>(in.Field(6, 2));
    m.mmsi = in.Field(8, 30);
    m.navStatus = static_cast<std::int8_t>(in.Field(38, 4));
    // The cast to a signed byte restores the sign: 253 becomes -3.
    m.rot = static_cast<std::int8_t>(in.Field(42, 8));
    m.sog = static_cast<std::uint16_t>(in.Field(50, 10));
    m.posAccuracy = static_cast<std::uint8_t>(in.Field(60, 1));
    in.ReadPosition(61, 89);
    m.cog = static_cast<std::uint16_t>(in.Field(116, 12));
    m.heading = Heading(in.Field(128, 9));
    m.timeStamp = static_cast<std::uint8_t>(in.Field(137, 6));
    if (in.source == kSourceVdo) {
        Arpa_typ& own = TargetTable[kOwnAisSlot];
        // Must come before the raw values are copied below, because it replaces them with their
        // signed form. For the own ship it makes no distance check.
        const bool valid = in.ConvertPosition(false);
        own.mmsi = m.mmsi;
        own.navStatus = m.navStatus;
        own.lonRaw = m.lonRaw;
        own.latRaw = m.latRaw;
        // A position not available is none: the record's last position is another vessel's.
        own.aisPos = valid ? m.pos : GeoPoint{};
        own.cog = m.cog;
        own.sog = m.sog;
        own.heading = m.heading;
        own.rot = m.rot;
        own.timeStamp = m.timeStamp;
        own.posAccuracy = m.posAccuracy;
        own.aisFlags = m.aisFlags;
        own.repeat = m.repeat;
        // Runs even without a valid position; the other fields are already in the table, and the
        // flag tells that the position is missing.
        ApplyOwnVesselAisReport(valid);
        return valid ? 1 : 0;
    }
    if (!in.ConvertPosition(false))
        return 0;
    SetReportNumber(m.mmsi);
    return UpdateAisTarget(kKindAisVessel, m);
}

int DecodeStaticVoyage(Decoding& in)
{
    AisMessageRecord& m = in.m;
    AisStaticData& d = m.staticData;
    d = AisStaticData{};
    m.repeat = static_cast<std::uint8_t>(in.Field(6, 2));
    // The sender goes into the static data only. m.mmsi is not written here and may still hold the
    // number of an earlier message.
    d.mmsi = static_cast<std::int32_t>(in.Field(8, 30));
    d.imo = static_cast<std::int32_t>(in.Field(40, 30));
    // Seven characters of 6 bits end at 70 + 42 = 112, where the name starts. The target needs
    // room for one more byte, the NUL.
    in.Text(d.callSign, 70, 7);
    in.Text(d.name, 112, 20);
    d.shipType = static_cast<std::uint8_t>(in.Field(232, 8));
    d.dimBow = static_cast<std::uint16_t>(in.Field(240, 9));
    d.dimStern = static_cast<std::uint16_t>(in.Field(249, 9));
    d.dimPort = static_cast<std::uint8_t>(in.Field(258, 6));
    d.dimStarboard = static_cast<std::uint8_t>(in.Field(264, 6));
    d.epfd = static_cast<std::uint8_t>(in.Field(270, 4));
    d.etaMonth = static_cast<std::uint8_t>(in.Field(274, 4));
    d.etaDay = static_cast<std::uint8_t>(in.Field(278, 5));
    d.etaHour = static_cast<std::uint8_t>(in.Field(283, 5));
    d.etaMinute = static_cast<std::uint8_t>(in.Field(288, 6));
    d.draught = static_cast<std::uint8_t>(in.Field(294, 8));
    // With the shortest accepted payload of 420 bits the last character starts at bit 416 and
    // lacks two bits, which read as 0; so does the DTE at bit 422.
    in.Text(d.destination, 302, 20);
    d.dte = static_cast<std::uint8_t>(in.Field(422, 1));
    if (in.source == kSourceVdo) {
        Arpa_typ& own = TargetTable[kOwnAisSlot];
        own.staticData = d;
        CopyTargetText(own.label, sizeof own.label, d.name);
        RefreshTargetDialog(kOwnAisSlot);
        // The result is 0 although the own entry was updated: the own ship's static data does not
        // go through UpdateAisTarget.
        return 0;
    }
    SetReportNumber(static_cast<std::uint32_t>(d.mmsi));
    CopyTargetText(TargetTable.TargetReport.label, sizeof TargetTable.TargetReport.label, d.name);
    return UpdateAisTarget(kKindAisStatic, m);
}

int DecodeSarAircraft(Decoding& in)
{
    AisMessageRecord& m = in.m;
    m.repeat = static_cast<std::uint8_t>(in.Field(6, 2));
    m.mmsi = in.Field(8, 30);
    m.heading = static_cast<std::uint16_t>(in.Field(38, 12)); // altitude in metres
    // Message 9 gives whole knots where messages 1 to 3 give tenths; the number is stored as sent.
    m.sog = static_cast<std::uint16_t>(in.Field(50, 10));
    m.posAccuracy = static_cast<std::uint8_t>(in.Field(60, 1));
    in.ReadPosition(61, 89);
    m.cog = static_cast<std::uint16_t>(in.Field(116, 12));
    m.timeStamp = static_cast<std::uint8_t>(in.Field(128, 6));
    // A single bit, 0 or 1, and not a rate of turn. Readers have to look at navStatus before using
    // rot or heading.
    m.rot = static_cast<std::int8_t>(in.Field(134, 1));
    m.staticData.dte = static_cast<std::uint8_t>(in.Field(142, 1));
    m.navStatus = kNavSarAircraft;
    if (!in.ConvertPosition(false))
        return 0;
    SetReportNumber(m.mmsi);
    return UpdateAisTarget(kKindAisVessel, m);
}

// From the speed to the time stamp the fields lie four bits earlier than in messages 1 to 3: the
// speed is at 46 instead of 50.
int DecodeClassB(Decoding& in)
{
    AisMessageRecord& m = in.m;
    m.repeat = static_cast<std::uint8_t>(in.Field(6, 2));
    m.mmsi = in.Field(8, 30);
    m.sog = static_cast<std::uint16_t>(in.Field(46, 10));
    m.posAccuracy = static_cast<std::uint8_t>(in.Field(56, 1));
    in.ReadPosition(57, 85);
    m.cog = static_cast<std::uint16_t>(in.Field(112, 12));
    m.heading = Heading(in.Field(124, 9));
    m.timeStamp = static_cast<std::uint8_t>(in.Field(133, 6));
    // Message 18 has neither a rate of turn nor a navigational status, so fixed values replace
    // what an earlier message left.
    m.rot = kRotNotAvailable;
    m.navStatus = kNavClassB;
    if (!in.ConvertPosition(false))
        return 0;
    SetReportNumber(m.mmsi);
    return UpdateAisTarget(kKindAisVessel, m);
}

// Characters of the name extension of message 21 at most.
constexpr int kAidNameExtensionChars = 14;

// The record keeps the first 20 characters of the name; the name with its extension goes only into
// the report label.
int DecodeAidToNavigation(Decoding& in)
{
    AisMessageRecord& m = in.m;
    AisStaticData& d = m.staticData;
    // Only the name, type and dimensions come with the message: nothing of an earlier vessel's data stays.
    d = AisStaticData{};
    m.repeat = static_cast<std::uint8_t>(in.Field(6, 2));
    m.mmsi = in.Field(8, 30);
    d.shipType = static_cast<std::uint8_t>(in.Field(38, 5));
    in.Text(d.name, 43, 20);
    // A name of more than 20 characters goes on in the extension behind the fixed fields.
    char name[sizeof d.name + kAidNameExtensionChars] = {};
    std::memcpy(name, d.name, sizeof d.name);
    // A shorter name was ended by an at sign or lost trailing blanks, so it has no continuation.
    // The extension overwrites the NUL at index 20; 20 + 14 characters and a new NUL need 35
    // bytes. With no extension bits only the NUL is written again.
    if (std::strlen(d.name) == 20)
        in.Text(name + 20, 272, std::min(kAidNameExtensionChars, in.TextCharactersFrom(272)));
    CopyTargetText(TargetTable.TargetReport.label, sizeof TargetTable.TargetReport.label, name);
    m.posAccuracy = static_cast<std::uint8_t>(in.Field(163, 1));
    in.ReadPosition(164, 192);
    d.dimBow = static_cast<std::uint16_t>(in.Field(219, 9));
    d.dimStern = static_cast<std::uint16_t>(in.Field(228, 9));
    d.dimPort = static_cast<std::uint8_t>(in.Field(237, 6));
    d.dimStarboard = static_cast<std::uint8_t>(in.Field(243, 6));
    m.timeStamp = static_cast<std::uint8_t>(in.Field(253, 6));
    std::uint8_t flags = in.Field(259, 1) ? 2 : 0;
    const std::uint32_t regional = in.Field(260, 8);
    // Both patterns can match at once: 0xFE adds 4 and 8, while 0xE6 adds only 4 and 0xF8 only 8.
    if ((regional & 0xE6) == 0xE6)
        flags += 4;
    if ((regional & 0xF8) == 0xF8)
        flags += 8;
    if (in.Field(269, 1))
        flags += 1;
    if (!in.ConvertPosition(false))
        return 0;
    m.navStatus = kNavAidToNavigation;
    m.rot = kRotNotAvailable;
    m.sog = 0;
    m.cog = 0;
    m.heading = kHeadingNotInReport;
    // Replaces the channel that DecodeAndApply had put into this field.
    m.aisFlags = flags;
    SetReportNumber(m.mmsi);
    return UpdateAisTarget(kKindAisStation, m);
}

int DecodeStaticReport(Decoding& in)
{
    AisMessageRecord& m = in.m;
    AisStaticData& d = m.staticData;
    d = AisStaticData{};
    // Message 24 has no draught, so this value stands in place of the 0 left by clearing.
    d.draught = 255;
    m.repeat = static_cast<std::uint8_t>(in.Field(6, 2));
    d.mmsi = static_cast<std::int32_t>(in.Field(8, 30));
    if (in.Field(38, 2) == 0) {
        in.Text(d.name, 40, 20);
        // No IMO number comes with this message; the field tells the two parts apart, 1 for part A
        // and 2 for part B.
        d.imo = 1;
        CopyTargetText(TargetTable.TargetReport.label, sizeof TargetTable.TargetReport.label, d.name);
    } else {
        // This can only be part B, as RequiredBits refuses parts 2 and 3. Part B brings no name,
        // so the report label stays as it was.
        d.shipType = static_cast<std::uint8_t>(in.Field(40, 8));
        char vendor[8];
        in.Text(vendor, 48, 7);
        // The message has no destination, so that field carries the vendor text: at most 7 + 12 =
        // 19 characters.
        std::snprintf(d.destination, sizeof d.destination, "%s AiS class B", vendor);
        in.Text(d.callSign, 90, 7);
        d.dimBow = static_cast<std::uint16_t>(in.Field(132, 9));
        d.dimStern = static_cast<std::uint16_t>(in.Field(141, 9));
        d.dimPort = static_cast<std::uint8_t>(in.Field(150, 6));
        d.dimStarboard = static_cast<std::uint8_t>(in.Field(156, 6));
        d.imo = 2;
    }
    SetReportNumber(static_cast<std::uint32_t>(d.mmsi));
    return UpdateAisTarget(kKindAisStatic, m);
}

// One meteorological and hydrographic value: start bits of the older (FI 11) and newer (FI 31) format.
struct MetField {
    int bit11;
    int bit31;
    int width;
};

void ReadMetHydro(const Decoding& in, bool newer, char channel, MetHydroData& d)
{
    // Picks the start bit by format. A second width is given only where the newer format uses a
    // different one; 0 means the same width in both.
    auto get = [&in, newer](MetField f, int width31 = 0) {
        return in.Field(newer ? f.bit31 : f.bit11, newer && width31 ? width31 : f.width);
    };
    auto u8 = [&](MetField f) { return static_cast<std::uint8_t>(get(f)); };
    auto u16 = [&](MetField f, int width31 = 0) { return static_cast<std::uint16_t>(get(f, width31)); };
    // The newer format has a position accuracy bit at 105, which moves everything from here on by
    // one bit. Values are stored as raw bits, without scaling or sign.
    d.day = u8({105, 106, 5});
    d.hour = u8({110, 111, 5});
    d.minute = u8({115, 116, 6});
    d.averageWind = u8({121, 122, 7});
    d.windGust = u8({128, 129, 7});
    d.windDirection = u16({135, 136, 9});
    d.gustDirection = u16({144, 145, 9});
    d.airTemperature = u16({153, 154, 11});
    d.humidity = u8({164, 165, 7});
    d.dewPoint = u16({171, 172, 10});
    d.airPressure = u16({181, 182, 9});
    d.pressureTendency = u8({190, 191, 2});
    d.visibility = u8({192, 193, 8});
    // Here 9 bits grow to 12, so the shift between the formats goes from one bit to four: the next
    // field starts at 200 + 9 = 209 or 201 + 12 = 213.
    d.waterLevel = u16({200, 201, 9}, 12);
    d.waterLevelTrend = u8({209, 213, 2});
    d.surfaceCurrentSpeed = u8({211, 215, 8});
    d.surfaceCurrentDirection = u16({219, 223, 9});
    d.current2Speed = u8({228, 232, 8});
    d.current2Direction = u16({236, 240, 9});
    d.current2Level = u8({245, 249, 5});
    d.current3Speed = u8({250, 254, 8});
    d.current3Direction = u16({258, 262, 9});
    d.current3Level = u8({267, 271, 5});
    d.waveHeight = u8({272, 276, 8});
    d.wavePeriod = u8({280, 284, 6});
    d.waveDirection = u16({286, 290, 9});
    d.swellHeight = u8({295, 299, 8});
    d.swellPeriod = u8({303, 307, 6});
    d.swellDirection = u16({309, 313, 9});
    d.seaState = u8({318, 322, 4});
    d.waterTemperature = u16({322, 326, 10});
    d.precipitation = u8({332, 336, 3});
    d.salinity = u16({335, 339, 9});
    d.ice = u8({344, 348, 2});
    // Holds channel and format in one number: channel 'A' (65) stays 65 for the older format and
    // becomes 85 for the newer one.
    d.format = static_cast<std::uint8_t>(newer ? channel + 20 : channel);
}

int DecodeMetHydro(Decoding& in, char channel)
{
    AisMessageRecord& m = in.m;
    // Only area code 1, the international one, is read; the function numbers below have this
    // meaning under that code alone.
    if (in.Field(40, 10) != 1)
        return 0;
    const std::uint32_t fi = in.Field(50, 6);
    if (fi != 11 && fi != 31)
        return 0;
    const bool newer = fi == 31;
    // The end of the ice field, the last one read: 344 + 2 or 348 + 2.
    const int needed = newer ? 350 : 346;
    if (in.bits.Chars() * 6 < needed) {
        ++aisDecoder.AisMessagesTruncated;
        return 0;
    }
    m.repeat = static_cast<std::uint8_t>(in.Field(6, 2));
    const std::uint32_t mmsi = in.Field(8, 30);
    // The two formats send the coordinates in opposite order: the older one has latitude first,
    // the newer one longitude.
    const std::uint32_t lonRaw = in.Field(newer ? 56 : 80, 25);
    const std::uint32_t latRaw = in.Field(newer ? 81 : 56, 24);
    // A base station may send for several stations: their positions keep them apart.
    const std::uint32_t key = mmsi < 100000000u ? mmsi + lonRaw + latRaw : mmsi;

    // A stored record is kept as the base for the new values; if none is found, or no hook is set,
    // the data starts empty. The answer is also passed on to stationStore.
    const bool existed =
        aisDecoder.AisDecoderHooks.stationFind && aisDecoder.AisDecoderHooks.stationFind(key, m.metData);
    if (!existed)
        m.metData = MetHydroData{};
    ReadMetHydro(in, newer, channel, m.metData);
    if (aisDecoder.AisDecoderHooks.stationStore)
        aisDecoder.AisDecoderHooks.stationStore(key, m.metData, existed);

    const int slot = IndexedSlotOfMmsi(key);
    // The slot from the index counts only if it is in use and still carries this key. A station
    // already in the table gets just a mark and a dialog refresh; its position is not converted
    // again.
    if (slot >= 0 && TargetTable[slot].id >= 0 && TargetTable[slot].mmsi == key) {
        TargetTable[slot].staticData.epfd = kEpfdMetHydroReceived;
        RefreshTargetDialog(slot);
        return 0;
    }
    // The key and not the sender's number, so that stations behind one base station become
    // separate targets.
    m.mmsi = key;
    m.lonRaw = static_cast<std::int32_t>(lonRaw);
    m.latRaw = static_cast<std::int32_t>(latRaw);
    m.posAccuracy = static_cast<std::uint8_t>(newer ? in.Field(105, 1) : 0);
    m.staticData = AisStaticData{};
    std::snprintf(m.staticData.name, sizeof m.staticData.name, "METO/HYDRO");
    CopyTargetText(TargetTable.TargetReport.label, sizeof TargetTable.TargetReport.label, m.staticData.name);
    if (!in.ConvertPosition(true))
        return 0;
    m.navStatus = kNavMetHydro;
    m.rot = kRotNotAvailable;
    m.sog = 0;
    m.cog = 0;
    m.heading = kHeadingNotInReport;
    // Overwrites the channel, which metData.format still holds.
    m.aisFlags = 1;
    SetReportNumber(key);
    return UpdateAisTarget(kKindAisStation, m);
}

bool ValidSender(std::uint32_t sender)
{
    return sender != 0 && sender != static_cast<std::uint32_t>(SetupParameters.mmsi);
}

int DecodeAddressedSafety(const Decoding& in)
{
    const std::uint32_t sender = in.Field(8, 30);
    if (!ValidSender(sender))
        return 0;
    const std::uint32_t destination = in.Field(40, 30);
    // The shared text is overwritten even when the message is for another vessel;
    // ShowAisTextMessage compares the destination afterwards.
    in.Text(aisDecoder.AisMessageText, 72, in.TextCharactersFrom(72));
    ShowAisTextMessage(sender, destination, 12);
    return 0;
}

int DecodeBroadcastSafety(const Decoding& in)
{
    const std::uint32_t sender = in.Field(8, 30);
    if (!ValidSender(sender))
        return 0;
    in.Text(aisDecoder.AisMessageText, 40, in.TextCharactersFrom(40));
    // A SART, MOB or EPIRB names its target with its text; it is only shown while the device is active.
    if (sender >= 970000000u && sender <= 974000000u && std::strlen(aisDecoder.AisMessageText) <= 31) {
        // If the sender is not yet a target, the text is shown like any other.
        const int slot = FindAisVesselSlot(sender);
        if (slot >= 0) {
            Arpa_typ& t = TargetTable[slot];
            std::snprintf(t.label, sizeof t.label, "%s", aisDecoder.AisMessageText);
            // Status 14 marks an active device in ITU-R M.1371. The label has been updated even
            // when the text is not shown.
            if (t.navStatus != 14)
                return 0;
        }
    }
    ShowAisTextMessage(sender, 0, 14);
    return 0;
}

} // namespace

// False means that the position must not be used. For a missing or impossible position m.pos keeps
// its old value; for one too far away it has already been set. The raw values are changed in place
// to their signed form.
bool ConvertAisPosition(AisMessageRecord& m, int source, bool stationFormat)
{
    const int lonBits = stationFormat ? 25 : 28;
    const int latBits = stationFormat ? 24 : 27;
    // Units are 1/1000 of a minute in the station format and 1/10000 otherwise, times 60 minutes.
    const double unitsPerDegree = stationFormat ? 60000.0 : 600000.0;
    // 181 degrees of longitude and 91 of latitude stand for "not available".
    const auto lonMissing = static_cast<std::int32_t>(181 * unitsPerDegree);
    const auto latMissing = static_cast<std::int32_t>(91 * unitsPerDegree);
    // Compared before the sign is restored; one missing coordinate is enough to refuse both.
    if (m.lonRaw == lonMissing || m.latRaw == latMissing)
        return false;
    // Values from the upper half of the range are negative: with 28 bits, 268435455 minus
    // 268435456 gives -1.
    auto signExtend = [](std::int32_t v, int bits) { return v >= (1 << (bits - 1)) ? v - (1 << bits) : v; };
    m.lonRaw = signExtend(m.lonRaw, lonBits);
    m.latRaw = signExtend(m.latRaw, latBits);
    const double lon = m.lonRaw / unitsPerDegree;
    const double lat = m.latRaw / unitsPerDegree;
    // Whatever lies off the earth is as good as no position.
    if (lon < -180.0 || lon > 180.0 || lat < -90.0 || lat > 90.0)
        return false;
    m.pos = GeoPoint{deg2nrm(lon), deg2nrm(lat)};
    // Only reports received from others are limited by distance.
    if (source != kSourceVdm)
        return true;
    float distance = 0.0f, bearing = 0.0f;
    OwnShipRangeBearing(m.pos, distance, bearing);
    // The limit is the largest of the three, so it does not fall below 50 however small the two
    // settings are.
    const float limit = std::max({static_cast<float>(TargetTable.TargetSettings.SleepingHideRange),
                                  TargetTable.TargetSettings.ActivationRange, 50.0f});
    return distance <= limit;
}

std::string AisMessageTimeText(std::int64_t secondsSince1970)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(secondsSince1970);
    const QLocale locale;
    return (locale.toString(at.date(), QLocale::ShortFormat) + "  " +
            locale.toString(at.time(), QLocale::ShortFormat))
        .toStdString();
}

// The caller must have put the text into aisDecoder.AisMessageText first, as only the header is
// built here.
void ShowAisTextMessage(std::uint32_t sender, std::uint32_t destination, int messageType)
{
    if (messageType == 12 && destination != static_cast<std::uint32_t>(SetupParameters.mmsi))
        return;
    char tail[40];
    std::snprintf(tail, sizeof tail, "  %09u  %s", sender, messageType == 12 ? "Ad.Safe" : "Bd.Safe");
    const std::string header = AisMessageTimeText(TargetTable.TargetClock.now) + tail;
    // The message's sender is to be seen: the AIS display goes on, its two buttons down.
    TargetTable.TargetSettings.AisDisplayOn = true;
    SetupParameters.ais_btn_down = true;
    // Both the main window and its button may be absent; the settings above are changed in either
    // case.
    if (MainWindowLink* main = MainWindow()) {
        const MainControlPair ais = main->Control(MainControl::AisBtn);
        if (ais.top)
            SetPair(ais.top, ais.side, true);
    }
    const int slot = FindAisVesselSlot(sender);
    if (slot >= 0) {
        TargetTable.ShownTarget = slot;
    } else {
        // With no target to show, the own entry stands in and its kind marks it as a text sender.
        TargetTable.ShownTarget = kOwnAisSlot;
        TargetTable[kOwnAisSlot].kind = kKindTextSender;
    }
    if (aisDecoder.AisDecoderHooks.messageStore)
        aisDecoder.AisDecoderHooks.messageStore(TargetTable.TargetClock.now,
                                                header + "\n" + aisDecoder.AisMessageText);
    if (aisDecoder.AisDecoderHooks.showTextMessage)
        aisDecoder.AisDecoderHooks.showTextMessage(header, aisDecoder.AisMessageText);
}

namespace {

int DecodeAndApply(const AisArmouredPayload& payload, int source, char channel, AisMessageRecord& message)
{
    Decoding in{.bits = {}, .fillBits = payload.fillBits, .source = source, .m = message};
    in.bits.Unpack(payload.text);
    const int length = in.bits.Chars();
    if (length == 0)
        return 0;
    const int type = static_cast<int>(in.Field(0, 6));
    const bool positionOrStatic = (type >= 1 && type <= 3) || type == 5;
    // Of the own equipment's messages only position and static data are used.
    if (source == kSourceVdo && !positionOrStatic)
        return 0;
    const int required = RequiredBits(in.bits, type);
    // Comes before the length test so that types not handled here do not count as truncated.
    if (required == 0)
        return 0;
    // Fill bits are included in this length. Message 18 needs 139 bits, so 23 characters (138) are
    // refused and 24 (144) pass.
    if (length * 6 < required) {
        ++aisDecoder.AisMessagesTruncated;
        return 0;
    }
    const std::uint32_t mmsi = in.Field(8, 30);
    const auto own = static_cast<std::uint32_t>(SetupParameters.mmsi);
    // Drops messages without a sender, the own ship's messages received back over the air, and
    // own-ship reports that carry another number.
    if (mmsi == 0 || (source == kSourceVdm && mmsi == own) || (source == kSourceVdo && mmsi != own))
        return 0;

    // Up to here the record is untouched, so messages refused above leave it as it was.
    message.type = type;
    message.aisFlags = static_cast<std::uint8_t>(channel);
    // A new type needs a case here and a length in RequiredBits; without the length it is refused
    // before it gets here.
    switch (type) {
    case 1:
    case 2:
    case 3:
        return DecodePositionReport(in);
    case 5:
        return DecodeStaticVoyage(in);
    case 8:
        return DecodeMetHydro(in, channel);
    case 9:
        return DecodeSarAircraft(in);
    case 12:
        return DecodeAddressedSafety(in);
    case 14:
        return DecodeBroadcastSafety(in);
    case 18:
        return DecodeClassB(in);
    case 21:
        return DecodeAidToNavigation(in);
    case 24:
        return DecodeStaticReport(in);
    default:
        return 0;
    }
}

} // namespace

int DecodeAisMessage(const AisArmouredPayload& payload, int source, char channel, AisMessageRecord& message)
{
    if (source != kSourceVdm && source != kSourceVdo)
        return 0;
    // The check above keeps this index in range. The count includes messages that are refused
    // later.
    ++aisDecoder.AisMessagesDecoded[source];
    return DecodeAndApply(payload, source, channel, message);
}

void ShowAisAlarm(int alertNumber, const char* text)
{
    aisDecoder.AisAlarm.shown = true;
    aisDecoder.AisAlarm.alertNumber = alertNumber;
    // A null text becomes an empty one and a long text is cut to the field. The hook below gets
    // this copy, not the caller's pointer.
    std::snprintf(aisDecoder.AisAlarm.text, sizeof aisDecoder.AisAlarm.text, "%s", text ? text : "");
    TargetTable.ShownTarget = kOwnAisSlot;
    TargetTable[kOwnAisSlot].kind = kKindTextSender;
    if (aisDecoder.AisDecoderHooks.showAlarm)
        aisDecoder.AisDecoderHooks.showAlarm(alertNumber, aisDecoder.AisAlarm.text);
}
