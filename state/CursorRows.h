// The rows of the cursor action: what a click on the chart did, and the handlers through which rows that
// belong to other tools (route and line editing, bearing tools, user objects, the automatic-route,
// weather and notice windows) are reached.
#pragma once

#include <Qt>

#include <functional>
#include <utility>

class QObject;

enum class CursorRow {
    None,
    // Prelude: the call ended before the dispatch.
    NotReady,
    AlertAcknowledged,
    EdgeRecentre,
    NoticeClick,
    // Left button, in order of precedence.
    CRoutesPositionFields,
    AnchorMove,
    AreaSelection,
    QueryPick,
    DeleteTrack,
    DeleteLineOrArea,
    DeleteSymbol,
    CRoutesRestriction,
    TrackColour,
    SymbolPlace,
    SymbolMove,
    ObjectSelection,
    CRoutesFirstPoint,
    CRoutesSecondPoint,
    PositionLineEntry,
    BearingListMove,
    MarCalcMoveLop,
    BearingClick,
    ShapeEntry,
    RouteOrLineDrawing,
    RouteOrLineEditing,
    RouteIndexEntry,
    LeftFallback,
    // Right button.
    CRoutesPointCancel,
    CRoutesRestrictionCancel,
    RouteSelectionRight,
    SymbolFinish,
    RouteFinish,
    LineFinish,
    BearingListReAnchorOff,
    MarCalcCancelMove,
    QueryEnd,
    TrackToolsOff,
    DeleteRouteWaypoint,
    DeleteLinePoint,
    ObjectSelectionOff,
    BearingRightClick,
    DataFunctionReset,
    DeleteRouteIndexLine,
    RightFallback,
    // Middle button.
    MiddleBearing,
    MiddleRecentre,
    // Any other button: straight to the tail.
    OtherButton,
};

// One click as the cursor action received it. sender is null for the keyboard, the panels and the
// position dialog; button 0 left, 1 right, 2 middle.
struct CursorClick {
    QObject* sender = nullptr;
    int button = 0;
    Qt::KeyboardModifiers shift;
    int x = 0;
    int y = 0;
};

// A handler of a row that another tool carries out. It returns true when it took the click; for the
// rows that may go on (the automatic-route restriction hit, the fallbacks, the middle-button bearing
// actions) false lets the dispatch go on as for a row that did not apply.
using CursorRowHandler = std::function<bool(const CursorClick&)>;
void SetCursorRowHandler(CursorRow row, CursorRowHandler handler);
// Runs the row's handler; false when none is set.
bool RunCursorRowHandler(CursorRow row, const CursorClick& click);
void ClearCursorRowHandlers();
// Puts a handler in front of the row's present one, which still runs when the new one declines the click.
void ChainCursorRowHandler(CursorRow row, CursorRowHandler handler);

// Services of other subsystems a row calls in the middle of its own steps; empty ones do nothing.
struct CursorServices {
    // The user-object hit tests (code = 100 x action + kind); they set ObjectFound.
    std::function<void(int code)> drawObjects;
    // The picked track takes the new colour.
    std::function<void()> updateUserObjectType;
    // Stores a mark as a mariner's object at a position with a symbol and colour.
    std::function<void(int lon, int lat, int symbol, int colour)> addEventMark;
    // Draws a mark symbol at a chart-window point at once.
    std::function<void(int x, int y, int symbol, int colour)> drawEventSymbol;
    // Moves the held symbol record to a position with the chosen symbol and colour; false when not found.
    std::function<bool(int id, int lon, int lat, int symbol, int colour)> moveHeldSymbol;
    // Identifier of the record the last hit test picked.
    std::function<int()> pickedRecordId;
    // The chart notices take a click; true when one did.
    std::function<bool(int x, int y, int button)> noticeClick;
    // The automatic-route window: position fields, the restriction preview hit test, the route point move.
    std::function<void(int lon, int lat)> cRoutesSetPositionFields;
    std::function<bool(int lon, int lat)> cRoutesHitTestPreview;
    std::function<void()> cRoutesMoveRoutePoint;
    // The weather window's request area (west, south, east, north in engine units).
    std::function<void(int west, int south, int east, int north)> weatherRequestArea;
    // The same while the area is still being dragged out: the window follows, the marking goes on.
    std::function<void(int west, int south, int east, int north)> weatherRequestAreaDragged;
    // The data page's Execute command for a selected data area.
    std::function<void()> dataExecute;
    // The constrained second corner of the weather area as its rubber band was drawn (lon, lat out); the
    // cursor position when empty.
    std::function<void(int& lon, int& lat)> weatherAreaCorner;
    // The weather time graph follows a click while the weather overlay and its graph page are shown.
    std::function<void(int lon, int lat)> weatherGraphAtClick;
    // The maritime calculations window takes an estimated position marked with "Mark EP".
    std::function<void(int lon, int lat)> markEstimatedPosition;
    // The maritime calculations window takes the user object a query click picked (an EP symbol while
    // "Select EP for DR" is down); true when it did.
    std::function<bool()> queryPickTaken;
    // The zoom-out button's press, for a right click while auto mode keeps its scale (Auto image 34).
    std::function<void(const CursorClick& click)> zoomOutButton;
    // The docking window's "Clear" at the end of an anchor move.
    std::function<void()> dockingClear;

    // What follows the cursor as it moves: the notice hint, the scale panel without hints, the weather
    // read-outs, the route window's grid rows, the tide window, the manual-update window's vertex.
    std::function<void(int x, int y)> noticeHint;
    std::function<void()> scaleStatusWithoutHints;
    std::function<void(int lon, int lat)> weatherAtCursor;
    std::function<void(int row)> waypointGridRow;
    std::function<void()> tideCurrentValues;
    std::function<bool()> manualUpdateVertexSelected;
    std::function<void(int lon, int lat)> manualUpdateMoveVertex;
};

struct CursorRowState {
    // The row that ended the last cursor action, and whether its tail ran.
    CursorRow LastCursorRow = CursorRow::None;
    bool LastCursorTailRun = false;
    CursorServices CursorServiceHooks;
};
extern CursorRowState cursorRows;

// Calls a service hook when it is set.
template <typename Hook, typename... Args> void CallHook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}
