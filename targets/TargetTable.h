// The target table: every vessel, station and radar-tracked target the system knows besides its own
// ship, in a fixed array of 2001 slots. Written and read on the GUI thread only, so it has no lock.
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

extern Arpa_typ TargetTable[kTargetSlots + 1];
// The slot shown in the target data dialog, -1 none, kOwnAisSlot for the own-ship or unknown-sender page.
extern int ShownTarget;
// The slot touched by the last UpdateAisTarget, -1 when it created or found none.
extern int CurrentTargetSlot;

// The operator's target settings of the main window's "TGT" page and display buttons.
struct TargetSettingsRecord {
    std::int16_t SleepingHideRange = 9999; // NM; 9999 no limit
    float ActivationRange = 9999.0f;       // NM; 0 off, 9999 no limit
    bool HideClassB = false;
    std::int16_t LostTargetRange = 0; // NM; 0 off
    std::int16_t TrackInterval = 1;   // minutes between track points
    std::int16_t TrackLength = 0;     // 0: no track dots
    bool ShowAtoN = true;             // ckShowAtoN
    bool ShowAisSarAir = true;        // ckShowAisSarAir
    bool ShowSart = true;             // ckShowSART
    bool StandardPreset = false;      // the "Standard" display preset is chosen
    bool AisDisplayOn = false;        // the "Ais" tool buttons are down
    int VectorMinutes = 6;            // cbBoatVector
    int AisVesselWatch = 0;           // Corvana.ini ais_vessel_watch
};
extern TargetSettingsRecord TargetSettings;

// What the table needs of the main window each time it works: the one-second clock, the own ship and
// the replay state.
struct TargetClockRecord {
    std::int32_t now = 0; // TickTime: seconds since 1970
    int minute = 0;       // minute of the hour of the same clock
    bool ownPositionValid = false;
    GeoPoint ownPosition;       // the own ship's reference position
    bool replayMode = false;    // a replay is loaded
    bool replayPlaying = false; // and its "Start" button is down
    bool inputArrived = false;  // sentence input arrived since the last track step
};
extern TargetClockRecord TargetClock;

// Frees a slot: id -1, repeat 3, alert state 0.
void FreeTargetSlot(int slot);
// Clears slots 0..1999 (start-up, replay start); slot 2000 stays.
void ResetTargetTable();
// The one-second ageing step.
void AgeTargets();
// The minute track step; does nothing unless the minute changed and input arrived since.
void RecordTargetTracks();
// Counts the slots in use and raises or clears the fill-level alerts on crossing; returns the count.
int CheckTargetFillLevel();
// The chart refresh's work on the table: the fill level, CPA and TCPA of moving targets against the own
// ship's course and speed over ground, and the radar CPA alarm state (alertState 5).
void RefreshChartTargets(float ownCog, float ownSog);
// After SleepingHideRange or ActivationRange changed: far targets beyond both ranges in slots 501..1999
// get age 600; an activation range change recomputes `active` of the slots not set by the operator.
void ApplyTargetRangeChange(bool activationRangeChanged);
// Forgets the last track minute and the last fill count (start-up and tests).
void ResetTargetTableCounters();
// Lost after / expired after, in seconds, for the slot's kind and state.
void TargetAgeLimits(const Arpa_typ& t, int& lostAfter, int& expiredAfter);
// Range (NM) and bearing from the own ship's reference position to a position.
void OwnShipRangeBearing(const GeoPoint& pos, float& distance, float& bearing);
