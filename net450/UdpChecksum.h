// The UDP checksum test of a captured Ethernet frame carrying IPv4.
#pragma once

#include <cstdint>

// True when the frame's UDP checksum (over the IPv4 pseudo-header, the UDP header and the payload padded to
// whole 16-bit words) sums to 0xFFFF. The UDP length field bounds the sum, so Ethernet padding after the
// datagram does not count. A frame too short for its own headers, or whose UDP length runs past the
// captured bytes, fails.
bool UdpChecksumOk(int length, const std::uint8_t* frame);
