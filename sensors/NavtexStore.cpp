// The NAVTEX message store and its file.
#include "sensors/NavtexStore.h"

#include "common/CrLfText.h"
#include "common/DayCountDate.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/sys/Hex.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/NavtexMask.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Marks where the operator's own text begins inside a message's text; StoreNavtexMessage relies on
// it to carry the notes over to a better copy.
constexpr const char* kNotesHeading = "Operator Notes:";
// A damaged file could announce anything: the file is read only up to this size.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

} // namespace

// Resets every record, the staging one included. With the latest index on the last ring slot, the
// next new message goes to slot 0, and LoadNavtexMessages can fill the ring downward from that
// same slot.
void ClearNavtexMessages()
{
    for (navtexmsgtyp& m : DispatcherHandlers.NavtexStore.NavtexMessages)
        m = navtexmsgtyp{};
    DispatcherHandlers.NavtexStore.NavtexLatest = kNavtexRingSize - 1;
    DispatcherHandlers.NavtexStore.NavtexNewMessage = false;
}

std::size_t NavtexNotesStart(const std::string& text)
{
    // Searched from the start while at least 17 characters follow, as the notes are appended.
    const std::size_t at = text.find(kNotesHeading);
    // The size test must precede the subtraction, which would wrap around for a shorter text. A
    // heading at position 0 counts only in a text of 18 characters or more.
    if (at == std::string::npos || text.size() < 17 || at >= text.size() - 17)
        return std::string::npos;
    return at;
}

// Looks for an earlier reception of the staged message: same code and frequency, not kept, and
// received within the repeat window before now. Kept messages are passed over, so a repeat of one
// is stored as a new message.
int FindNavtexMessage(double now)
{
    const navtexmsgtyp& s = DispatcherHandlers.NavtexStore.NavtexMessages[kNavtexStaging];
    for (int i = 0; i < kNavtexRingSize; ++i) {
        const navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[i];
        if (m.frequency == s.frequency && !m.kept && m.received > now - kNavtexRepeatDays &&
            std::strncmp(m.code, s.code, sizeof m.code) == 0)
            return i;
    }
    return -1;
}

int FindNavtexMessage()
{
    return FindNavtexMessage(DayCountNow());
}

// Either adds the staged message to the ring as new or, when it repeats a stored one, uses it to
// improve that text. The staging record must be complete before the call.
void StoreNavtexMessage()
{
    navtexmsgtyp& s = DispatcherHandlers.NavtexStore.NavtexMessages[kNavtexStaging];
    const int k = FindNavtexMessage();
    if (k < 0) {
        // The oldest unkept slot; should every slot be kept (a file can say so), the oldest one.
        int slot = (DispatcherHandlers.NavtexStore.NavtexLatest + 1) % kNavtexRingSize;
        // The count of tries ends the search after one full round when every slot is kept.
        for (int tries = 0;
             tries < kNavtexRingSize && DispatcherHandlers.NavtexStore.NavtexMessages[slot].kept; ++tries)
            slot = (slot + 1) % kNavtexRingSize;
        if (DispatcherHandlers.NavtexStore.NavtexMessages[slot].kept)
            slot = (DispatcherHandlers.NavtexStore.NavtexLatest + 1) % kNavtexRingSize;
        DispatcherHandlers.NavtexStore.NavtexLatest = slot;
        DispatcherHandlers.NavtexStore.NavtexMessages[slot] = s;
        // The copy is already in the ring; FillHeader writes the next message's code over this
        // mark.
        std::strcpy(s.code, "---");
        s.position = {};
        DispatcherHandlers.NavtexStore.NavtexNewMessage = true;
        return;
    }
    navtexmsgtyp& stored = DispatcherHandlers.NavtexStore.NavtexMessages[k];
    // A repeat is used only if it has fewer bad characters: 3 replaces 5, while another 5 changes
    // nothing.
    if (s.badChars >= stored.badChars)
        return;
    stored.badChars = s.badChars;
    // The notes must be located in the old text before it is replaced; they are then appended to
    // the new text on a line of their own.
    const std::size_t notes = NavtexNotesStart(stored.text);
    std::string text = s.text;
    if (notes != std::string::npos)
        text += "\n" + stored.text.substr(notes);
    // The latest index and the new-message flag stay as they are, so an improved repeat is not
    // announced as new.
    stored.text = std::move(text);
}

