// Own-ship data and tracked targets of the two radars: OSD, TTM, TTD and TLB. Each parser checks the whole
// sentence before it stores anything; a faulty sentence is dropped without a message.
#pragma once

#include <string>

// Radar index: 0 radar 1, 1 radar 2. base: the target-number base of the source (1000..4000). The sentence
// runs from the start character to the last field, without checksum.
bool ParseOsd(int radar, const char* sentence);
int ParseTtm(int radar, int base, const char* sentence);
int ParseTtd(int radar, int base, const char* sentence);
int ParseTlb(int radar, int base, const char* sentence);

// Decodes the target records of a TTD payload; returns the ORed UpdateAisTarget results.
int DecodeTtdPayload(int base, const std::string& payload);

// The one-second step of the radars' own-ship data ages.
void CountDownRadarOwnShipAges();
