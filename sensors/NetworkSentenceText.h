// What the network sentence inputs keep of the bytes they receive, and which LAN text input a datagram goes
// to.
#pragma once

#include <cstddef>
#include <cstdint>

// An own input's text beyond this many characters takes nothing more until the main cycle empties it.
constexpr std::size_t kLanTextBacklogLimit = 0x20000;

// A datagram is read into this many bytes; a longer one is cut.
constexpr int kDatagramBufferSize = 1025;
// A stream input reads at most this many bytes at a time.
constexpr int kStreamReadSize = 1024;

// Appends the received bytes to LAN text input `input` (0-5): fewer than 9 bytes, or bytes without '$' or
// '!', are dropped; the text runs from the first '$' or '!' to the end or to a zero byte. Inputs 0-3 (fed by
// their own sockets) drop the text while they hold more than kLanTextBacklogLimit characters; inputs 4 and 5
// never drop. False when nothing was appended.
bool StoreNetworkText(int input, const char* data, std::size_t count);

// The LAN text input (4 or 5) of a radar data sender's IPv4 address (host order), -1 for any other sender.
int RadarSenderInput(std::uint32_t ipv4);
