// NAVTEX sentences and the collection of received messages.
#include "sensors/NavtexSentences.h"

#include "common/DayCountDate.h"
#include "common/FieldValidators.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/FieldScan.h"
#include "sensors/NavtexStore.h"
#include "sensors/SentenceFieldList.h"
#include "sensors/SentenceSource.h"
#include "sensors/SerialPortTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Checks the receiver's sentences and keeps what they carry. ParseNrm validates a mask sentence
// and writes a report straight into this table. A message sentence passes ParseNrx first, then its
// text is decoded and placed by sentence number in the single collection, while sentence 1 fills
// the header of the store's staging record. Once every part is present the text is joined,
// searched for positions and handed to StoreNavtexMessage. Only one message is collected at a
// time, so a sentence with another total or id drops the unfinished one.
NavtexMaskTable NavtexReceiverMasks;

namespace {

// The fields after the address field, empty ones kept; false when the frame fails (length, reserved
// characters).
bool SplitSentence(const char* sentence, std::size_t minLength, std::vector<std::string>& fields)
{
    return ReadSentenceFields(sentence, minLength, fields);
}

bool DigitIn(const std::string& f, char low, char high)
{
    return f.size() == 1 && f[0] >= low && f[0] <= high;
}

bool HexMask(const std::string& f)
{
    // The length is tested first, so the range 0 to 8 lies inside the string.
    return f.size() == 8 && !FieldNotHex(f.c_str(), 0, 8);
}

// Exactly `width` characters, an integer (a sign allowed) within [min, max].
bool FixedInt(const std::string& f, std::size_t width, int min, int max)
{
    return f.size() == width && !FieldIntOutOfRange(f.c_str(), 0, static_cast<int>(width), min, max);
}

// Takes hhmmss with optional decimals: the seconds are checked once as two digits and once more
// with their fraction, so "235959.5" passes.
bool UtcTime(const std::string& f)
{
    if (f.size() < 6)
        return false;
    const char* t = f.c_str();
    return !FieldIntOutOfRange(t, 0, 2, 0, 23) && !FieldIntOutOfRange(t, 2, 4, 0, 59) &&
           !FieldIntOutOfRange(t, 4, 6, 0, 59) &&
           !FieldDecimalOutOfRange(t, 4, static_cast<int>(f.size()), 0.0, 60.0);
}

// Field n (1-based) of an NRX; `first` when the sentence number is 1.
bool NrxFieldValid(int n, const std::string& f, const std::vector<std::string>& all)
{
    // Sentence 1 must carry the station code, frequency index and status; in later sentences these
    // three fields must be empty.
    const bool first = all.size() >= 2 && all[1] == "001";
    switch (n) {
    case 1:
        return FixedInt(f, 3, 1, 999);
    case 2:
        // Relies on field 1 having been checked already, which holds because ParseNrx goes through
        // the fields in ascending order.
        return FixedInt(f, 3, 1, 999) && std::atoi(f.c_str()) <= std::atoi(all[0].c_str());
    case 3:
        return FixedInt(f, 2, 0, 99);
    case 4:
        if (!first)
            return f.empty();
        return f.size() == 4 && !FieldNotUpper(f.c_str(), 0, 2) && !FieldNotInt(f.c_str(), 2, 4, true);
    case 5:
        return first ? DigitIn(f, '0', '9') : f.empty();
    case 6:
        return f.empty() || UtcTime(f);
    case 7:
        return f.empty() || FixedInt(f, 2, 1, 31);
    case 8:
        return f.empty() || FixedInt(f, 2, 1, 12);
    case 9:
        return f.empty() || (f.size() == 4 && !FieldNotInt(f.c_str(), 0, 4, false));
    case 10:
    case 11:
        return f.empty() || !FieldNotDecimal(f.c_str(), 0, static_cast<int>(f.size()), false);
    case 12:
        return first ? f.size() == 1 && (f[0] == 'A' || f[0] == 'V') : f.empty();
    default:
        return true; // the message body
    }
}

// The message being collected.
struct Collection {
    // A total of -1 means that nothing is being collected; a valid sentence has a total of 1 to
    // 999, so it cannot match this and starts a new collection.
    int total = -1;
    int id = -1;
    bool header = false; // its first sentence filled the staging record's header
    // Kept apart from the texts because a part that has arrived may still be empty.
    std::vector<bool> present;
    std::vector<std::string> parts;
};
Collection collection;

// Expects a total already checked to be positive, as it sizes both vectors. Code, frequency, date
// and bad-character count stay in the staging record until FillHeader replaces them; the cleared
// header flag keeps them from being stored before that.
void StartCollection(int total, int id)
{
    collection.total = total;
    collection.id = id;
    collection.header = false;
    collection.present.assign(static_cast<std::size_t>(total), false);
    collection.parts.assign(static_cast<std::size_t>(total), std::string());
    navtexmsgtyp& s = DispatcherHandlers.NavtexStore.NavtexMessages[kNavtexStaging];
    s.seqId = id;
    s.kept = false;
    s.read = false;
    s.position = {};
    s.positions.clear();
    s.screenPoints.clear();
    s.screenPoint = {-100, -100};
}

// Sentence 1 with status 'A': the message's header. False when the station letter is not A-Z.
bool FillHeader(const SentenceContext& c, const char* code, int frequency, const char* time, int day,
                int month, int year, float badChars)
{
    if (code[0] < 'A' || code[0] > 'Z')
        return false;
    if (IsComSource(c.source))
        SerialPorts.NavtexReceiverPortIndex = c.source;
    navtexmsgtyp& s = DispatcherHandlers.NavtexStore.NavtexMessages[kNavtexStaging];
    std::snprintf(s.code, sizeof s.code, "%s", code);
    s.frequency = static_cast<std::uint8_t>(frequency);
    // A date of 0.0 means that no valid date was given, and the time is then ignored.
    double date = 0.0;
    if (day >= 1 && month >= 1 && year >= 1 && EncodeDayCountDate(year, month, day, date)) {
        int hour = -1, minute = -1;
        // Only hours and minutes count: "1230" adds 750 / 1440, about 0.52 of a day. Without a
        // usable time the date stays at midnight.
        if (std::sscanf(time, "%2d%2d", &hour, &minute) == 2 && hour >= 0 && hour <= 23 && minute >= 0 &&
            minute <= 59)
            date += (hour * 60 + minute) / 1440.0;
    } else {
        date = 0.0;
    }
    s.received = date;
    // Clamped before rounding so that the result fits 32 bits; fmax also turns a NaN into 0.
    s.badChars = static_cast<std::int32_t>(std::lround(std::fmin(std::fmax(badChars, 0.0f), 1e9f)));
    collection.header = true;
    return true;
}

void CompleteMessage()
{
    navtexmsgtyp& s = DispatcherHandlers.NavtexStore.NavtexMessages[kNavtexStaging];
    s.text.clear();
    // Parts are joined by sentence number, whatever order they arrived in.
    for (const std::string& part : collection.parts)
        s.text += part;
    std::vector<GeoPoint> points;
    s.positions.clear();
    if (ExtractNavtexPositions(s.text, points)) {
        s.position = points.front();
        // The list is filled only for two or more points; a single one is held in position alone.
        if (points.size() >= 2)
            s.positions = std::move(points);
    }
    // Without an accepted header, as when sentence 1 has status 'V', the finished text is dropped.
    if (collection.header)
        StoreNavtexMessage();
    // Forgetting the total and id lets a message with the same pair start a new collection.
    collection.total = -1;
    collection.id = -1;
    collection.header = false;
}

} // namespace

