/*
 * Turns calls through a table of plain function pointers into text lines on a DeviceLink, and
 * keeps the last mark and active state the device reported. The getters first poll the link, which
 * runs Take on each waiting line, and then read the stored values under Lock. The link and the
 * values are shared by the whole process, so opening again replaces the earlier exchange.
 */
#include "platform/devices/CursorExchange.h"

#include "platform/devices/DeviceLink.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace devices {

namespace {

DeviceLink Link;
std::mutex Lock;
bool HaveMark = false;
int MarkLat = 0, MarkLon = 0;
int Active = 0;

void Take(const std::string& line)
{
    int a = 0, b = 0;
    const std::lock_guard<std::mutex> hold(Lock);
    // Both numbers must parse, so "MARK 5" leaves the former mark in place.
    if (std::sscanf(line.c_str(), "MARK %d %d", &a, &b) == 2) {
        MarkLat = a;
        MarkLon = b;
        HaveMark = true;
    } else if (std::sscanf(line.c_str(), "ACTIVE %d", &a) == 1) {
        Active = a;
    }
}

void Put(const std::string& line)
{
    Link.Send(line);
}

std::string Numbers(std::initializer_list<int> values)
{
    std::string text;
    // Each number brings its own leading space: "CURSOR" with {3, 4} becomes "CURSOR 3 4".
    for (const int v : values)
        text += " " + std::to_string(v);
    return text;
}

} // namespace

bool OpenCursorExchange(std::uint16_t devicePort, CursorExchangeEntries* entries)
{
    CloseCursorExchange();
    if (!Link.Open(devicePort))
        return false;
    CursorExchangeEntries e;
    e.putLimits = [](int l, int t, int r, int b, int range) { Put("LIMITS" + Numbers({l, t, r, b, range})); };
    e.putCursor = [](int lat, int lon) { Put("CURSOR" + Numbers({lat, lon})); };
    e.putWaypointPosition = [](int a, int b) { Put("WPPOS" + Numbers({a, b})); };
    e.getMark = [](int* lat, int* lon) {
        // Poll must come before the lock, because Take locks the same non-recursive mutex.
        Link.Poll(Take);
        const std::lock_guard<std::mutex> hold(Lock);
        *lat = MarkLat;
        *lon = MarkLon;
        return HaveMark;
    };
    e.getActive = [] {
        Link.Poll(Take);
        const std::lock_guard<std::mutex> hold(Lock);
        return Active;
    };
    e.putActive = [](int code) { Put("ACTIVITY" + Numbers({code})); };
    *entries = e;
    return true;
}

void CloseCursorExchange()
{
    Link.Close();
    const std::lock_guard<std::mutex> hold(Lock);
    HaveMark = false;
    MarkLat = MarkLon = Active = 0;
}

} // namespace devices
