// The target table: every vessel, station and radar-tracked target the system knows besides its own
// ship, in a fixed array of 2001 slots. Written and read on the GUI thread only, so it has no lock.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "state/TargetRecord.h"
#include "targets/ExternalObjectSentences.h"
#include "targets/TargetConnector.h"
#include "targets/TargetReport.h"

#include <cstdint>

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
    std::int16_t CourseVectorMinutes = 6; // minutes of the own ship's and the targets' speed vectors
};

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

// The slots, indexed like the array they are, with what the table's work reads and writes beside them.
struct TargetTableRecord {
    Arpa_typ entries[kTargetSlots + 1] = {};
    // The slot shown in the target data dialog, -1 none, kOwnAisSlot for the own-ship or unknown-sender page.
    int ShownTarget = -1;
    // The slot touched by the last UpdateAisTarget, -1 when it created or found none.
    int CurrentTargetSlot = -1;
    TargetSettingsRecord TargetSettings;
    TargetClockRecord TargetClock;
    // The report the sentence parsers and the AIS decoding fill before UpdateAisTarget.
    TargetReportRecord TargetReport;
    // Index 0 radar 1, 1 radar 2.
    RadarOwnShipRecord RadarOwnShip[2];
    // What other equipment's object sentences reported last.
    ExternalObjectRecord ExternalObjects;
    // Radar and AIS targets that are the same ship.
    target_connector TargetConnector;

    Arpa_typ& operator[](int slot) { return entries[slot]; }
    const Arpa_typ& operator[](int slot) const { return entries[slot]; }
    Arpa_typ* begin() { return entries; }
    Arpa_typ* end() { return entries + kTargetSlots + 1; }
};
extern TargetTableRecord TargetTable;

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
// After SleepingHideRange or ActivationRange changed: far targets beyond both ranges in slots 501..1999
// get age 600; an activation range change recomputes `active` of the slots not set by the operator.
void ApplyTargetRangeChange(bool activationRangeChanged);
// Forgets the last track minute and the last fill count (start-up and tests).
void ResetTargetTableCounters();
// Lost after / expired after, in seconds, for the slot's kind and state.
void TargetAgeLimits(const Arpa_typ& t, int& lostAfter, int& expiredAfter);
// Range (NM) and bearing from the own ship's reference position to a position.
void OwnShipRangeBearing(const GeoPoint& pos, float& distance, float& bearing);
