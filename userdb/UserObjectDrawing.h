// What the drawing and picking passes of the mariner's objects read from the main window and what they
// leave for it: the picked object, the display settings and filter, the drawn length.
#pragma once

#include "common/ScreenTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct UserObjectRecord;

// The cursor action's state, shared with the main window (GUI thread).
struct UserObjectPickState {
    TPoint cursor;             // the cursor's screen point
    bool objectPicked = false; // a pass hit an object
    int pickedPointIndex = -1; // index within the object (index in its batch + 500 x batch number)
    int bestDistance = 1024;   // per object: the nearest point so far
    std::int32_t bestId = 0;
    int bestPoint = -1;
    bool legPicked = false;        // a choose pass hit a leg, not a point
    double legReverseCourse = 0.0; // degrees 0..360 of the picked leg, reversed
    int chosenLegIndex = -1;       // leg index of the route chosen by mode 202
    std::int32_t hitId = 0;        // the object a pass hit, and its name (empty when it has none)
    std::string hitName;
};

// Main-window state the drawing reads: the down states of the track, symbol and query buttons, the
// important line, the selection lock and the track windows set by the overlay painter before a redraw.
struct UserObjectDrawSettings {
    bool trackButton = true;
    bool symbolButton = true;
    bool queryButton = false;
    bool trackSelectionLocked = false;
    std::int32_t importantLineId = 0;
    bool colourByType = false;
    bool dimStoredRoutes = false;
    bool nightColours = false;
    bool liveOwnTrack = true; // the live own-ship track is drawn: the recorded track omits its last point
    bool trackDialogShown = false;
    std::uint32_t replayLimit = 0; // tracks: points after this time are not drawn (0 = no limit)
    // Track window: from, to, start, second start (times); the two starts equal means the window is in use.
    std::uint32_t trackFrom = 0, trackTo = 0, trackStart = 0, trackStart2 = 0;
    int trackHistoryDays = 0;
    int lineEntryMode = 0;               // 3 while a line is being entered or edited
    std::int32_t highlightedRouteId = 0; // the stored route under the selection window's list cursor
};

// The display filter's state (owned by the mariner-object display filter; read here).
struct UserObjectFilterState {
    bool SelectionActive = false;
    std::uint32_t ColourMask = 0xFFFF; // bit k: colour k + 1 shown
    std::uint32_t FilterTimeFrom = 0, FilterTimeTo = 0, FilterTimeAfter = 0;
    bool ShowSymbols = true;
    bool ShowLines = true;
    bool ShowTrackTime = false;
};

// The filter's bit of a colour (1 = red .. 6 = black); the other colours have none.
constexpr std::uint32_t ColourMaskBit(int colour)
{
    return colour >= 1 && colour <= 6 ? 1u << (colour - 1) : 0u;
}

// The passes' shared state: the pick, the settings and filter they read, and what they leave.
struct UserObjectDrawingState {
    UserObjectPickState UserPick;
    UserObjectDrawSettings UserDrawSettings;
    UserObjectFilterState UserObjectFilter;
    // What the last DrawObject left: points drawn (-1 when none) and their summed length in NM.
    int DrawnPointCount = -1;
    double DrawnLength = 0.0;
    // The past-track dialog's count of drawn tracks and their total length (full track pass).
    int DrawnTrackCount = 0;
    double DrawnTrackLength = 0.0;

    // The selection dialog's list: state 1, 2, 3 asks for tracks, routes, lines; 101 .. 103 = filled.
    int SelectionListState = 0;
    std::vector<std::string> SelectionListLines;
    // Told of a stored route whose count and length a pass has just repaired (the record as rewritten), so
    // the selection dialog's open route list shows them; set by that dialog.
    std::function<void(const UserObjectRecord& route)> RouteRepaired;
    // Caption of the selection dialog's "Retour" button, added to the name of a route loaded reversed.
    std::string RetourCaption = "Retour";

    // A redraw asked for by a pass (reason 2 or 3); the overlay painter clears it.
    int UserObjectRedrawReason = 0;
};
extern UserObjectDrawingState UserDrawing;
