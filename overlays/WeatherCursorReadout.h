// The weather at the cursor in a box beside it, in the live layer, while the weather overlay is shown and
// the weather window's cursor information is on.
#pragma once

#include "common/ScreenTypes.h"

#include <QString>

#include <vector>

class QPainter;
struct TWValue;

// The box's text for the entries at the cursor and the cursor-information mode (0 none, 1 cyclones,
// 2 shown quantities, 3 all, 4 detailed); empty for nothing to show. A lone cyclone shows its details in
// every mode; the quantities only in modes 2 to 4 outside the route-time setting and with data loaded.
QString WeatherReadoutText(const std::vector<TWValue>& entries, int mode, bool routeTime, bool dataLoaded);
// The box at the cursor; the rectangle it covered (empty when nothing was drawn).
TRect DrawWeatherReadout(QPainter& canvas, TPoint cursor, const QString& text);
// The read-out for the chart cursor as the weather window and manager stand.
void DrawWeatherAtCursor(QPainter& canvas);
