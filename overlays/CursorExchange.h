// The cursor shared with other bridge equipment through a cursor-exchange library. No such library exists
// on this platform: the loader finds none, the link stays off, and the chart neither asks for nor shows a
// shared cursor.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

struct CursorExchangeLink {
    // The shared position, answered by a loaded library only.
    bool (*sharedPosition)(GeoPoint* at) = nullptr;
    bool Active() const { return sharedPosition != nullptr; }
};

// The link as the loader found it at the first call.
const CursorExchangeLink& CursorExchange();

// Where the shared cursor stands on the chart, kept with each chart redraw for the live layer.
struct ExchangedCursorState {
    bool shown = false;
    TPoint at;
};
extern ExchangedCursorState ExchangedCursor;
// Takes the shared position's screen point when the link is active and reports one; else nothing is shown.
void UpdateExchangedCursor(const OverlayContext& view);
