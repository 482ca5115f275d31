// The NAVTEX message store: the last 300 messages of the ship's NAVTEX receiver in a ring, the staging
// record in which the sentence input assembles the message being received, and the file Navtex.txt.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

constexpr int kNavtexRingSize = 300;
constexpr int kNavtexStaging = 300; // index of the staging record
// At most this many messages can be kept, so a new message always finds an unkept slot.
constexpr int kNavtexMaxKept = 280;
// A repeat within this many days is the same message; older messages leave the "66 hr." list.
constexpr double kNavtexRepeatDays = 2.75;

struct NavtexScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// One message.
struct navtexmsgtyp {
    std::int32_t seqId = 0;
    std::int32_t badChars = 0;  // characters the receiver could not decode; lower is better
    char code[5] = {};          // B1 B2 B3 B4 ("FA12"), NUL-terminated
    double received = 0.0;      // day-count date of reception, 0 unknown
    std::uint8_t frequency = 0; // 1 490 kHz, 2 518 kHz, 3 4209.5 kHz
    bool kept = false;
    bool read = false;
    bool listed = false;             // in the NAVTEX window's current list; only listed messages are marked
    GeoPoint position;               // first position of the text (engine units), 0/0 none
    std::vector<GeoPoint> positions; // all positions when there are two or more
    NavtexScreenPoint screenPoint;
    std::vector<NavtexScreenPoint> screenPoints;
    std::string text; // line breaks as LF; operator notes appended
};

// The store, filled by the sentence input and read by the NAVTEX window and the chart.
struct NavtexStoreState {
    // Slots 0..299 the ring (a slot is in use when its text is not empty), 300 the staging record.
    navtexmsgtyp NavtexMessages[kNavtexRingSize + 1];
    // The slot of the newest message; going down with wrap-around visits the messages newest first.
    int NavtexLatest = kNavtexRingSize - 1;
    // Raised when a new message was stored; the main window's second tick refreshes the list and clears it.
    bool NavtexNewMessage = false;
};

// The next slot down from `slot`, 0 followed by 299.
inline int NavtexOlderSlot(int slot)
{
    return slot <= 0 ? kNavtexRingSize - 1 : slot - 1;
}

// Empties the ring and the staging record (program start).
void ClearNavtexMessages();

// Takes the completed staging record into the ring: a new message into the next unkept slot after the
// newest, a better reception of a stored message over its text (its operator notes kept).
void StoreNavtexMessage();
// The slot of an earlier copy of the staging record's message (same frequency and code, not kept, received
// within 2.75 days before `now`), or -1.
int FindNavtexMessage(double now);
int FindNavtexMessage();

// Where the operator notes of a message text start ("Operator Notes:"), or npos.
std::size_t NavtexNotesStart(const std::string& text);

// Undoes the blanks-as-'_' of the sentence input and resolves the ^hh escapes; '*' ends the text.
void DecodeNavtexSentenceText(std::string& text);

// Every position written in the text (engine units), in text order; true when at least one was found.
bool ExtractNavtexPositions(const std::string& text, std::vector<GeoPoint>& points);

// The file: every message newest first, its header line and then its text.
void SaveNavtexMessages(const QString& path);
void LoadNavtexMessages(const QString& path);
// Navtex.txt in the program folder.
QString NavtexFilePath();
