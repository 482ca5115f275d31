// Drawing and picking of the mariner's objects: what the passes read from the main window and what they
// leave for it (the picked object, the drawn length), and the pick and delete entry points of the cursor.
#pragma once

#include "common/Colours.h"
#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// Pass mode = kind + 100 x operation.
constexpr int kPassPlain = 0;
constexpr int kPassFull = 1;
constexpr int kPassQuiet = 2;
constexpr int kPassDelete = 3;
constexpr int kPassPick = 4;

// Pick distance in pixels, on both axes.
constexpr int kPickPixels = 10;

// The chart the passes draw on: the view's conversion and metrics, and the chart scale (0 = no chart).
struct UserObjectView {
    OverlayContext view;
    double chartScale = 0.0;
};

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
extern UserObjectPickState UserPick;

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
extern UserObjectDrawSettings UserDrawSettings;

// The display filter's state (owned by the mariner-object display filter; read here).
struct UserObjectFilterState {
    bool SelectionActive = false;
    std::uint32_t ColourMask = 0xFFFF; // bit k: colour k + 1 shown
    std::uint32_t FilterTimeFrom = 0, FilterTimeTo = 0, FilterTimeAfter = 0;
    bool ShowSymbols = true;
    bool ShowLines = true;
    bool ShowTrackTime = false;
};
extern UserObjectFilterState UserObjectFilter;

// The filter's bit of a colour (1 = red .. 6 = black); the other colours have none.
constexpr std::uint32_t ColourMaskBit(int colour)
{
    return colour >= 1 && colour <= 6 ? 1u << (colour - 1) : 0u;
}

// Colours of the user objects in the current scheme: one per type units digit (1 to 9) and the named ones.
struct UserObjectColourSet {
    TColor byType[10] = {};
    TColor track = 0, route = 0, highlight = 0, label = 0, dimmedRoute = 0, panel = 0, importantLine = 0;
};
// Taken from the user colour table and the drawing colours of the current palette.
UserObjectColourSet CurrentUserObjectColours();

// What the last DrawObject left: points drawn (-1 when none) and their summed length in NM.
extern int DrawnPointCount;
extern double DrawnLength;
// The past-track dialog's count of drawn tracks and their total length (full track pass).
extern int DrawnTrackCount;
extern double DrawnTrackLength;

// The selection dialog's list: state 1, 2, 3 asks for tracks, routes, lines; 101 .. 103 = filled.
extern int SelectionListState;
extern std::vector<std::string> SelectionListLines;

// A redraw asked for by a pass (reason 2 or 3); the overlay painter clears it.
extern int UserObjectRedrawReason;

// Sets the chart of the following passes.
void SetUserObjectView(const UserObjectView& view);
const UserObjectView& CurrentUserObjectView();

// The cursor's pick: the object under the cursor copied into PickedObjectRecord (with its point index).
// Returns the kind picked, 0 when nothing lies within 10 pixels. The buffer's route is tried first.
int PickUserObjectAt(TPoint cursor);
// Deletes the object under the cursor; returns its kind, 0 when none was deleted.
int DeleteUserObjectAt(TPoint cursor);
// Chooses the stored route under the cursor into the route buffer; true when one was chosen.
bool ChooseRouteAt(TPoint cursor);

// The overlay painter's passes of one chart redraw, in their order.
void DrawUserObjectPasses(QPainter& canvas);
