// Reading route sentence files: lines, fields, positions and header names.
#include "routes/RouteLstFile.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace {

// A position value as the files hold it; values beyond the 32-bit range (damaged files) are held at it.
std::int32_t Units(double value)
{
    // This test comes first because casting a NaN or an infinity to an integer is undefined.
    if (!std::isfinite(value))
        return 0;
    value = std::trunc(value);
    if (value > 2147483647.0)
        return 2147483647;
    // The lower limit is one above the smallest 32-bit value, so that Store can change the sign of
    // any result without overflow.
    if (value < -2147483647.0)
        return -2147483647;
    return static_cast<std::int32_t>(value);
}

std::int32_t Convert(long degrees, float minutes, double add)
{
    // A minute is 10000 units: 54 degrees 30.5 minutes give 32400000 + 305000 = 32705000, before
    // `add`.
    return Units(static_cast<double>(degrees) * 600000.0 + static_cast<double>(minutes) * 10000.0 + add);
}

// A position's fields as a sentence gives them: degrees, minutes and hemisphere letters.
struct SentencePosition {
    long latDeg = 0, lonDeg = 0;
    float latMin = 0.f, lonMin = 0.f;
    char ns[2] = {}, ew[2] = {};

    // `add` goes onto the magnitude and the letter sets the sign afterwards, so south and west
    // positions are shifted away from zero just as north and east ones are.
    void Store(double add, std::int32_t& lat, std::int32_t& lon) const
    {
        lat = Convert(latDeg, latMin, add);
        lon = Convert(lonDeg, lonMin, add);
        if (ns[0] == 'S')
            lat = -lat;
        if (ew[0] == 'W')
            lon = -lon;
    }
};

// Two characters as a number; non-digits count as 0.
int TwoDigits(const char* text)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    return digit(text[0]) * 10 + digit(text[1]);
}

} // namespace

bool ReadLstLine(std::FILE* file, char (&line)[kLstLineLength + 1])
{
    if (!std::fgets(line, sizeof line, file))
        return false;
    // The LF goes before the CR, since the CR is last only once the LF is gone. If a piece ends
    // between the two, the next call returns an empty line.
    std::size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\n')
        line[--n] = '\0';
    if (n > 0 && line[n - 1] == '\r')
        line[--n] = '\0';
    return true;
}

void ConvertNordicLetters(char* line)
{
    const std::size_t n = std::strlen(line);
    for (std::size_t i = 13; i < n; ++i) {
        // Plain char may be signed, and a negative value would match none of the codes below.
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == 0x92)
            line[i] = static_cast<char>(0xC6);
        else if (c == 0x9D)
            line[i] = static_cast<char>(0xD8);
        else if (c == 0x8F)
            line[i] = static_cast<char>(0xC5);
    }
}

int BlankFirstCommas(int n, char* line)
{
    int i = 0, blanked = 0;
    for (; line[i]; ++i) {
        if (line[i] != ',')
            continue;
        line[i] = ' ';
        if (++blanked == n)
            return i + 1;
    }
    return i;
}

LstPoint ParsePointSentence(char* line)
{
    // Six blanks open the line up to the first value; the comma after that value stays and ends
    // the last number. In "5430.500" the width of 2 takes 54 as degrees and leaves 30.500 as
    // minutes. Fields that cannot be read keep their zeros.
    BlankFirstCommas(6, line);
    LstPoint p;
    char tag[8] = {};
    SentencePosition at;
    std::sscanf(line, "%6s%d%2ld%f%1s%3ld%f%1s%f", tag, &p.kind, &at.latDeg, &at.latMin, at.ns, &at.lonDeg,
                &at.lonMin, at.ew, &p.value);
    if (!std::isfinite(p.value))
        p.value = 0.f;
    at.Store(5.0, p.lat, p.lon);
    return p;
}

