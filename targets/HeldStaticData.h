// Static and voyage data (messages 5 and 24) of vessels that have no slot yet: a vessel's static report
// often comes before its first position report, and is kept until that position gives it a slot.
#pragma once

#include "targets/TargetTable.h"

#include <cstdint>

// What was held for one vessel: its last message 5, its last part A and its last part B of message 24.
struct HeldStaticData {
    std::uint32_t mmsi = 0;
    bool hasVoyage = false;
    bool hasPartA = false;
    bool hasPartB = false;
    AisStaticData voyage;
    AisStaticData partA;
    AisStaticData partB;
};

// Keeps the static data of message `type` (5 or 24; for 24 the part is told by data.imo, 1 A, 2 B) for
// the MMSI. When the store is full the vessel held longest gives way.
void HoldStaticData(std::uint32_t mmsi, int type, const AisStaticData& data);

// Hands over and forgets what was held for the MMSI; false when nothing was.
bool TakeHeldStaticData(std::uint32_t mmsi, HeldStaticData& out);

// Forgets everything held (with the target table's reset).
void ClearHeldStaticData();
