// NAVTEX sentences: the receiver's masks (NRM) and the received messages (NRX), collected part by part
// into the NAVTEX store.
#pragma once

#include "sensors/SentenceContext.h"

#include <cstdint>
#include <map>
#include <string>

// One mask the receiver reported: for a function (1 storage, 2 printer, 3 INS) and a frequency index.
struct navtexmask {
    std::int32_t function = 0;
    std::int32_t frequency = 0;
    std::string areaMask; // 8 hex digits
    std::string typeMask; // 8 hex digits
};

// Keyed by function code and frequency index written "%01d%01d"; entries are never removed. Empty while the
// receiver has reported no mask.
using NavtexMaskTable = std::map<std::string, navtexmask>;
extern NavtexMaskTable NavtexReceiverMasks;

// The sentence runs from the start character to the last field, without the checksum.
// True for a valid NRM; a report (status 'R') of a function above 0 sets its entry of the table.
bool ParseNrm(const char* sentence);
// True when the sentence is a well-formed NRX part; stores nothing.
bool ParseNrx(const char* sentence);

// NRX from the NAVTEX receiver's slot: the parts of one message are collected, and the completed message
// is stored.
int HandleNavtexSentence(const SentenceContext& c);
// Forgets the message being collected.
void ResetNavtexCollection();
