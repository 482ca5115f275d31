// The tool modes a click on the chart is dispatched by, and the points an entry has collected.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"
#include "state/ChartQuery.h"
#include "state/MainWindowState.h"
#include "state/ObjectEntryState.h"
#include "state/StartupSteps.h"

#include <cstdint>

// Deferred redraw and the age of the last accepted view change, under the names the commands use.
inline bool& ChartRedrawPending = mainWindowState.ChartRedrawRequest;
inline int& ChartRedrawAge = StartupSteps.ChartRedrawSeconds;

// Symbol and line choice of the symbol and line tool bars.
struct SymbolChoiceRecord {
    std::int32_t symbol = 50;
    std::int32_t colour = 1;
};
struct LineChoiceRecord {
    std::int32_t type = 0;
    std::int32_t colour = 1;
};

// State of tool-bar buttons and tool windows that a click reads. The buttons and windows keep it current;
// until they exist it holds their start state.
struct ChartToolState {
    bool queryMode = false;              // QueryBtn down
    bool bearingToolOn = false;          // BearingBtn down
    bool bearingFixedOrigin = false;     // the bearing tool measures from its fixed origin
    bool calcBtnDown = false;            // CalcBtn down
    bool routeIndexTool = false;         // btnRtIndex down
    bool pickRouteDown = false;          // btnPickRt down
    bool addRouteDown = false;           // btnAddRt down
    bool lineBarVisible = false;         // LineBar shown
    bool symbolBtnDown = false;          // own symbols shown (SymbolBtn down)
    bool autoMode = false;               // AutoBtn / AutoBtn2 down
    int autoButtonImage = 16;            // 16 or 34: with 34 auto mode survives left and right clicks
    bool cRoutesVisible = false;         // automatic-route window shown
    bool cRoutesAddDown = false;         // its "Add" button down
    bool cRoutesDelDown = false;         // its "Del" button down
    bool dockingMoveDown = false;        // docking window in its full layout with its Move button down
    bool anchorMoveActive = false;       // an anchor move is under way
    int positionLineStep = 0;            // position-line entry step of the maritime calculations window
    bool bearingListReAnchor = false;    // bearing list shown with "ReAnchor" down
    bool marCalcMoveActive = false;      // maritime calculations window moving a line of position
    bool markEpDown = false;             // maritime calculations window's "Mark EP" down
    int dataFunctionState = 0;           // data page function state
    int dataFunctionIndex = 0;           // rgDataData index
    bool userObjectListRefresh = false;  // the user-object window's list-refresh flag
    bool routePanelVisible = false;      // RoutePanel (bearing and distance from StartGeo)
    bool bearingEndFrozen = false;       // the bearing tool's far end is fixed
    bool routeIndexEntryActive = false;  // a route index line is being placed
    bool lineSelectionActive = false;    // the bearing list or the calculations window has a line selected
    bool dragCursorShown = false;        // the chart window shows the drag cursor or custom cursor 8
};

// The screen points a line entry holds at most.
constexpr int kMaxLinePoints = 501;

struct CursorModeState {
    // What the next click deletes: 0 nothing, 1 a track, 2 a route, 3 a line or area, 5 a symbol, 7 a
    // restriction area of the automatic-route window.
    std::int32_t CursorActionMode = 0;
    bool TrackCutPending = false;
    bool TrackColourMode = false;   // the next click on a track gives it the new colour
    bool InfoPromptPending = false; // the track tools ask for the object's information
    bool SymbolDrawMode = false;    // clicks place the chosen symbol
    bool SymbolEditMode = false;    // clicks pick and move symbols
    std::int32_t PickedSymbol = 0;  // identifier of the symbol held for moving, 0 none
    bool EditModeActive = false;    // a route, line or symbol tool is in use
    // Next click selects a mariner's object: 0 none, 1 track, 2 route, 3 line.
    std::int32_t EditedObjectKind = 0;
    bool show_all_routes_select = true;  // Options: other routes stay drawn while one is picked or added
    bool ObjectFound = false;            // set by the user-object hit tests, cleared by the consumer
    bool RouteForward = true;            // the route in memory runs in its stored waypoint order
    bool AreaSelectActive = false;       // two clicks select a rectangle
    bool WeatherAreaSelect = false;      // that rectangle is the weather request area
    std::int32_t DataAreaBounds[4] = {}; // north, south, east, west in 1/10,000 minute
    std::int32_t CRoutesPointStep = 0;   // automatic-route two-point entry: 1 first point, 2 second, else off
    GeoPoint StartGeo, SecondGeo;
    TPoint StartPoint, SecondPoint;
    std::int32_t EnteredPointCount = 0; // points entered so far in the current entry
    std::int32_t LineEditMode = 0;      // 0 none, 2 a line being drawn, 3 a line being edited
    std::int32_t DraggedWaypoint = 0;   // waypoint or line point being moved, numbered from 1; 0 none
    // Screen points of the line being entered or edited.
    TPoint LineScreenPoints[kMaxLinePoints];
    bool CentrePointerPending = false; // the main cycle puts the pointer on the chart centre
    SymbolChoiceRecord SymbolChoice;
    LineChoiceRecord LineChoice;
    ChartToolState ChartTools;
    // The anchor position of the docking window (engine units).
    GeoPoint AnchorPosition;
    // The area the weather window permits for the first corner of its request area.
    GeoRect WeatherPermittedArea;
    // The last click lay on the own ship (position valid, within 11 pixels in both axes).
    bool NearOwnShip = false;
    // The custom cursor the chart window shows (the main cycle chooses it); 18 to 25 are the edge cursors.
    int ChartCursorSlot = -1;
    // The stored object the line entry works on.
    ObjectEntry objectEntry;
    // What the previous query click reported.
    ChartQueryState chartQuery;
};
extern CursorModeState cursorModes;

// The tool modes back to their start values (tests and a new session).
void ResetCursorModes();
