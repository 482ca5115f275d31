// The AIS information store: station data keyed by the station's key, text messages keyed by the time they
// were received or sent (seconds since 1970). One variable-length record per key (subkey 0), beside the AIS
// register; opened on first use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Keys above this are message times; below it station keys (MMSI).
constexpr std::uint32_t kAisInfoFirstMessageKey = 1000000000u;

// The data of the record with this key, at most maxBytes; false when there is none.
bool ReadAisInfo(std::uint32_t key, std::string& data, int maxBytes);
// Adds or replaces the record of this key. False when the store refused it.
bool WriteAisInfo(std::uint32_t key, const std::string& data);

// Adds a message at `time`, or at the next free second when that one is taken, so that no message
// replaces another. The key it was stored under, 0 when refused.
std::uint32_t AddAisInfoMessage(std::uint32_t time, const std::string& data);

struct AisInfoMessage {
    std::uint32_t key = 0;
    std::string data;
};
// The messages received before `before`, newest first, each read up to maxBytes; messages older than
// `keepSince` are deleted on the way.
std::vector<AisInfoMessage> AisInfoMessages(std::uint32_t before, std::uint32_t keepSince, int maxBytes);

// Closes the store (tests, exit); the next use opens it again.
void CloseAisInfoStore();