// Undoes the sentence escapes: '_' is a blank, '^' with two hex digits is one character, and an
// unescaped '*' ends the text.
void DecodeNavtexSentenceText(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '*')
            break;
        if (c == '_') {
            out.push_back(' ');
            continue;
        }
        // A '^' without two characters after it cannot be an escape and is kept as it is.
        if (c != '^' || i + 2 >= text.size()) {
            out.push_back(c);
            continue;
        }
        const char a = text[i + 1];
        const char b = text[i + 2];
        // Skips the two digits; the loop's own step then passes the '^'.
        i += 2;
        if (a == '0' && b == 'D')
            continue; // carriage returns are dropped
        if (a == '0' && b == 'A') {
            out.push_back('\n');
            continue;
        }
        const int high = HexDigitValue(a);
        const int low = HexDigitValue(b);
        // "^2A" gives 2 * 16 + 10 = 42, a literal '*' that does not end the text. An escape with a
        // bad digit also shows as '*'.
        out.push_back(high < 0 || low < 0 ? '*' : static_cast<char>(high * 16 + low));
    }
    text = std::move(out);
}

namespace {

// The framed copy of a text, read with the 1-based positions of the scan.
struct Framed {
    std::string s;
    // Positions outside the text read as a null character, so the passes can look behind and ahead
    // without bounds checks of their own.
    char At(long p) const
    {
        return p >= 1 && p <= static_cast<long>(s.size()) ? s[static_cast<std::size_t>(p - 1)] : '\0';
    }
    // Positions outside the text are left out, so the result may be shorter than asked for.
    std::string Sub(long p, long count) const
    {
        std::string out;
        for (long i = 0; i < count; ++i)
            if (const char c = At(p + i))
                out.push_back(c);
        return out;
    }
    long Length() const { return static_cast<long>(s.size()); }
};

// The whole text a number (blanks around it allowed); false for anything else.
bool StrictNumber(const std::string& text, double& value)
{
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::string t = text.substr(first, last - first + 1);
    // Restricting the characters keeps strtod from accepting forms such as "1e5" or "inf".
    for (char c : t)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-' && c != '+')
            return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    // All characters must be used up, so "12-3" is refused.
    return end == t.c_str() + t.size();
}

// The leading number of a text, 0 when there is none, in single precision.
double LeadingNumber(const std::string& text)
{
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// GeoPoint takes the longitude first, then the latitude, both converted from degrees.
void Append(std::vector<GeoPoint>& points, double lon, double lat)
{
    points.push_back(GeoPoint{deg2nrm(lon), deg2nrm(lat)});
}

// One of the offsets after the separator at which a hemisphere letter stands; the minutes' length or 0.
int MinutesLength(const Framed& f, long p, char letter)
{
    // The minutes lie between the separator and the letter: in "51-23.4N" the N is 5 after the
    // dash, so the length is 4. An offset of 3 is whole minutes, as in "51-23N".
    for (int offset : {3, 5, 6, 7, 8})
        if (f.At(p + offset) == letter)
            return offset - 1;
    return 0;
}

// Degrees in the degreeDigits characters before the separator at p and minutes in the minutesLength
// characters after it, negative for the south or west; false when either is not a number.
bool ReadDegreesMinutes(const Framed& f, long p, int degreeDigits, int minutesLength, bool positive,
                        double& value)
{
    double degrees = 0.0, minutes = 0.0;
    if (!StrictNumber(f.Sub(p - degreeDigits, degreeDigits), degrees) ||
        !StrictNumber(f.Sub(p + 1, minutesLength), minutes))
        return false;
    // "51-23.4S" becomes 51 + 23.4 / 60 = 51.39 and, being south, -51.39.
    value = degrees + minutes / 60.0;
    if (!positive)
        value = -value;
    return true;
}

// 'DD-MM.mN DDD-MM.mE' and the forms with blanks or without decimals.
void DegreesMinutesPass(const Framed& f, std::vector<GeoPoint>& points)
{
    constexpr char dm = '.';
    // d and c hold the lengths of the latitude and longitude minutes; 0 means that this half has
    // not been found yet. A longitude is looked for only after a latitude.
    int d = 0, c = 0;
    double lat = 0.0, lon = 0.0;
    bool north = true, east = true;
    long latAt = 0;
    // The scan starts at 8 because five blanks precede the text: in a text beginning "51-" the
    // dash is at position 8.
    for (long p = 8; p < f.Length() - 8; ++p) {
        const bool separator = f.At(p) == '-' || f.At(p) == ' ';
        if (d == 0) {
            // Either the minutes have a decimal point or, in the short form "51-23N 003-15E", the
            // longitude's dash stands 8 after the latitude's.
            if (separator && (f.At(p + 3) == dm || f.At(p + 8) == '-')) {
                d = MinutesLength(f, p, 'N');
                if (d == 0) {
                    d = MinutesLength(f, p, 'S');
                    // Turns false only when an S was found; with neither letter it stays true for
                    // the next try.
                    north = d == 0;
                }
                latAt = p;
            }
        } else if (c == 0 && p > latAt) {
            // Mirrors the latitude test: the short form is recognised by the latitude's dash 8
            // places back.
            if (separator && (f.At(p + 3) == dm || f.At(p - 8) == '-')) {
                c = MinutesLength(f, p, 'E');
                if (c == 0) {
                    c = MinutesLength(f, p, 'W');
                    east = c == 0;
                }
                // When the digits do not form a number, the longitude search is reset and goes on;
                // the latitude is kept.
                if (c != 0 && lon == 0.0 && !ReadDegreesMinutes(f, p, 3, c, east, lon)) {
                    c = 0;
                    lon = 0.0;
                    east = true;
                }
            }
        }
        // Runs in the same step that found the latitude; if its digits are no number, the search
        // for a latitude starts over.
        if (d != 0 && lat == 0.0 && p == latAt && !ReadDegreesMinutes(f, p, 2, d, north, lat)) {
            d = 0;
            lat = 0.0;
            north = true;
        }
        if (lat != 0.0 && lon != 0.0) {
            Append(points, lon, lat);
            // Together with the loop's step this moves 9 on from the longitude's separator: after
            // "15.2E 52-" that is exactly the next latitude's dash.
            p += 8;
            d = c = 0;
            lat = lon = 0.0;
            north = east = true;
        }
    }
}

// 'DD MM.mN - DDD MM.mE'.
void BlankDashPass(const Framed& f, std::vector<GeoPoint>& points)
{
    // Set when a latitude's shape is found and cleared only once a full point has been added.
    bool latPending = false;
    for (long p = 8; p < f.Length() - 8; ++p) {
        if (latPending)
            break; // a latitude without its longitude stops the pass
        const char hemi = f.At(p - 2);
        if (!(f.At(p) == '-' && f.At(p - 1) == ' ' && f.At(p + 1) == ' ' && f.At(p + 5) == ' ' &&
              (hemi == 'N' || hemi == 'S')))
            continue;
        int d = 0;
        // Finds the blank between the latitude's degrees and minutes. In "51 23.4N - 003 15.2E" it
        // lies 7 before the dash, so d is 7.
        for (int k = 5; k <= 10 && d == 0; ++k)
            if (f.At(p - k) == ' ')
                d = k;
        if (d == 0)
            continue;
        latPending = true;
        int c = 0;
        bool east = true;
        // Here c is the length of the longitude minutes, 2 to 7 characters from p + 6 up to the E
        // or W.
        for (int k = 2; k <= 7 && c == 0; ++k) {
            const char e = f.At(p + 6 + k);
            if (e == 'E' || e == 'W') {
                c = k;
                east = e == 'E';
            }
        }
        if (c == 0)
            continue;
        // With d = 7 the degrees are the two characters from p - 9 and the minutes the four from p
        // - 6: 51 + 23.4 / 60 = 51.39.
        double lat = LeadingNumber(f.Sub(p - d - 2, 2)) + LeadingNumber(f.Sub(p - d + 1, d - 3)) / 60.0;
        double lon = LeadingNumber(f.Sub(p + 2, 3)) + LeadingNumber(f.Sub(p + 6, c)) / 60.0;
        if (hemi == 'S')
            lat = -lat;
        if (!east)
            lon = -lon;
        if (lat != 0.0 && lon != 0.0) {
            Append(points, lon, lat);
            p += 8;
            latPending = false;
        }
    }
}

// 'DD.ddN - DDD.ddE' in decimal degrees.
void DecimalDegreesPass(const Framed& f, std::vector<GeoPoint>& points)
{
    for (long p = 8; p < f.Length() - 8; ++p) {
        const char ns = f.At(p - 2);
        const char ew = f.At(p + 8);
        if (!(f.At(p) == '-' && f.At(p - 1) == ' ' && f.At(p + 1) == ' ' && (ns == 'N' || ns == 'S') &&
              (ew == 'E' || ew == 'W')))
            continue;
        // The columns are fixed: in "51.39N - 003.25E" the five characters before the N are the
        // latitude and the six before the E the longitude.
        double lat = LeadingNumber(f.Sub(p - 7, 5));
        double lon = LeadingNumber(f.Sub(p + 2, 6));
        if (ns == 'S')
            lat = -lat;
        if (ew == 'W')
            lon = -lon;
        if (lat != 0.0 && lon != 0.0) {
            Append(points, lon, lat);
            p += 8;
        }
    }
}

} // namespace

// Tries the three notations in turn and stops at the first that yields a point, so points in a
// different notation are not added to the list. An exception empties the list and counts as
// nothing found.
bool ExtractNavtexPositions(const std::string& text, std::vector<GeoPoint>& points)
{
    points.clear();
    try {
        Framed f;
        // The blanks let the scans, which stay 8 positions clear of both ends, reach coordinates
        // at the very start or end of the text.
        f.s = "     " + text + "        ";
        // Lets a decimal comma count as a point, so "23,4" is read as 23.4.
        for (char& ch : f.s)
            if (ch == ',')
                ch = '.';
        DegreesMinutesPass(f, points);
        if (points.empty())
            BlankDashPass(f, points);
        if (points.empty())
            DecimalDegreesPass(f, points);
        return !points.empty();
    } catch (...) {
        points.clear();
        return false;
    }
}

QString NavtexFilePath()
{
    return ProgramPath("Navtex.txt");
}

void SaveNavtexMessages(const QString& path)
{
    std::string out;
    // Written from the newest message to older ones, the order in which LoadNavtexMessages fills
    // its slots.
    int slot = DispatcherHandlers.NavtexStore.NavtexLatest;
    for (int n = 0; n < kNavtexRingSize; ++n, slot = NavtexOlderSlot(slot)) {
        const navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[slot];
        if (m.text.empty())
            continue;
        char header[160];
        // The length is that of the text before WithCrLf. The loader folds CR LF into one
        // character before it counts, so the two must be changed together.
        std::snprintf(header, sizeof header, "## %2d %d %4s %f %d %d %d %ld %ld %d\r\r\n", m.seqId,
                      m.badChars, m.code, m.received, m.kept ? 1 : 0, m.read ? 1 : 0,
                      static_cast<int>(m.frequency), static_cast<long>(m.position.lat),
                      static_cast<long>(m.position.lon), static_cast<int>(m.text.size()));
        out += header;
        out += WithCrLf(m.text);
    }
    WriteFileAtomically(path, out);
}

void LoadNavtexMessages(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened leaves the store as it is.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray raw = file.read(kMaxFileBytes);
    // Read as text: CR LF is one line break.
    std::string data;
    data.reserve(static_cast<std::size_t>(raw.size()));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        data.push_back(raw[i]);
    }
    std::size_t pos = 0;
    // The newest message comes first in the file and goes to the last ring slot. NavtexLatest is
    // not set here; the order fits the value that ClearNavtexMessages gives it.
    int slot = kNavtexRingSize - 1;
    while (slot >= 0 && pos < data.size()) {
        // One line of at most 127 characters.
        std::size_t end = data.find('\n', pos);
        end = end == std::string::npos ? data.size() : end + 1;
        // The rest of a longer line is taken as the next line.
        end = std::min(end, pos + 127);
        const std::string line = data.substr(pos, end - pos);
        pos = end;
        char tag[3] = {};
        char code[5] = {};
        int seqId = 0, badChars = 0, kept = 0, read = 0, frequency = 0, lat = 0, lon = 0, length = 0;
        double received = 0.0;
        // All eleven values must be read, otherwise loading stops here; messages already loaded
        // stay.
        if (std::sscanf(line.c_str(), "%2s%d%d%4s%lf%d%d%d%d%d%d", tag, &seqId, &badChars, code, &received,
                        &kept, &read, &frequency, &lat, &lon, &length) != 11)
            break;
        if (length < 1)
            continue;
        if (std::strcmp(tag, "##") != 0)
            break;
        navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[slot];
        m.seqId = seqId;
        m.badChars = badChars;
        std::memcpy(m.code, code, sizeof m.code);
        m.received = received;
        m.kept = kept == 1;
        m.read = read == 1;
        m.frequency = static_cast<std::uint8_t>(frequency);
        m.positions.clear();
        m.screenPoints.clear();
        // The position from the header is a fallback: it stays only when the text yields none.
        m.position = GeoPoint{lon, lat};
        // If fewer characters remain than announced, the position moves to the end of the data and
        // loading ends after this entry.
        if (data.size() - pos >= static_cast<std::size_t>(length)) {
            m.text = data.substr(pos, static_cast<std::size_t>(length));
            pos += static_cast<std::size_t>(length);
        } else {
            pos = data.size();
        }
        std::vector<GeoPoint> found;
        // The file holds only one position for each message, so the full list is worked out again
        // from the text.
        if (ExtractNavtexPositions(m.text, found)) {
            m.position = found.front();
            if (found.size() >= 2)
                m.positions = std::move(found);
        }
        --slot;
    }
}
