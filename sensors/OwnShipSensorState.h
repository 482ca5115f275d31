// The own ship's current values as the sensor sentences and the source selection leave them.
#pragma once

#include "sensors/DockingMotion.h"

#include <cstdint>

// Angles in degrees (true), speeds in knots unless stated. Each age is set when data arrives and counted
// down by the main cycle; 0 or less means stale, -1 not yet received where a value starts inactive.
struct OwnShipSensorState {
    double longitude = 0.0; // selected position, degrees
    double latitude = 0.0;
    float cog = 0.0f; // selected course and speed over ground
    float sog = 0.0f;
    float heading = 0.0f;  // heading sensor 1 (or 2 while 1 has no data)
    float heading2 = 0.0f; // heading sensor 2
    // The heading the calculations use (dead reckoning, bearings, wind): the heading, or the selected
    // COG while there is no heading.
    float headingCopy = 0.0f;
    float speedThroughWater = 0.0f;       // speed log
    float rateOfTurn = 0.0f;              // degrees per minute
    float longitudinalGroundSpeed = 0.0f; // VBW
    float transverseGroundSpeed = 0.0f;
    float sternTransverseGroundSpeed = 0.0f;
    float starboardRudder = 0.0f;
    float portRudder = 0.0f;
    float depth = 0.0f;            // metres below the keel as the depth handlers compute it
    float waterTemperature = 0.0f; // degrees Celsius
    float trueWindDirection = 0.0f;
    float trueWindSpeed = 0.0f; // metres per second
    float relativeWindAngle = 0.0f;
    float relativeWindSpeed = 0.0f; // metres per second
    float windAngle = 0.0f;         // the last received wind angle (made a bearing for relative wind)
    float windSpeed = 0.0f;         // the last received wind speed, metres per second
    bool windRelative = false;      // the last wind came relative
    double setDirection = 0.0;      // set and drift (VDR)
    double driftSpeed = 0.0;
    double fixUtc = 0.0;          // UTC of the last fix of the selected sensor, fraction of a day
    std::int16_t talkerIndex = 0; // copied from the selected record
    std::uint8_t fixQuality = 0;
    std::uint8_t satellites = 0;
    float hdop = 0.0f;
    char status = ' ';                  // status letter of the selected record
    std::uint8_t positionUnchanged = 0; // the selected record's unchanged flag
    char positionText[25] = {};         // "DDMM.mmm,N,DDDMM.mmm,E" of the selected sensor's last fix
    std::int8_t headingAge = 0;
    std::int8_t speedLogAge = 0;
    std::int8_t depthAge = 0;
    std::int8_t rotAge = 0;
    std::int8_t longitudinalGroundSpeedAge = -1;
    std::int8_t transverseGroundSpeedAge = -1;
    std::int8_t sternTransverseGroundSpeedAge = -1;
    std::int8_t rudderAge = 0;
    char courseSource = 'P'; // 'P', 'X' or 'D' of the selected record
    char speedSource = 'P';
    double secondaryLongitude = 0.0; // the second position sensor shown with the first
    double secondaryLatitude = 0.0;
    float secondaryCog = 0.0f;
    float secondarySog = 0.0f;
    float radarCursorBearing = 0.0f;
    std::int32_t radarCursorRange = 0; // hundredths of a mile
    std::int8_t radarCursorAge = 0;
    // The range scale and display rotation the radar whose picture the chart shows last reported.
    float radarRangeScale = 0.0f;
    char radarDisplayRotation = 0;
    std::int16_t finderBearing = 0; // direction-finder bearing, degrees
    std::int8_t finderBearingAge = 0;
    // The docking display's figures kept from one second to the next.
    DockingMotionState DockingMotion;
};

extern OwnShipSensorState OwnShipState;

// The date and time the sensors report (UTC), not the computer's clock.
struct SensorDateTimeRecord {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

extern SensorDateTimeRecord SensorDateTime;
