// The own-ship position records: position sensor 1 with COG/SOG sensor 1, position sensor 2 with
// COG/SOG sensor 2, and dead reckoning; and the choice of the sensor in use.
#pragma once

#include "sensors/SelectedPositionSource.h"

#include <cstdint>

struct PositionSensorRecord {
    // Offset of the sensor's antenna from the reference point, written by ComputeShipGeometryOffsets:
    // distance in nautical miles and direction in radians relative to the ship's head.
    float antennaDistance = 0.0f;
    float antennaBearing = 0.0f;
    std::int32_t longitude = 0; // last accepted fix, engine units
    std::int32_t latitude = 0;
    std::int32_t previousLongitude = 0; // the fix before the last
    std::int32_t previousLatitude = 0;
    std::uint8_t unchanged = 0;   // 1 when the last fix equals the one before
    std::int16_t talkerIndex = 0; // talker of the sentence (1-20, 99 unknown); 11 for dead reckoning
    std::uint8_t fixQuality = 0;  // 0 none, 1 autonomous, 2 differential, 3 precise, 4 RTK, 5 float RTK,
                                  // 9 own-vessel AIS position
    std::uint8_t satellites = 0;  // satellites in use (GGA, GNS)
    double hdop = 0.0;            // horizontal dilution of precision (GGA, GNS)
    char status = 0;              // navigational status of GNS or RMC, else ' '
    float cog = 0.0f;             // course over ground, degrees true; 360 and above: not available
    float sog = 0.0f;             // speed over ground, knots; 102.3 and above: not available
    char cogSource = 0;           // 'P' sensor sentence; 'X' over ground or 'D' through water (DR)
    char sogSource = 0;
    std::int32_t deadReckoningMode = 0; // record 2 only: the mode given to SetDeadReckoningOrigin
};

// The course of a record whose sensor sent an empty course field: no course is known.
constexpr float kCourseNotAvailable = 1023.0f;
// The speed of a record whose sensor sent an empty speed field (AIS's 1023 tenths of a knot): no speed is
// known.
constexpr float kSpeedNotAvailable = 102.3f;

// Record numbers: 0 position sensor 1, 1 position sensor 2, 2 dead reckoning; -1 means none.
constexpr int kRecordDeadReckoning = 2;

// The operator's position source choice: 0 Position 1, 1 Position 2, 2 Dead recon.
enum PositionSourceChoiceValue : std::int32_t {
    kChoicePosition1 = 0,
    kChoicePosition2 = 1,
    kChoiceDeadRecon = 2
};

// The records and the choice among them; one per process, shared by the sensor input, the main cycle and the
// windows.
struct PositionSensorState {
    // The three records by record number.
    PositionSensorRecord PositionSensorRecords[3] = {};

    // The position sensor whose fix is in use: 0 or 1.
    std::int32_t ActivePositionSensor = 0;

    // The first and second position source of the ship geometry: 0 sensor 1, 1 sensor 2, 2 the active sensor.
    std::int32_t PositionSourceSelectors[2] = {0, 0};

    // The records the main cycle selected as primary and secondary position (0-2, -1 none). A fix is
    // "of the selected sensor" when its record is the primary one.
    std::int32_t PrimaryPositionRecord = 0;
    std::int32_t SecondaryPositionRecord = -1;

    // A PositionSourceChoiceValue.
    std::int32_t PositionSourceChoice = kChoicePosition1;

    // The records the own-ship update chose last.
    SelectedPositionState SelectedPositionSource;
};
extern PositionSensorState PositionSensors;
