// The received sentences the input knows, one row each: the address, the code the input, its handlers and
// its counters know it by, the handler, and what it asks of its source and framing. Identification and
// dispatch read the same rows, so a new sentence is a new row.
#pragma once

#include "sensors/SentenceContext.h"

#include <cstdint>

// Where a proprietary name is recognised: the autopilot port with the track-control link active takes only
// its autopilot type's names, every other source only the general ones.
enum class SentencePort : std::uint8_t {
    Any,            // any source, named by its first five characters
    General,        // sources other than the autopilot port
    AutopilotType1, // the autopilot port, autopilot type 1
    AutopilotType02 // the autopilot port, autopilot type 0 or 2
};

// Whether a sentence is taken without its checksum: a line cut short looks like a whole one without it,
// so only the sentences whose senders never send one are.
enum class ChecksumRule : std::uint8_t { Required, Optional, OptionalOnType0 };

struct SentenceRow {
    // "$??GGA": any talker; a proprietary name in full, five or six characters.
    const char* address;
    // 1-39 the formatters (their order is the formatter table's), 87-99 the proprietary names.
    int code;
    SentenceHandler handler;
    // The sensor slot whose source and queue the sentence must come from; -1 the handler decides.
    int slot = -1;
    SentencePort port = SentencePort::Any;
    ChecksumRule checksum = ChecksumRule::Required;
    // Blanks inside fields stay blanks in the line (rate of turn) instead of becoming underscores.
    bool keepBlanks = false;
};

// The row of a code; null for codes without one.
const SentenceRow* SentenceRowOf(int code);

// Code 1-39 of a six-character address among the formatters (talker letters ignored); 0 when unknown.
int FormatterCodeOf(const char* address);
// Code of the proprietary name the line's first `length` characters (5 or 6) start with on this port;
// 0 when none.
int ProprietaryCodeOf(const char* line, int length, SentencePort port);

// The sentence is taken without a checksum under this autopilot type.
bool ChecksumOptional(int code, int autopilotType);

// Runs the handler of the sentence's row when its source is the one the row asks for; returns result
// flags.
int DispatchSentence(const SentenceContext& c);
