// The transmission group table: name and multicast address by UDP port.
#include "net450/TransmissionGroups.h"

#include "net450/T450Receiver.h"

namespace {

// Maps a group port to its name and multicast address by its distance from the first port, so the
// names must stay in port order, one for each port of the range.
const char* const kGroupNames[] = {"MISC", "TGTD", "SATD", "NAVD", "VDRD", "RCOM", "TIME", "PROP",
                                   "USR1", "USR2", "USR3", "USR4", "USR5", "USR6", "USR7", "USR8"};

bool IsGroupPort(int port)
{
    return port >= kFirstGroupPort && port <= kLastGroupPort;
}

} // namespace

std::string TransmissionGroupName(int port)
{
    return IsGroupPort(port) ? kGroupNames[port - kFirstGroupPort] : std::string();
}

std::string T450Receiver::TransmissionGroupAddress(int port)
{
    // The last number counts from 1: port 60003 gives 3.
    return IsGroupPort(port) ? "239.192.0." + std::to_string(port - kFirstGroupPort + 1) : std::string();
}
