// Checks a received IEC 61162-1 sentence and identifies its talker and formatter.
#pragma once

#include "net450/ReceiverCounters.h"

class CStrTok;

struct SentenceId {
    int formatterCode = 0;   // 1..114, 0 not in the table, 777 query, 888 proprietary
    int talkerCode = 0;      // 1..65, 0 not in the table, 888 proprietary
    char talker[3] = {};     // "P" for a proprietary sentence
    char formatter[9] = {};  // the address field after the start character for a proprietary sentence
    int sentenceNumber = -1; // filled only by the multi-sentence formatters
    int sentenceTotal = -1;
    int sequenceId = -1;
};

// A sentence is 8 to 80 characters from its start character to its last checksum digit.
constexpr int kMaxSentenceLength = 80;

// True when the sentence (NUL-terminated, no CR LF) is well formed and passes its formatter's field rules;
// then work again holds the sentence. work may be the sentence's own buffer. A fault adds one to the NMEA
// syntax or checksum count.
bool ValidateSentence(const char* sentence, char* work, SentenceId& id, ReceiverCounters& counts);

// The generic rule: a minimum number of fields after the address field and, for some formatters, a step.
bool CheckFieldCount(CStrTok& fields, SentenceId& id);
