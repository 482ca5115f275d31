// Applying a target report to the target table.
#pragma once

#include <cstddef>
#include <cstdint>

// Applies TargetReport (and for AIS kinds AisMessage) to the table: kinds 0 radar, 4 AIS vessel position,
// 5 AIS static data, 7 AIS station position, 8 proprietary target. Returns 2 when a slot was updated,
// else 0.
int UpdateAisTarget(int kind);

// Turns the relative speed and course of TargetReport into true values.
void ToTrueMotion(int radar, bool speedWaterRef, bool courseWaterRef);

// Copies as much of the text as fits into out (size bytes), always terminated.
void CopyTargetText(char* out, std::size_t size, const char* text);

// The first slot of kind 4 with this MMSI, -1 when none.
int FindAisVesselSlot(std::uint32_t mmsi);
