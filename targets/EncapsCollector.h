// The parts of one encapsulated radar message (TTD) as they arrive, joined once all are there.
#pragma once

#include <string>
#include <vector>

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
