/*
 * Keeps one link to a peer device in a file-wide object and runs a blinking shared mark from it.
 * Loading binds the entries and decides whether the link is enabled; until then the other calls
 * send nothing and report false or 0. The cycle polls the peer's mark and stores its chart
 * position, and each chart redraw derives the window point again from that position.
 */
#include "overlays/CursorExchange.h"

#include "platform/geodesy/cmgbase.h"

#include <algorithm>

namespace {

CursorExchangeLink Link;

constexpr int kBlinkPeriod = 10;
constexpr int kBlinkOffAt = 7;
constexpr int kBlinkRestart = 9;
constexpr int kMinimumRange = 50000;
constexpr double kUnitsPerDegree = 600000.0;

} // namespace

CursorExchangeLink& CursorExchange()
{
    return Link;
}

void LoadCursorExchange(std::uint16_t devicePort)
{
    // Clearing first means that a zero port or a failed open leaves the link disabled with no old
    // cursor.
    Link = {};
    devices::CloseCursorExchange();
    devices::CursorExchangeEntries e;
    if (devicePort == 0 || !devices::OpenCursorExchange(devicePort, &e))
        return;
    Link.entries = e;
    // putActive is not required here, so SendCursorExchangeActivity tests it by itself.
    Link.enabled = e.putLimits && e.putCursor && e.putWaypointPosition && e.getMark && e.getActive;
    if (Link.enabled)
        e.putWaypointPosition(0, 18);
}

void SendCursorExchangeLimits(std::int32_t west, std::int32_t south, std::int32_t east, std::int32_t north,
                              int currentScale)
{
    if (!Link.enabled)
        return;
    const int range = std::max(static_cast<int>(currentScale * 2.5), kMinimumRange);
    Link.entries.putLimits(west, south, east, north, range);
    Link.cursor.blink = kBlinkRestart;
}

bool CursorExchangeCycle(const std::function<TPoint(const GeoPoint&)>& screen)
{
    if (!Link.enabled)
        return false;
    bool refresh = false;
    ExchangedCursorState& c = Link.cursor;
    if (Link.entries.getActive() != 0) {
        // The old count is compared: 10 becomes 0 and shows the mark, 7 hides it, and 8 to 10 pass
        // before the next wrap.
        if (c.blink++ >= kBlinkPeriod) {
            c.blink = 0;
            c.shown = true;
            refresh = true;
        }
        if (c.blink == kBlinkOffAt) {
            c.shown = false;
            refresh = true;
        }
    } else {
        c.shown = false;
    }
    std::int32_t lat = 0, lon = 0;
    // havePair makes the first pair count as new even when it is 0, 0.
    if (Link.entries.getMark(&lat, &lon) && (!c.havePair || lat != c.lastLat || lon != c.lastLon)) {
        c.havePair = true;
        c.lastLat = lat;
        c.lastLon = lon;
        c.position = {deg2nrm(lon / kUnitsPerDegree), deg2nrm(lat / kUnitsPerDegree)};
        c.at = screen(c.position);
        // From 9 the count needs two more active cycles to wrap and show the mark.
        c.blink = kBlinkRestart;
    }
    return refresh;
}

int CursorExchangeActiveState()
{
    return Link.enabled ? Link.entries.getActive() : 0;
}

void SendCursorExchangeActivity(int code)
{
    if (Link.enabled && Link.entries.putActive)
        Link.entries.putActive(code);
}

void UpdateExchangedCursor(const OverlayContext& view)
{
    if (!Link.enabled) {
        Link.cursor.shown = false;
        return;
    }
    if (Link.cursor.havePair)
        Link.cursor.at = view.Screen(Link.cursor.position);
}
