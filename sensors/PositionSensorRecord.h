// The position records of the own ship's position sensors and the choice of the sensor in use.
#pragma once

#include <cstdint>

// One position sensor's record. Fields are added here as the sentence handlers need them.
struct PositionSensorRecord {
    // Offset of the sensor's antenna, written by ComputeShipGeometryOffsets: distance in nautical
    // miles and direction in radians relative to the ship's head.
    float antennaDistance = 0.0f;
    float antennaBearing = 0.0f;
};

// Record 0 position sensor 1, record 1 position sensor 2, record 2 the selected one.
extern PositionSensorRecord PositionSensorRecords[3];

// The position sensor whose fix is in use: 0 or 1.
extern std::int32_t ActivePositionSensor;

// The first and second position source: 0 sensor 1, 1 sensor 2, 2 the active sensor.
extern std::int32_t PositionSourceSelectors[2];
