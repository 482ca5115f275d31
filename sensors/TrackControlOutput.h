// Steering and mode sentences for the autopilot on the "Trackcontrol" port.
#pragma once

#include <string>

// The sentence kinds of SendTrackControl.
enum TrackControlSentence : int {
    kTcModeRequest = 1,    // "$PANZCRQ": letter 'T' track, 'C' heading
    kTcHeadingToSteer = 2, // "$IIHSC": heading to steer, degrees true
    kTcRateOfTurn = 3,     // "$IIHTR": set rate of turn
    kTcTurnRate = 4,       // "$PANZPSR": rate of turn during a turn, degrees per minute
    kTcLane = 5,           // "$EIHTD": off-track limit, NM
    kTcEdition = 6,        // "$PANZEST"
    kTcCrossTrack = 7,     // "$PANZXTD": letter 'A' valid / 'V' invalid, signed cross-track error NM
    kTcTurnValue = 8,      // "$PANZSAR": standard turn value, NM
    kTcWarningTime = 9,    // "$PANZSAE": waypoint warning time, minutes x 100
    kTcWaypoint = 11,      // "$PANZWPT": letter = role 'A'..'D'
};

// A waypoint of the monitored route as the waypoint sentence gives it.
struct TrackControlWaypoint {
    double latDeg = 0.0;
    double lonDeg = 0.0;
    bool last = false;     // the route's last waypoint
    double radiusNm = 0.0; // turn radius
};

// The sentence of a kind with its checksum and line end; empty for other kinds and for a waypoint
// sentence without its waypoint. The edition sentence names the IEC 62065 edition for autopilot type 2.
std::string FormatTrackControlSentence(int type, char letter, float value,
                                       const TrackControlWaypoint* waypoint = nullptr);

// The sentence to the autopilot: for autopilot type 2 through the alert manager's autopilot queue (so
// that it goes out between the autopilot alert sentences), otherwise written to the "Trackcontrol" port.
// Nothing when that port is not configured or not open. True when it was queued or written.
bool SendTrackControlText(const std::string& sentence);
