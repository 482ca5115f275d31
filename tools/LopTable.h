// The six lines of position of the own ship (three bearing lines, three range circles), each as observed
// (slots 0-5) and carried on with the ship's course and speed to the present time (slots 6-11), and the
// state of taking one. The calculations window keeps them for its LOP page; the main window's chart
// handlers and painters reach them through it.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <string>

constexpr int kLopCount = 6;
constexpr int kLopSlots = 12;
// A LOP is erased at this age.
constexpr std::int32_t kLopLifeSeconds = 86401;

struct LopTableRecord {
    GeoPoint pointA[kLopSlots];
    GeoPoint pointB[kLopSlots];
    // Where the chart overlay last drew pointA/pointB of the slot, without the layer's drawing offset.
    TPoint screenA[kLopSlots];
    TPoint screenB[kLopSlots];
    std::int32_t ageSeconds[kLopCount] = {};
    float bearingRad[kLopCount] = {}; // LOP 1-3: the observed bearing, direction of the arrow head
    bool plainMark[kLopCount] = {};   // LOP 1-3: a small circle at A instead of the arrow head
    // 0 nothing in progress; n (1-6) LOP n armed; n + 6 LOP n being completed or stamped.
    std::uint8_t LopCaptureState = 0;
    // 0 off, 2 dead reckoning from an operator's estimated position.
    std::int32_t DeadReckoningMode = 0;
};

// Latitude 0 at either point marks an empty slot (a point on the equator counts as empty).
bool LopSlotEmpty(const LopTableRecord& lops, int slot);
void EraseLopSlot(LopTableRecord& lops, int slot);

// "%d:%02d" of whole minutes and the remaining seconds.
std::string LopAgeText(std::int32_t seconds);
// The age in seconds of an observation typed as " hh:mm" (hours in characters 2-3, minutes in 5-6,
// counted from 1; a character that is no digit counts 0) at the given time of day. A time later than now is
// taken as of the previous hour, else of the previous day.
std::int32_t LopAgeFromTimeText(const std::string& text, int hour, int minute, int second);

// One ageing step of every living LOP except the one being completed: one second older, the transferred
// slots carried from the observed ones on cogDeg for sog x age; LOPs reaching kLopLifeSeconds are erased.
// Returns the LOP numbers (bit n-1) whose age changed.
unsigned AgeLopTable(LopTableRecord& lops, float sogKnots, float cogDeg);
