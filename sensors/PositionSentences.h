// The position sentences GGA, GNS, GLL, RMC, the time sentence ZDA and the datum sentence DTM.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "sensors/SentenceContext.h"

#include <cstdint>

// A position as the sentences give it. Entry 0 serves the position sentences; entries 1-9 the point
// lists of the external object sentences.
struct PositionScratchEntry {
    std::int32_t longitudeDegrees = 0;
    std::int32_t latitudeDegrees = 0;
    float longitudeMinutes = 0.0f;
    float latitudeMinutes = 0.0f;
    char eastWest = 0;   // 'E' or 'W'
    char northSouth = 0; // 'N' or 'S'
    GeoPoint point{};    // entries 1-9: the position in engine units
};

// The position sentences' working state, kept by the sentence input's handler state.
struct PositionSentenceState {
    // The scratch entries.
    PositionScratchEntry PositionScratch[10]{};
    // Datum-correct flag of position sensors 1 and 2 (initially set).
    bool DatumCorrect[2] = {true, true};
    // The received date has been applied to the computer's clock since start.
    bool ComputerClockDateApplied = false;
};

// True when a value is below 0 or above 360, or not a number at all.
bool IsInvalidAngle(float value);

// Course and speed read from raw fields courseField and speedField. The line shows an empty field as 0:
// an empty course is no course, not north, and an empty speed no speed, not a ship at rest; those become
// the not-available values. False (counted as a field refusal) when a given value is not a valid angle.
bool CheckCourseSpeed(const SentenceContext& c, int courseField, int speedField, float& course, float& speed);

// Signed degrees of scratch entry index; false when the entry is not a valid position (minutes out of
// range, degrees beyond 180 / 90, 0/0, or more than 85 degrees of latitude). Entries 1-9 also keep the
// point in engine units.
bool ParsePositionFix(int index, double& longitude, double& latitude);

// Applies scratch entry 0 to the position record whose slot takes the sentence with this id. Returns -2
// when the position is invalid, 0 when it was not stored or is not of the selected sensor, 1 for a fix
// of the selected position sensor.
int UpdatePositionSensor(int source, int sentenceId, double utcDayFraction, int quality, int queueIndex);

int HandleGga(const SentenceContext& c);
int HandleGns(const SentenceContext& c);
int HandleGll(const SentenceContext& c);
int HandleRmc(const SentenceContext& c);
int HandleZda(const SentenceContext& c);
int HandleDtm(const SentenceContext& c);
