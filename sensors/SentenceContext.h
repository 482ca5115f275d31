// What a sentence handler gets from the dispatcher, and the helpers every handler uses.
#pragma once

#include "sensors/FieldDigits.h"
#include "sensors/SentenceSource.h"

#include <cstddef>
#include <string_view>

// Result flags of the dispatcher, OR-ed over all sentences of one call.
enum SentenceResultFlags : int {
    kResultPositionFix = 1,   // a fix of the selected position sensor
    kResultTargetChanged = 2, // a radar or AIS target changed
    kResultHeadingStored = 4, // a new own heading was stored
};

struct SentenceContext {
    int source = 0;
    int queueIndex = -1;
    int code = 0;
    int talkerIndex = 99;
    char talkerLetter2 = 0; // second letter of the talker ('C' for a magnetic compass ...)
    // The fields separated by blanks, every empty field as "0" (an empty last field stays missing),
    // blanks inside fields as '_', cut before the '*'.
    const char* line = "";
    // The sentence as received, from the start character to the last field, without the checksum.
    const char* raw = "";
};

// A sentence's handler; returns result flags.
using SentenceHandler = int (*)(const SentenceContext& c);

// Field n (0 = the address field) of a raw sentence is empty or missing.
bool RawFieldEmpty(const char* raw, int field);
// Where field n of a raw sentence lies: its characters are raw[from, to). False when the sentence has
// fewer fields.
bool RawFieldRange(const char* raw, int field, int& from, int& to);
// Field n of a raw sentence reads as a plain decimal number: an optional '-', digits and at most one
// point, nothing else (a blank, an exponent or "0x" make it no number). Stores the value when it does.
bool RawFieldNumber(const char* raw, int field, double& value);
bool RawFieldIsNumber(const char* raw, int field);
// The text of field n of a raw sentence; empty when the sentence has fewer fields.
std::string_view RawFieldText(const char* raw, int field);
// Field n of a raw sentence reads as a whole number: an optional '-' and one to nine digits.
bool RawFieldInteger(const char* raw, int field, long& value);

// A position of four fields: latitude, N/S, longitude, E/W.
struct FieldsPosition {
    long latDegrees = 0;
    float latMinutes = 0.0f;
    char ns = '\0';
    long lonDegrees = 0;
    float lonMinutes = 0.0f;
    char ew = '\0';
};
// The four position fields from field `first` on, each by its commas: false when any of them does not read
// as its kind (latitude ddmm.mmm, longitude dddmm.mmm, minutes below 60, the letters N/S and E/W).
bool RawFieldPosition(const char* raw, int first, FieldsPosition& p);

// The track-control link to the autopilot is active unless the autopilot type is 3.
bool TrackControlLinkActive();

// The INS source as a 1-based source setting: the ins_port setting, or position sensor 1's
// source when that is 0.
int InsSourceSetting();

// Reasons for which sentences are refused, counted in SentenceRefusals.
enum SentenceRefusal : int {
    kRefusedChecksum,   // wrong checksum
    kRefusedNoChecksum, // no checksum
    kRefusedTooLong,    // the line grew beyond 159 characters
    kRefusedReplay,     // live input during a replay
    kRefusedUnknown,    // unknown sentence
    kRefusedField,      // a field is missing, malformed or out of range
    kRefusedHemisphere, // a hemisphere letter is not N/S or E/W
    kRefusedPosition,   // invalid position (beyond 85 degrees of latitude, 0/0, bad minutes)
    kRefusedStatus,     // the sentence says its data is not valid
    kRefusedCut,        // a new start character came before the sentence's end
    kRefusedTagBlock,   // a tag block in front of the sentence failed its checksum
    kRefusedControl,    // a control character (a NUL byte, a tab ...) inside the sentence
    kRefusalKinds
};

// The sentence input's counts; one per process.
struct SentenceCountState {
    // Sentences refused, per reason.
    unsigned long SentenceRefusals[kRefusalKinds] = {};
    // Complete sentences that reached the sentence stage with a known code.
    unsigned long SentencesDispatched = 0;
    // Per serial port (COM1..COM12), the status reads that reported received characters lost by the
    // driver or the UART (a receive overflow or overrun).
    unsigned long InputLost[kComPortCount] = {};
};

void NoteRefused(SentenceRefusal reason);
