// Sentences the target window sends to the own AIS unit: text messages (broadcast BBM, addressed ABM) with
// their 6-bit payload split over up to three sentences, the acknowledgement of an AIS alarm and the own
// ship's voyage data. Each sentence complete with checksum and CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AisTextMessage {
    std::string text;          // upper case, '!'..'`' and blank
    bool safety = false;       // safety-related, else a text telegram in a binary message
    int channel = 0;           // 1 A, 2 B, 3 A+B, 0 none chosen
    int sequence = 0;          // sequential message identifier 0..3
    std::uint32_t ownMmsi = 0; // its first three digits name the own country in a binary message
};

// The armoured payload of the message.
std::string AisTextPayload(const AisTextMessage& m);
// The payload split over one to three sentences: "!AIBBM" to all, or "!AIABM" to `destination`.
std::vector<std::string> BroadcastSentences(const AisTextMessage& m);
std::vector<std::string> AddressedSentences(const AisTextMessage& m, std::uint32_t destination);

std::string AlarmAcknowledgement(int alarm);

struct VoyageData {
    int typeCode = -1; // type of ship and cargo, -1 none
    double draught = 0.0;
    int persons = 0;
    std::string destination;
    int etaDay = 0, etaMonth = 0, etaHour = 0, etaMinute = 0;
    int navStatus = 0;
};
// "$AIVSD": out-of-range ETA parts are brought to their limits.
std::string VoyageDataSentence(const VoyageData& v);

// Keeps the characters a text message may carry, in upper case, at most 150.
std::string AisTextOf(const std::string& typed);
