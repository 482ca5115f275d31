// The tool modes of the chart window.
#include "state/CursorModes.h"

std::int32_t CursorActionMode = 0;
bool TrackCutPending = false;
bool TrackColourMode = false;
bool InfoPromptPending = false;
bool SymbolDrawMode = false;
bool SymbolEditMode = false;
std::int32_t PickedSymbol = 0;
bool EditModeActive = false;
std::int32_t EditedObjectKind = 0;
bool show_all_routes_select = true;
bool ObjectFound = false;
bool RouteForward = true;
bool AreaSelectActive = false;
bool WeatherAreaSelect = false;
std::int32_t DataAreaBounds[4] = {};
std::int32_t CRoutesPointStep = 0;
GeoPoint StartGeo, SecondGeo;
TPoint StartPoint, SecondPoint;
std::int32_t EnteredPointCount = 0;
std::int32_t LineEditMode = 0;
std::int32_t DraggedWaypoint = 0;
TPoint LineScreenPoints[kMaxLinePoints];
bool CentrePointerPending = false;
SymbolChoiceRecord SymbolChoice;
LineChoiceRecord LineChoice;
ChartToolState ChartTools;
GeoPoint AnchorPosition;
GeoRect WeatherPermittedArea;
bool NearOwnShip = false;
int ChartCursorSlot = -1;

void ResetCursorModes()
{
    CursorActionMode = 0;
    TrackCutPending = TrackColourMode = InfoPromptPending = false;
    SymbolDrawMode = SymbolEditMode = false;
    PickedSymbol = 0;
    EditModeActive = false;
    EditedObjectKind = 0;
    show_all_routes_select = true;
    ObjectFound = false;
    RouteForward = true;
    AreaSelectActive = WeatherAreaSelect = false;
    for (std::int32_t& b : DataAreaBounds)
        b = 0;
    CRoutesPointStep = 0;
    StartGeo = SecondGeo = {};
    StartPoint = SecondPoint = {};
    EnteredPointCount = 0;
    LineEditMode = 0;
    DraggedWaypoint = 0;
    for (TPoint& p : LineScreenPoints)
        p = {};
    CentrePointerPending = false;
    SymbolChoice = {};
    LineChoice = {};
    ChartTools = {};
    AnchorPosition = {};
    WeatherPermittedArea = {};
    NearOwnShip = false;
    ChartCursorSlot = -1;
}
