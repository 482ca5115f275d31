// Applying a target report to the target table.
#pragma once

#include <cstddef>
#include <cstdint>

struct AisMessageRecord;

// Applies TargetReport, and for AIS kinds `message`, to the table: kinds 0 radar, 4 AIS vessel position,
// 5 AIS static data, 7 AIS station position, 8 proprietary target. A radar report from TTD brings its
// heading and correlation number in message.heading and message.aisFlags. A register entry found for a
// new slot sets message.staticData.imo and, but for a SAR aircraft, clears its turn rate and time stamp.
// Returns 2 when a slot was updated, else 0.
int UpdateAisTarget(int kind, AisMessageRecord& message);

// Turns the relative speed and course of TargetReport into true values.
void ToTrueMotion(int radar, bool speedWaterRef, bool courseWaterRef);

// Copies as much of the text as fits into out (size bytes), always terminated.
void CopyTargetText(char* out, std::size_t size, const char* text);

// The first slot of kind 4 with this MMSI, -1 when none.
int FindAisVesselSlot(std::uint32_t mmsi);
