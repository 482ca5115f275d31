// The AIS vessel register in the user-object database.
#include "voyage/AisRegister.h"

#include "platform/isam/IsamTypes.h"
#include "userdb/UserDatabase.h"

#include <algorithm>
#include <cstring>

namespace {

// Written into each record that FillRecord prepares.
constexpr std::uint8_t kStoredMarker = 99;

// Overwrites the fields listed here and leaves the rest of the target record alone, so a caller
// updating a stored vessel has to read it first. The copies take the size of the target field, so
// the source fields must be at least as long.
void FillRecord(const AisRegisterRecord& from, AisVesselRecord& to)
{
    const AisStaticData& d = from.staticData;
    to.mmsi = static_cast<std::int32_t>(from.mmsi);
    to.imo = from.imo;
    std::memcpy(to.callSign, d.callSign, sizeof to.callSign);
    std::memcpy(to.name, d.name, sizeof to.name);
    std::memcpy(to.destination, d.destination, sizeof to.destination);
    to.shipType = d.shipType;
    to.etaMonth = d.etaMonth;
    to.etaDay = d.etaDay;
    to.etaHour = d.etaHour;
    to.etaMinute = d.etaMinute;
    to.toBow = static_cast<std::int16_t>(d.dimBow);
    to.toStern = static_cast<std::int16_t>(d.dimStern);
    to.toPort = d.dimPort;
    to.toStarboard = d.dimStarboard;
    to.draught = d.draught;
    to.marker = kStoredMarker;
    to.lastUpdate = static_cast<std::uint32_t>(from.time);
    to.dte = from.dte;
    to.targetValue80 = static_cast<std::uint8_t>(from.navStatus);
}

} // namespace

// Packs the MMSI in the machine's byte order and then has it transformed for the index. A key is
// transformed once, here, and goes to the index calls as it is.
AisRegisterKey AisKeyOfMmsi(std::int32_t mmsi)
{
    AisRegisterKey key;
    key.index = kAisByMmsi;
    std::memcpy(key.bytes, &mmsi, sizeof mmsi);
    UserIsam.TransformKey(key.index, key.bytes);
    return key;
}

// Builds a search key from typed text. Names use up to 12 characters and call signs up to 8, and
// longer text is cut. Any other index takes the text as a decimal number that ends at the first
// character that is not a digit: "2440x" gives 2440, and text without leading digits gives 0.
AisRegisterKey AisKeyOfText(int index, const char* text)
{
    AisRegisterKey key;
    key.index = index;
    if (index == kAisByName || index == kAisByCallSign) {
        const std::size_t width = index == kAisByName ? 12 : 8;
        std::memcpy(key.bytes, text, std::min(std::strlen(text), width));
    } else {
        std::uint32_t value = 0;
        for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
            // Computed in 64 bits and then cut to 32, so a number that is too long wraps around:
            // 4294967297 becomes 1.
            const std::uint64_t next = static_cast<std::uint64_t>(value) * 10 + static_cast<unsigned>(*c - '0');
            value = static_cast<std::uint32_t>(next);
        }
        std::memcpy(key.bytes, &value, sizeof value);
    }
    UserIsam.TransformKey(key.index, key.bytes);
    return key;
}

// Looks the vessel up by its exact MMSI. When it is not found, out is left untouched.
bool FindAisRegisterRecord(std::uint32_t mmsi, AisRegisterRecord& out)
{
    AisVesselRecord r{};
    const AisRegisterKey key = AisKeyOfMmsi(static_cast<std::int32_t>(mmsi));
    if (UserIsam.GetRecord(kAisByMmsi, key.bytes, &r) != kIsamOk)
        return false;
    out.mmsi = static_cast<std::uint32_t>(r.mmsi);
    out.imo = r.imo;
    std::memcpy(out.staticData.callSign, r.callSign, sizeof r.callSign);
    std::memcpy(out.staticData.name, r.name, sizeof r.name);
    std::memcpy(out.staticData.destination, r.destination, sizeof r.destination);
    out.staticData.mmsi = r.mmsi;
    out.staticData.imo = r.imo;
    out.staticData.shipType = r.shipType;
    out.staticData.dimBow = static_cast<std::uint16_t>(r.toBow);
    out.staticData.dimStern = static_cast<std::uint16_t>(r.toStern);
    out.staticData.dimPort = r.toPort;
    out.staticData.dimStarboard = r.toStarboard;
    out.staticData.draught = r.draught;
    out.dte = r.dte;
    out.time = static_cast<std::int32_t>(r.lastUpdate);
    return true;
}

