// The assembled AIS message as the sentence input hands it to the AIS decoding.
#pragma once

#include <cstddef>

// Room for the payload of a five-sentence message and its terminator.
constexpr std::size_t kAisMessageSize = 512;

// The 6-bit armoured payload of the message being assembled, NUL-terminated. One buffer serves VDM and
// VDO: the first sentence of a message replaces it, later sentences are appended.
extern char AisMessageBuffer[kAisMessageSize];

// Decodes the assembled payload: kind 1 VDM (other vessels), 2 own-vessel VDO. Returns flags OR-ed into
// the sentence dispatcher's result (2 when a target changed, 0 when nothing was updated).
int DecodeAisMessage(int kind, char channel);

// Messages handed to the decoder so far, per kind (1 VDM, 2 VDO); index 0 unused.
extern int AisMessagesDecoded[3];

// The own-vessel AIS alarm shown in the target window (an ALR from the AIS transponder).
struct AisAlarmDisplay {
    bool shown = false;
    int alertNumber = 0;
    char text[96] = {};
};
extern AisAlarmDisplay AisAlarm;

// Makes the own AIS record the selected target and shows it with the alarm caption and text.
void ShowAisAlarm(int alertNumber, const char* text);