LstRoutePointValues ReadRoutePointValues(char* line)
{
    // The first six commas are already blank, so this call blanks the next six, up to the one
    // before the seventh value.
    BlankFirstCommas(6, line);
    LstRoutePointValues v;
    int kind = 0;
    char leg[2] = {'L', 0}, warning[2] = {'N', 0};
    // The first value is skipped as a number of any form: a fraction would stop the reading there.
    std::sscanf(line, "%*s %d %*f %*1s %*f %*1s %*f %d %d %d %1s %1s %d", &kind, &v.second, &v.third,
                &v.fourth, leg, warning, &v.seventh);
    v.leg = leg[0];
    v.warning = warning[0];
    return v;
}

bool ParseObjectSentence(const char* line, LstObjectHeader& out, int codeLimit)
{
    char tag[8] = {};
    SentencePosition at;
    out = LstObjectHeader{};
    // Starting at -1 makes a line without a readable code or colour fail the range test below.
    out.code = -1;
    out.colour = -1;
    std::sscanf(line, "%6s%d%d%2ld%f%1s%3ld%f%1s", tag, &out.code, &out.colour, &at.latDeg, &at.latMin, at.ns,
                &at.lonDeg, &at.lonMin, at.ew);
    if (out.code < 0 || out.code > codeLimit || out.colour < 0 || out.colour > 99 ||
        (at.ew[0] != 'E' && at.ew[0] != 'W'))
        return false;
    at.Store(0.0, out.lat, out.lon);
    return true;
}

LstHeaderName ReadHeaderName(const char* text, std::uint32_t fileTime)
{
    LstHeaderName h;
    h.time = fileTime;
    std::string name = text;
    // The prefix takes 12 characters: "010324 1430 Quay" gives 1 March 2024 14:30:01 and the name
    // "Quay". A name that starts with two letters yields day 0 and is kept whole.
    if (name.size() >= 12) {
        const int day = TwoDigits(text), month = TwoDigits(text + 2), year = TwoDigits(text + 4);
        if (day > 0 && month >= 1) {
            std::tm t{};
            t.tm_mday = day;
            t.tm_mon = month - 1;
            t.tm_year = (year < 70 ? 2000 + year : 1900 + year) - 1900;
            t.tm_hour = TwoDigits(text + 7);
            t.tm_min = TwoDigits(text + 9);
            t.tm_sec = 1;
            // The zone's own rule says whether summer time applies on that day.
            t.tm_isdst = -1;
            const std::time_t local = std::mktime(&t);
            // A time that mktime cannot express leaves fileTime in place, yet the prefix is cut
            // off all the same.
            if (local != static_cast<std::time_t>(-1))
                h.time = static_cast<std::uint32_t>(local);
            name.erase(0, 12);
        }
    }
    h.name = name.substr(0, 30);
    return h;
}

bool RouteLstFileSound(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // `last` starts as EOF, so an empty file fails the final test for a line feed.
    int c = 0, last = EOF;
    bool sound = true;
    while (sound && (c = std::fgetc(file)) != EOF) {
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t')
            sound = false;
        last = c;
    }
    std::fclose(file);
    return sound && last == '\n';
}

bool RouteLstFileHasRoute(const std::string& path)
{
    if (!RouteLstFileSound(path))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    char line[kLstLineLength + 1];
    bool inRoute = false, found = false;
    while (!found && ReadLstLine(file, line)) {
        // Only the first point after a route header is tested. Note sentences in between keep the
        // header in force, while any other line drops it.
        if (std::strstr(line, "$PVRKR")) {
            inRoute = true;
        } else if (inRoute && std::strstr(line, "$PVRKP")) {
            const LstPoint p = ParsePointSentence(line);
            found = p.lat != 0 && p.lon != 0 && p.lat < 51000000;
            inRoute = false;
        } else if (!std::strstr(line, "$PVRKI")) {
            inRoute = false;
        }
    }
    std::fclose(file);
    return found;
}
