// Shared set-up of the sensor input tests: a clean input state, sentences with checksums, feeding.
#pragma once

#include "sensors/ComputerClock.h"

#include <string>
#include <vector>

namespace sensortest {

// "$<body>*hh\r\n" with the checksum of body (body starts with the talker, without '$' or '!').
std::string Sentence(const std::string& body, char start = '$');

// Feeds text to a source as one read per 1024 bytes and returns the OR of the result flags.
int Feed(int source, const std::string& text, int queueIndex = -1);

// Configures slot `slot` with a 1-based source setting and a sentence id.
void ConfigureSlot(int slot, int sourceSetting, int sentenceId);

// Every global of the sensor input back to its start state, the settings record zeroed with the
// track-control link inactive (autopilot type 3) and the computer clock replaced by a recorder (the real
// clock is never touched).
class InputState {
public:
    InputState();
    ~InputState();

    ClockTimeUtc clockNow;              // what the computer clock reads
    std::vector<ClockTimeUtc> clockSet; // every request to set the clock
};

} // namespace sensortest
