// State of the bearing tool and of the own-ship marks that the chart clicks, the keys and the tool-bar
// buttons share, and the pure rules of the cross-bearing entry and the quick symbols.
#pragma once

#include "common/ScreenTypes.h"

#include <cstdint>
#include <functional>
#include <string>

// Services of the bearing list and the calculations window, which those windows install.
struct BearingToolServices {
    // Adds a line to the bearing list: 1 from own ship, 2 from the clicked origin, 4 the radar cursor.
    std::function<void(int kind)> addBearing;
    // The calculations window takes a bearing and a range line of position from the radar's EBL/VRM.
    std::function<void()> setLopFromChart;
    // The calculations window is shown on its position-line page.
    std::function<bool()> lopPageShown;
    // The radar cursor's screen point, when the radar reports a cursor.
    std::function<bool(TPoint& at)> radarCursorPoint;
};

struct BearingToolState {
    // The bearing origin is StartGeo, a clicked point; false: the own ship.
    bool BearingFromPoint = false;
    // 20 after an event mark was placed by its button, -1 otherwise; the one-second tick counts it down and
    // releases the event mark button at 0.
    int EventMarkCountdown = -1;
    // Id of the event mark just stored, 0 none.
    std::int32_t LastEventMarkId = 0;
    // The current symbol code of the quick symbols.
    int QuickSymbolCode = 0;
    BearingToolServices BearingToolHooks;
};

// The number typed into the cross-bearing entry: read as an integer (a bearing) and as a decimal (a range).
// A bearing above 360 empties the entry and counts as 0.
struct CrossBearingValue {
    int bearing = 0;
    double value = 0.0;
    bool clearEntry = false;
};
CrossBearingValue ReadCrossBearing(const std::string& text);
// The reciprocal of a bearing in whole degrees: + 180, less 360 above 360.
int ReciprocalBearing(int bearing);

// Where the cross-bearing entry stands beside a point: right and up beside the vertical tool bar, else
// left and down.
TPoint CrossPanelPlace(TPoint at, bool verticalToolBar);

// The symbol code of a symbol picture 0..49 of the quick-symbol selection; -1 outside.
int SymbolCodeOfImage(int image);
// Mark codes of the own-ship marks.
constexpr int kEventMarkCode = 50;
constexpr int kPositionMarkCode = 51;
