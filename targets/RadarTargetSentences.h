// Own-ship data and tracked targets of the two radars: OSD, TTM, TTD and TLB. Each parser checks the whole
// sentence before it stores anything; a faulty sentence is dropped without a message.
#pragma once

#include <string>
#include <vector>

// Radar index: 0 radar 1, 1 radar 2. base: the target-number base of the source (1000..4000). The sentence
// runs from the start character to the last field, without checksum.
bool ParseOsd(int radar, const char* sentence);
int ParseTtm(int radar, int base, const char* sentence);
int ParseTtd(int radar, int base, const char* sentence);
int ParseTlb(int radar, int base, const char* sentence);

struct encaps_data {
    std::string payload;
    int fillBits = 0;
    int total = 0;
    int number = 0;
    int sequence = 0;
};

// Collects the sentences of one encapsulated TTD message.
class encaps_collector {
public:
    void AddPart(const std::string& payload, int fillBits, int total, int number, int sequence);
    bool IsComplete();
    std::string Payload() const;
    int LastFillBits() const { return parts_.empty() ? 0 : parts_.back().fillBits; }
    void Clear();

private:
    int sequence_ = -1;
    int total_ = -1;
    std::vector<encaps_data> parts_;
};
extern encaps_collector TtdCollector[2];

// Decodes the target records of a TTD payload; returns the ORed UpdateAisTarget results.
int DecodeTtdPayload(int base, const std::string& payload);

// The one-second step of the radars' own-ship data ages.
void CountDownRadarOwnShipAges();
