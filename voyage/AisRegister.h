// The AIS vessel register: the vessels met, kept by MMSI with their static data and the time last heard.
#pragma once

#include "targets/TargetHooks.h"
#include "userdb/UserObjectRecords.h"

#include <cstdint>

// The target table's look-up and store of the register (rewrite when there, else add).
bool FindAisRegisterRecord(std::uint32_t mmsi, AisRegisterRecord& out);
void StoreAisRegisterRecord(const AisRegisterRecord& record);
// Sets both target-table hooks to the two above.
void ConnectAisRegister();

// A search key of one register index (kAisByName .. kAisByCallSign), from the field's text.
struct AisRegisterKey {
    int index = kAisByName;
    std::uint8_t bytes[16] = {};
};
AisRegisterKey AisKeyOfText(int index, const char* text);
AisRegisterKey AisKeyOfMmsi(std::int32_t mmsi);

// Up: the first record whose key is greater than the key; down: the last one whose key is less.
bool SeekAisRegister(const AisRegisterKey& key, bool up, AisVesselRecord* out);
// The record with the MMSI and then the next (up) or previous (down) in the order of `index`; without that
// MMSI, the first record with a greater one. `out` holds what the searches found; false when the last
// search found nothing.
bool StepAisRegister(std::int32_t mmsi, int index, bool up, AisVesselRecord* out);