// Adds the vessel or updates the one with the same MMSI. With the AIS file closed it does nothing.
void StoreAisRegisterRecord(const AisRegisterRecord& record)
{
    if (!UserIsam.IsOpen(kAisFile))
        return;
    AisVesselRecord r{};
    const AisRegisterKey key = AisKeyOfMmsi(static_cast<std::int32_t>(record.mmsi));
    // The lookup does two jobs: it decides between rewriting and adding, and it loads the old
    // record so that fields FillRecord does not set survive the update.
    const bool there = UserIsam.GetRecord(kAisByMmsi, key.bytes, &r) == kIsamOk;
    FillRecord(record, r);
    // ReWriteRecord is given no key. It depends on the lookup above having found the record, so no
    // other access to this file belongs in between.
    if (there)
        UserIsam.ReWriteRecord(kAisFile, &r);
    else
        UserIsam.AddRecord(kAisFile, &r);
}

// Gives the target code its way into the register through the two hooks.
void ConnectAisRegister()
{
    TargetHooks.registerFind = FindAisRegisterRecord;
    TargetHooks.registerStore = StoreAisRegisterRecord;
}

// Strictly beyond the key in either direction: a record equal to the key is skipped.
bool SeekAisRegister(const AisRegisterKey& key, bool up, AisVesselRecord* out)
{
    return (up ? UserIsam.GetGTRecord(key.index, key.bytes, out) : UserIsam.GetLTRecord(key.index, key.bytes, out)) ==
           kIsamOk;
}

// Moves from the vessel with this MMSI to its neighbour in the order of the chosen index. If the
// vessel is not stored, the one with the next higher MMSI is returned, whatever index and up say.
bool StepAisRegister(std::int32_t mmsi, int index, bool up, AisVesselRecord* out)
{
    const AisRegisterKey key = AisKeyOfMmsi(mmsi);
    if (UserIsam.GetRecord(kAisByMmsi, key.bytes, out) != kIsamOk)
        return UserIsam.GetGTRecord(kAisByMmsi, key.bytes, out) == kIsamOk;
    // The current record now sits in the MMSI order; it is found again in the order of the field.
    if (index != kAisByMmsi) {
        // The key is rebuilt from the record just read, with the same widths as in AisKeyOfText:
        // 12 bytes of name, 4 of IMO number, 8 of call sign.
        AisRegisterKey there;
        there.index = index;
        if (index == kAisByName)
            std::memcpy(there.bytes, out->name, 12);
        else if (index == kAisByImo)
            std::memcpy(there.bytes, &out->imo, 4);
        else
            std::memcpy(there.bytes, out->callSign, 8);
        UserIsam.TransformKey(index, there.bytes);
        AisVesselRecord same{};
        // Several vessels can share a name or IMO number, so the search may land on another one
        // with the same key. The empty loop steps on until the MMSI matches, for example past
        // 244000001 to 244000002 when both have IMO 9000001.
        for (std::int16_t s = UserIsam.GetGTERecord(index, there.bytes, &same); s == kIsamOk && same.mmsi != out->mmsi;
             s = UserIsam.NextRecord(index, &same)) {
        }
        // The index ran out without the vessel, so there is no place to step from.
        if (same.mmsi != out->mmsi)
            return false;
    }
    // Steps from the place the lookup or the loop above has just set in this index. False means
    // that there is no further record in that direction.
    return (up ? UserIsam.NextRecord(index, out) : UserIsam.PreviousRecord(index, out)) == kIsamOk;
}
