// Records of the user-object files and the AIS vessel register, byte for byte as stored.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct UserObjectRecord {
    std::uint16_t reserved;
    std::uint16_t kind;    // UserObjectKind
    std::int32_t id;       // unique over all kinds
    std::int32_t firstLat; // positions in 1/600000 degree
    std::int32_t firstLon;
    std::int32_t
        lastLat; // tracks: latest position; circles: a point on the circle; rectangles: opposite corner
    std::int32_t lastLon;
    std::uint32_t time;   // creation, seconds since 1970; kind 10: the id of the route
    std::uint16_t type;   // units digit colour, tens digit style
    std::uint16_t length; // tenths of a nautical mile; a sounding's depth
    std::uint16_t count;  // points or waypoints; a symbol's number
    char name[30];
};

struct ObjectPointRecord {
    std::uint16_t reserved;
    std::int32_t objectId;
    std::uint16_t number; // 1, 2, ...; route extra points 501 to 549
    std::int32_t lat;
    std::int32_t lon;
    std::uint32_t time;
    std::uint16_t sog;      // tracks: knots x10; extra point: distance from its leg's end, hundredths of NM
    std::uint16_t cog;      // tracks: degrees x10; extra point: waypoint that starts its leg
    std::int16_t waterTemp; // degrees C x100
    std::uint16_t depth;    // tenths of a metre when depthScale is non-zero, else hundredths
    std::uint16_t depthScale;
    std::int16_t windSpeed;      // m/s x100
    std::uint16_t windDirection; // degrees x10; route point: low byte 1 = great-circle leg
    std::int16_t eventMark;      // 1: the operator marked this point
    std::int16_t areaMark;       // 9999 on every point of an area
};

// The fixed part of a note; the text follows, NUL-terminated, CR LF separated lines.
struct ObjectNoteHeader {
    std::uint16_t reserved;
    std::int32_t objectId;
    std::int16_t part; // 0 the object's notes; a route's waypoint number
};

struct AisVesselRecord {
    std::uint16_t reserved;
    std::int32_t mmsi;
    std::int32_t imo;
    char callSign[8];
    char name[21];
    char destination[21];
    std::uint8_t shipType;
    std::uint8_t etaMonth;
    std::uint8_t etaDay;
    std::uint8_t etaHour;
    std::uint8_t etaMinute;
    std::uint8_t reserved65;
    std::int16_t toBow;
    std::int16_t toStern;
    std::uint8_t toPort;
    std::uint8_t toStarboard;
    std::uint8_t draught; // metres x10
    std::uint8_t marker;  // always 99 in a stored record
    std::uint32_t lastUpdate;
    std::uint8_t dte;
    std::uint8_t reserved79;
    std::uint8_t targetValue80;
    std::uint8_t reserved81;
    std::uint16_t targetValue82;
};
#pragma pack(pop)

static_assert(sizeof(UserObjectRecord) == 64);
static_assert(offsetof(UserObjectRecord, time) == 24 && offsetof(UserObjectRecord, name) == 34);
static_assert(sizeof(ObjectPointRecord) == 38);
static_assert(offsetof(ObjectPointRecord, sog) == 20 && offsetof(ObjectPointRecord, areaMark) == 36);
static_assert(sizeof(ObjectNoteHeader) == 8);
static_assert(sizeof(AisVesselRecord) == 84);
static_assert(offsetof(AisVesselRecord, name) == 18 && offsetof(AisVesselRecord, lastUpdate) == 74);
static_assert(offsetof(AisVesselRecord, targetValue82) == 82);

enum UserObjectKind : std::uint16_t {
    kObjTrack = 1,
    kObjRoute = 2,
    kObjLine = 3, // a line, or an area when its points carry kAreaPointMark
    kObjTargetTrack = 4,
    kObjSymbol = 5,
    kObjCircle = 6,
    kObjRectangle = 7,
    kObjReceived8 = 8,
    kObjReceived9 = 9,
    kObjWaypointMark = 10,
};

constexpr std::int16_t kAreaPointMark = 9999;
constexpr int kNoteMaxBytes = 4800; // stored text with its NUL, and the most a reader takes with the header

// File and index numbers of the four files.
constexpr int kObjectFile = 0;
constexpr int kObjectByKindId = 1;
constexpr int kObjectByKindStart = 2;
constexpr int kObjectById = 3;
constexpr int kPointFile = 4;
constexpr int kPointByObject = 5;
constexpr int kNoteFile = 6;
constexpr int kNoteByObject = 7;
constexpr int kAisFile = 10;
constexpr int kAisByName = 11;
constexpr int kAisByMmsi = 12;
constexpr int kAisByImo = 13;
constexpr int kAisByCallSign = 14;

// Positions of the files: engine units and degrees to 1/600000 degree, truncated toward zero.
std::int32_t DegreesToFileUnits(double degrees);
std::int32_t EngineToFileUnits(std::int32_t engineUnits);
std::int32_t FileUnitsToEngine(std::int32_t fileUnits);
