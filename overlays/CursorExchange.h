// The cursor and position exchange with other bridge equipment. Our exchange talks to the console device
// on [Devices] "cursor_exchange_port"; without it the link stays off and the chart neither asks for nor
// shows a shared cursor. Positions cross the link in units of 1/600000 degree.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"
#include "platform/devices/CursorExchange.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <functional>

// The shared cursor: its blink flag (on for 7 ticks of the main cycle, off for 4), its chart position and
// its chart-window point.
struct ExchangedCursorState {
    bool shown = false;
    TPoint at;
    GeoPoint position;
    int blink = 0;
    bool havePair = false;
    std::int32_t lastLat = 0, lastLon = 0;
};

struct CursorExchangeLink {
    devices::CursorExchangeEntries entries;
    // Set only when the link is bound with every entry the chart calls.
    bool enabled = false;
    bool Active() const { return enabled; }
    // The peer's cursor as the chart shows it.
    ExchangedCursorState cursor;
};

// The link as bound at start.
CursorExchangeLink& CursorExchange();
// Binds the link to the device on `devicePort` (off when 0) and announces the route positions (0, 18).
void LoadCursorExchange(std::uint16_t devicePort);

// After a new chart picture: the shown area (west, south, east, north, in 1/600000 degree) and the range
// around it that the peer may point into; the mark's blink starts over.
void SendCursorExchangeLimits(std::int32_t west, std::int32_t south, std::int32_t east, std::int32_t north,
                              int currentScale);
// The main cycle's step: blinks the mark while the peer reports the exchange active and takes the peer's
// mark. `screen` gives a chart position's window point. True when the chart window must be refreshed.
bool CursorExchangeCycle(const std::function<TPoint(const GeoPoint&)>& screen);
// The exchange's state as the peer reports it (0 when off or not bound).
int CursorExchangeActiveState();
// Tells the peer of an activity of the display (3: the name-base program).
void SendCursorExchangeActivity(int code);

// Takes the shared cursor's window point for the live layer at each chart redraw; nothing is shown while
// the link is off.
void UpdateExchangedCursor(const OverlayContext& view);
