#include "overlays/CursorExchange.h"

ExchangedCursorState ExchangedCursor;

namespace {

// The library is absent here: an empty link.
CursorExchangeLink LoadCursorExchange()
{
    return {};
}

} // namespace

const CursorExchangeLink& CursorExchange()
{
    static const CursorExchangeLink link = LoadCursorExchange();
    return link;
}

void UpdateExchangedCursor(const OverlayContext& view)
{
    const CursorExchangeLink& link = CursorExchange();
    GeoPoint at;
    ExchangedCursor.shown = link.Active() && link.sharedPosition(&at);
    if (ExchangedCursor.shown)
        ExchangedCursor.at = view.Screen(at);
}
