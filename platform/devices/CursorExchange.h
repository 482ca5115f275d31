// Our cursor and position exchange with the other equipment of the console, over a DeviceLink. Positions
// are int32 pairs in units of 1/600000 degree, latitude first.
// Program to device: "LIMITS left top right bottom range", "CURSOR lat lon", "WPPOS a b", "ACTIVITY n".
// Device to program: "MARK lat lon" the peer's mark, "ACTIVE n" the exchange state (0 off).
#pragma once

#include <cstdint>

namespace devices {

struct CursorExchangeEntries {
    void (*putLimits)(int, int, int, int, int) = nullptr;
    void (*putCursor)(int, int) = nullptr;
    void (*putWaypointPosition)(int, int) = nullptr;
    bool (*getMark)(int*, int*) = nullptr; // false while the peer has set no mark
    int (*getActive)() = nullptr;
    void (*putActive)(int) = nullptr;
};

// Opens the link to the device on loopback port `devicePort`; false when no port is set or it fails.
bool OpenCursorExchange(std::uint16_t devicePort, CursorExchangeEntries* entries);
void CloseCursorExchange();

} // namespace devices
