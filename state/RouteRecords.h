// The route records: waypoints and routes of up to 500 waypoints plus extra points, and the two
// permanent routes of the program.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <array>
#include <cstdint>
#include <string>

// One waypoint slot. Leg fields describe the leg that starts at this waypoint.
struct WP_typ {
    std::int32_t lon = 0; // engine units
    std::int32_t lat = 0;
    std::int32_t screenPos[2] = {0, 0}; // pixels in the main chart view
    GeoPoint wheelOver;                 // on the inbound leg, where the turn here begins
    GeoPoint turnEnd;                   // on the outbound leg, where the turn ends
    GeoPoint turnCentre;
    float legDist = 0.0f;       // NM to the next waypoint (rhumb, or great circle for legType 1)
    float course = 0.0f;        // degrees 0..360 of the leg to the next waypoint
    float turnLength = 0.0f;    // NM of the turn arc here
    float legStraight = 0.0f;   // NM from turnEnd here to the next wheelOver
    std::int32_t etaOffset = 0; // seconds from the route's time origin to the arrival here
    std::uint32_t scale = 0;    // chart scale set when passed; 0 leaves it
    std::uint16_t speed = 0;    // tenths of a knot; 0 = route default
    std::uint16_t lane = 0; // hundredths of NM; 0 = route default (extra point: distance before its waypoint)
    std::uint16_t turnRadius = 0; // hundredths of NM; 0 = route default (extra point: its number 501..550)
    std::int16_t delay = 0;       // minutes of stay before the next leg
    // Warning before the waypoint or critical point; stored at offsets 34 and 36 of its point record.
    std::int16_t warnKind = 0;   // 0 none, 1 minutes, 2 NM
    std::uint16_t warnValue = 0; // minutes, or tenths of a NM
    std::uint8_t legType = 0;    // 0 rhumb line, 1 great circle, 2 point inserted along a great circle
    // The route check's results on the leg from here (1, 4, 16) and the turn here (2, 8, 32); stored.
    std::uint8_t dangerFlags = 0;
    std::uint8_t forward = 1;
    std::uint8_t pointAhead = 0;
    std::uint8_t cpAlerted = 0;
    std::uint8_t geometryWarning = 0;
    std::uint8_t indexMark = 0;
    std::int32_t rot = 0;      // tenths of a degree per minute
    std::int32_t sourceId = 0; // stored route the waypoint came from
    std::uint16_t number = 0;  // number in its stored route (extra point: index of its waypoint)
    std::string notes;
    std::uint8_t mark = 0; // a waypoint mark stands at this waypoint

    GeoPoint Position() const { return GeoPoint{lon, lat}; }
};

constexpr int kRouteSlotCount = 551;
constexpr int kMaxRouteWaypoints = 500;
constexpr int kMaxExtraPoints = 50;
constexpr int kFirstExtraPointSlot = 501;
// The id of a route that is not stored in the user-object database.
constexpr std::uint32_t kUnstoredRouteId = 0xffff;

// Values a route default of 0 becomes when the route is computed or monitored.
constexpr std::int16_t kFallbackDefaultSpeed = 80;      // 8.0 kn
constexpr std::int16_t kFallbackDefaultLane = 10;       // 0.10 NM
constexpr std::int16_t kFallbackDefaultTurnRadius = 10; // 0.10 NM

enum RouteMode : std::int32_t { kRouteEmpty = 0, kRouteReady = 1, kRouteDrawn = 2, kRouteEdited = 3 };

struct R_typ {
    std::array<WP_typ, kRouteSlotCount> wp;
    std::uint32_t id = 0; // 0 no route; kUnstoredRouteId not stored
    char name[40] = {};
    char name2[40] = {};
    std::uint8_t inUse = 0;
    std::uint8_t changed = 0;
    std::uint8_t extended = 0;
    std::uint8_t geometryWarningAny = 0;
    std::uint8_t readOnly = 0; // the route tools may show the route but not change or delete it
    std::int32_t count = 0;    // waypoints 0..500
    std::int32_t mode = kRouteEmpty;
    std::int32_t checkState = 0;
    std::int16_t defaultSpeed = 0;      // tenths of a knot
    std::int16_t defaultLane = 0;       // hundredths of NM
    std::int16_t defaultTurnRadius = 0; // hundredths of NM
    std::int16_t extraCount = 0;        // at most 50
    std::int16_t drawScaleStep = 0;
    double date = 0.0;
    float length = 0.0f;
    std::string fromText, toText, ownerText, tagsText;
    // Loading a stored route: the next drawing pass of route `id` fills the buffer from its points.
    bool loadRequest = false;
    bool loadReversed = false;      // "Retour": the stored route is loaded in reverse order
    bool recheck = false;           // to be checked against the charts again
    bool append = false;            // joined to the waypoints already in the buffer
    bool loadFromSelection = false; // chosen in the selection dialog or imported: great circles are split
};

extern R_typ PrimaryRoute;
extern R_typ SecondaryRoute;
extern R_typ* CurrentRoute;

// Back to the state of program start: every slot zero, every text empty.
void ClearRoute(R_typ& route);
// Exchanges every slot, every header field and the texts of two routes.
void SwapRoutes(R_typ& a, R_typ& b);
// Route defaults of 0 become 8.0 kn, 0.10 NM and 0.10 NM.
void FillRouteDefaults(R_typ& route);

// The values of waypoint i with the route default put in where the waypoint holds 0.
int LegSpeedTenths(const R_typ& route, int i);
int LegLaneHundredths(const R_typ& route, int i);
int TurnRadiusHundredths(const R_typ& route, int i);

// Start-up: program-wide waypoint defaults below 1 become 10.0 kn, 0.10 NM and 0.20 NM in the settings
// record; both routes take them as their defaults and get the drawing scale step 6.
void ApplyRouteSettingDefaults();
