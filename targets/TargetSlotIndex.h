// Where a target number stands in the target table, so that a report finds its slot, and a new target the
// first free slot, without walking the 2000 slots. A slot's id and mmsi are changed only by the table's
// functions, which keep the index; code that writes them itself calls RebuildTargetSlotIndex afterwards.
#pragma once

#include <cstdint>

// A slot's id changed (-1: the slot is free).
void IndexSlotId(int slot, std::int32_t oldId, std::int32_t newId);
// A slot's MMSI changed (0: none).
void IndexSlotMmsi(int slot, std::uint32_t oldMmsi, std::uint32_t newMmsi);
// The slot holding this id or MMSI, -1 when none does.
int IndexedSlotOfId(std::int32_t id);
int IndexedSlotOfMmsi(std::uint32_t mmsi);
// The lowest free slot (id -1), -1 when the table is full.
int FirstFreeSlot();
// Reads ids and MMSIs of slots 0..1999 afresh from the table.
void RebuildTargetSlotIndex();
