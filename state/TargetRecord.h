// One slot of the target table: a vessel, station or radar-tracked target with its past track and AIS data,
// and the codes its fields hold. Shared by the sensor input that fills it, the user objects that store a
// past track, and the target display.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>

constexpr int kTargetSlots = 2000; // slots 0..1999 hold targets
constexpr int kOwnAisSlot = 2000;  // the own ship's AIS data
constexpr int kTrackPoints = 120;  // past-track entries per target; the newest 119 are kept
constexpr float kNotAvailable = 1023.0f;
constexpr std::uint16_t kCogNotAvailable = 4095;
constexpr std::uint16_t kSogNotAvailable = 1023;
constexpr std::uint16_t kHeadingNotInReport = 4094;
constexpr std::uint16_t kHeadingNoAisData = 4095; // a radar-only target
constexpr std::int8_t kRotNotAvailable = -128;

// Source classes of a slot.
enum TargetKind : std::int8_t {
    kKindRadar = 0,
    kKindSimulated = 3,
    kKindAisVessel = 4,
    kKindAisStatic = 5, // a report kind only: static data of an existing AIS vessel
    kKindTextSender = 6,
    kKindAisStation = 7,
    kKindProprietary = 8,
};

// The program's codes of the reporting unit kept in navStatus besides the AIS statuses 0..15.
constexpr std::int8_t kNavClassB = 9;
constexpr std::int8_t kNavAidToNavigation = 10;
constexpr std::int8_t kNavMetHydro = 11;
constexpr std::int8_t kNavSarAircraft = 109;

// alertState values.
constexpr std::int8_t kAlertStateLost = 2;
constexpr std::int8_t kAlertStateRadarCpa = 5;

// Static and voyage data of AIS messages 5 and 24.
struct AisStaticData {
    std::int32_t mmsi = 0;
    std::int32_t imo = 0; // message 24: 1 part A received last, 2 part B
    char callSign[8] = {};
    char name[21] = {};
    char destination[21] = {};
    std::uint8_t shipType = 0;
    std::uint8_t etaMonth = 0;
    std::uint8_t etaDay = 0;
    std::uint8_t etaHour = 0;
    std::uint8_t etaMinute = 0;
    std::uint16_t dimBow = 0;
    std::uint16_t dimStern = 0;
    std::uint8_t dimPort = 0;
    std::uint8_t dimStarboard = 0;
    std::uint8_t draught = 0; // 0.1 m; 255 for class B
    std::uint8_t epfd = 0;    // markers: kEpfdMetHydroReceived, kEpfdNotOverAir
    std::uint8_t dte = 0;
};

constexpr std::uint8_t kEpfdMetHydroReceived = 98;
constexpr std::uint8_t kEpfdNotOverAir = 99;

// The fields every report reads and writes (slot lookup, table reset, position update) come first and
// together, in the first two cache lines of the 3 KB record; the past track and the static data after them.
struct alignas(64) Arpa_typ {
    std::int32_t id; // -1: free slot
    std::uint32_t mmsi;
    std::int32_t age; // seconds since the last accepted report
    std::int8_t kind;
    std::int8_t alertState;
    char status; // 'T', 'Q', 'L', 'X', 'E'
    std::uint8_t repeat;
    GeoPoint pos;
    GeoPoint reportPos;
    GeoPoint aisPos;
    float distance;
    float bearing;
    float speed;
    float course;
    std::int32_t lonRaw;
    std::int32_t latRaw;
    std::uint16_t cog;
    std::uint16_t sog;
    std::uint16_t heading;
    std::int8_t navStatus;
    std::int8_t rot;
    std::uint8_t timeStamp;
    std::uint8_t posAccuracy;
    std::uint8_t aisFlags;
    std::int8_t active;
    std::int8_t activeByOperator;
    std::int8_t registerPending;
    std::uint8_t flags;
    char acquisition;
    std::uint8_t assocFlags;
    std::int8_t colour;
    std::int8_t initFlag;
    std::int8_t showTrack;
    float tcpa;
    float cpa;
    TPoint screen;
    std::int16_t trackCount;
    std::int8_t trackMinute;
    char label[33];
    // mmsi, navStatus, lonRaw, latRaw, aisPos, cog, sog, heading, rot, timeStamp, posAccuracy, aisFlags and
    // repeat hold the last accepted AIS report; its static data:
    AisStaticData staticData;
    TPoint trackScreen[kTrackPoints];
    std::int16_t trackCourse[kTrackPoints];
    std::int16_t trackSpeed[kTrackPoints];
    std::int32_t trackTime[kTrackPoints + 1]; // [120]: start time of a simulated target
    GeoPoint trackPos[kTrackPoints + 1];      // [120]: start position of a simulated target
};

// flags bits.
constexpr std::uint8_t kFlagReference = 0x01;
constexpr std::uint8_t kFlagTest = 0x02;
constexpr std::uint8_t kFlagSpeedThroughWater = 0x04;
constexpr std::uint8_t kFlagCourseThroughWater = 0x08;
constexpr std::uint8_t kFlagFromTtd = 0x10;
constexpr std::uint8_t kFlagRadarCpaAlarm = 0x20;
constexpr std::uint8_t kFlagRadarCpaAcknowledged = 0x40;
constexpr std::uint8_t kFlagRadarSleeping = 0x80;
