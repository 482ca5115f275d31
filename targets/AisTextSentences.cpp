/*
 * Turns a text of the operator, an alarm acknowledgement or voyage data into complete sentences
 * for the own AIS unit. A text becomes a string of armoured six-bit values in AisTextPayload;
 * MessageSentences cuts that string with Split and puts a sentence header before each part. The
 * broadcast and the addressed form share this path and differ in header and field count. Each body
 * gets its checksum in Finished as the last step, so nothing may be changed in a sentence
 * afterwards.
 */
#include "targets/AisTextSentences.h"

#include "common/NmeaChecksum.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// A safety text takes one payload character per text character, so 150 characters fill three parts
// of 42, 54 and 54.
constexpr std::size_t kMaxTextChars = 150;

// Expects 0 to 63. Values 0 to 39 give '0' to 'W', and 40 to 63 give '`' to 'w'; the characters
// between the two runs are skipped.
char Armour(int v)
{
    return static_cast<char>(v < 40 ? v + 48 : v + 56);
}

// 'A' (65) gives 1 and a blank gives 32. Lower case must be converted before: 'a' (97) would give
// 33, the value of '!'.
int SixBits(char c)
{
    return static_cast<unsigned char>(c) & 63;
}

// The payload in parts of 48, or 48 and the rest, or 42, 54 and the rest.
std::vector<std::string> Split(const std::string& payload)
{
    const std::size_t n = payload.size();
    if (n <= 48)
        return {payload};
    if (n <= 108)
        return {payload.substr(0, 48), payload.substr(48)};
    return {payload.substr(0, 42), payload.substr(42, 54), payload.substr(96)};
}

std::string Finished(const char* body)
{
    std::string s(body);
    AppendNmeaChecksum(s);
    return s;
}

} // namespace

std::string AisTextPayload(const AisTextMessage& m)
{
    std::string out;
    if (m.safety) {
        for (const char c : m.text)
            out.push_back(Armour(SixBits(c)));
        return out;
    }
    // A text telegram of the international application: header, own country, then the characters in
    // 6-bit values shifted by two bits.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%09u", m.ownMmsi);
    const int mid = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
    const int first = m.text.empty() ? 0 : SixBits(m.text.front());
    std::vector<int> values = {26, (mid / 16) & 63, mid % 64, 0, 40 + ((first >> 4) & 3)};
    for (std::size_t i = 0; i < m.text.size(); ++i) {
        // Each value holds the low four bits of one character and the top two of the next, zeros
        // after the last. For "A " that is 1 * 4 + 2 = 6.
        const int next = i + 1 < m.text.size() ? (SixBits(m.text[i + 1]) >> 4) & 3 : 0;
        values.push_back((SixBits(m.text[i]) & 15) * 4 + next);
    }
    for (const int v : values)
        out.push_back(Armour(v));
    return out;
}

namespace {

// One to three sentences of the payload; the first names the channel and message id (and the destination
// of an addressed message), the last carries the two fill bits.
std::vector<std::string> MessageSentences(const AisTextMessage& m, const std::uint32_t* destination)
{
    const std::vector<std::string> parts = Split(AisTextPayload(m));
    const int total = static_cast<int>(parts.size());
    std::vector<std::string> out;
    char body[160];
    for (int i = 0; i < total; ++i) {
        const int fill = i + 1 < total ? 0 : 2;
        const char* part = parts[static_cast<std::size_t>(i)].c_str();
        // The first sentence alone fills the channel and message id, and the destination if there
        // is one. Later ones leave these fields empty but keep their commas, so the payload stays
        // in its place.
        if (i == 0 && destination)
            std::snprintf(body, sizeof body, "!AIABM,%d,1,%d,%u,%d,%d,%s,%d", total, m.sequence, *destination,
                          m.channel, m.safety ? 12 : 6, part, fill);
        else if (i == 0)
            std::snprintf(body, sizeof body, "!AIBBM,%d,1,%d,%d,%d,%s,%d", total, m.sequence, m.channel,
                          m.safety ? 14 : 8, part, fill);
        else
            std::snprintf(body, sizeof body,
                          destination ? "!AIABM,%d,%d,%d,,,,%s,%d" : "!AIBBM,%d,%d,%d,,,%s,%d", total, i + 1,
                          m.sequence, part, fill);
        out.push_back(Finished(body));
    }
    return out;
}

} // namespace

std::vector<std::string> BroadcastSentences(const AisTextMessage& m)
{
    return MessageSentences(m, nullptr);
}

std::vector<std::string> AddressedSentences(const AisTextMessage& m, std::uint32_t destination)
{
    // The pointer selects the addressed form, so a destination of 0 is still sent as one.
    return MessageSentences(m, &destination);
}

std::string AlarmAcknowledgement(int alarm)
{
    char body[32];
    std::snprintf(body, sizeof body, "$AIACK,%d", alarm);
    return Finished(body);
}

std::string VoyageDataSentence(const VoyageData& v)
{
    int hour = std::clamp(v.etaHour, 0, 24), minute = std::clamp(v.etaMinute, 0, 60);
    // An hour above 24 makes the whole time 24:60, whatever the minute: 25:10 is sent as 246000.
    if (v.etaHour > 24) {
        hour = 24;
        minute = 60;
    }
    const std::string type = v.typeCode >= 0 ? std::to_string(v.typeCode) : std::string();
    std::string destination;
    // Separators and sentence marks would break the fields. The cut to 20 comes first, so dropped
    // characters are not made up from the rest.
    for (const char c : v.destination.substr(0, 20))
        if (c != ',' && c != '*' && c != '$' && c != '!' && c >= ' ' && c <= '~')
            destination.push_back(c);
    if (destination.empty())
        destination = " ";
    char body[160];
    std::snprintf(body, sizeof body, "$AIVSD,%s,%.1f,%d,%s,%02d%02d00,%d,%d,%d,", type.c_str(), v.draught,
                  v.persons, destination.c_str(), hour, minute, std::clamp(v.etaDay, 0, 31),
                  std::clamp(v.etaMonth, 0, 12), v.navStatus);
    return Finished(body);
}

std::string AisTextOf(const std::string& typed)
{
    std::string out;
    for (const char raw : typed) {
        // The cast keeps toupper defined for characters above 127, which are negative where char
        // is signed.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        if ((c >= '!' && c <= '`') || c == ' ')
            out.push_back(c);
        if (out.size() == kMaxTextChars)
            break;
    }
    return out;
}