bool ParseNrm(const char* sentence)
{
    try {
        std::vector<std::string> f;
        if (!SplitSentence(sentence, 9, f) || f.size() < 5)
            return false;
        if (!DigitIn(f[0], '0', '9') || !DigitIn(f[1], '1', '9') || !HexMask(f[2]) || !HexMask(f[3]) ||
            !(f[4] == "R" || f[4] == "C"))
            return false;
        const int function = f[0][0] - '0';
        const int frequency = f[1][0] - '0';
        // A sentence with status 'C' or function 0 is still valid but leaves the table unchanged.
        if (f[4] == "R" && function > 0) {
            const char key[3] = {static_cast<char>('0' + function), static_cast<char>('0' + frequency), 0};
            // Creates the entry or overwrites the earlier one, so the latest report for a function
            // and frequency counts. Function 1 with frequency 2 has the key "12".
            navtexmask& m = NavtexReceiverMasks[key];
            m.function = function;
            m.frequency = frequency;
            m.areaMask = f[2];
            m.typeMask = f[3];
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool ParseNrx(const char* sentence)
{
    try {
        std::vector<std::string> f;
        if (!SplitSentence(sentence, 25, f) || f.size() < 13)
            return false;
        for (int n = 1; n <= 13; ++n)
            if (!NrxFieldValid(n, f[static_cast<std::size_t>(n - 1)], f))
                return false;
        // Day, month and year must be given together or all left out.
        const int dateParts = !f[6].empty() + !f[7].empty() + !f[8].empty();
        return dateParts == 0 || dateParts == 3;
    } catch (...) {
        return false;
    }
}

// Leaves the staging record alone; the next StartCollection resets it.
void ResetNavtexCollection()
{
    collection = Collection{};
}

int HandleNavtexSentence(const SentenceContext& c)
{
    // Must come first: the total that sizes the collection and the part number rely on these range
    // checks.
    if (!ParseNrx(c.raw))
        return 0;
    int total = 0, number = 0, id = 0, frequency = 0, day = 0, month = 0, year = 0;
    float characters = 0.0f, badChars = 0.0f;
    // Each buffer is one character longer than its width in the scan format, for the terminating
    // null.
    char code[165] = {}, time[10] = {}, status[2] = {}, text[165] = {};
    ScanFields(c.line, "%*s%d%d%d%164s%d%9s%d%d%d%f%f%1s%164s", &total, &number, &id, code, &frequency, time,
               &day, &month, &year, &characters, &badChars, status, text);
    std::string part(text);
    DecodeNavtexSentenceText(part);
    if (total != collection.total || id != collection.id)
        StartCollection(total, id);
    // A rejected header leaves part 1 unmarked, so the message cannot complete until an acceptable
    // sentence 1 arrives.
    if (number == 1 && status[0] == 'A' && !FillHeader(c, code, frequency, time, day, month, year, badChars))
        return 0;
    if (number < 1 || number > collection.total)
        return 0;
    collection.present[static_cast<std::size_t>(number - 1)] = true;
    // A part received twice replaces the earlier text.
    collection.parts[static_cast<std::size_t>(number - 1)] = std::move(part);
    for (bool p : collection.present)
        if (!p)
            return 0;
    CompleteMessage();
    return 0;
}
