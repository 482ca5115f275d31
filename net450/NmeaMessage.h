// One received sentence with what its tag blocks said and what the validator found.
#pragma once

#include "net450/SentenceValidator.h"
#include "net450/TagBlockParser.h"

#include <string>
#include <vector>

struct nmea_message {
    char text[83] = {}; // the sentence and CR LF
    TagBlockData tag;
    SentenceId id;
    int port = 0; // UDP destination port: the transmission group
};

// A group of sentences announced by "g:" tags, being collected.
struct nmea_message_group {
    int port = 0;
    char source[7] = {};
    int groupId = 0;
    int total = 0;
    std::vector<nmea_message> messages;
    std::vector<std::string> texts; // raw lines, kept only while rejected lines are recorded
};

// One rejected datagram, line or group member.
struct nmea_rejected {
    int port = 0;
    std::string text;
    int code = 99;
};
