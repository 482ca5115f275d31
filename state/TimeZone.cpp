// The ship's time zone as the program's local time.
#include "state/TimeZone.h"

#include "state/SetupCommands.h"

#include <QDebug>
#include <QFile>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// A POSIX zone text taken apart: offsets in minutes west of Greenwich, as the bias counts.
struct PosixZone {
    int standardBias = 0;
    bool summer = false;
    // Meaningful only while summer is true.
    int summerBias = 0;
    // The leading comma stays in, so TimeZoneText can append the text unchanged.
    std::string rules; // ",start,end" or empty
};

// Moves i past a name in angle brackets or a run of at least three letters. False means the text
// is no POSIX zone; i may have moved by then, so the parser gives up at once.
bool SkipZoneName(const std::string& t, std::size_t& i)
{
    if (i < t.size() && t[i] == '<') {
        const std::size_t end = t.find('>', i);
        if (end == std::string::npos)
            return false;
        i = end + 1;
        return true;
    }
    const std::size_t start = i;
    while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i])))
        ++i;
    return i - start >= 3;
}

// Reads an optional sign and up to three numbers parted by colons: "-01:30" gives -(1 * 60 + 30) =
// -90. Seconds are read past but dropped, and a colon without a digit after it fails the whole
// offset.
std::optional<int> ReadZoneOffset(const std::string& t, std::size_t& i)
{
    int sign = 1;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        sign = t[i++] == '-' ? -1 : 1;
    int parts[3] = {0, 0, 0};
    int n = 0;
    for (; n < 3; ++n) {
        if (n > 0 && (i >= t.size() || t[i] != ':'))
            break;
        if (n > 0)
            ++i;
        if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i])))
            return std::nullopt;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            parts[n] = parts[n] * 10 + (t[i++] - '0');
    }
    return sign * (parts[0] * 60 + parts[1]);
}

std::optional<PosixZone> ParsePosixZone(const std::string& t)
{
    PosixZone z;
    std::size_t i = 0;
    if (!SkipZoneName(t, i))
        return std::nullopt;
    const std::optional<int> standard = ReadZoneOffset(t, i);
    if (!standard)
        return std::nullopt;
    z.standardBias = *standard;
    if (i == t.size())
        return z;
    if (!SkipZoneName(t, i))
        return std::nullopt;
    z.summer = true;
    // POSIX puts summer time one hour ahead when no offset follows its name: "CET-1CEST" gives -60
    // and -120.
    z.summerBias = z.standardBias - 60;
    if (i < t.size() && t[i] != ',') {
        const std::optional<int> summer = ReadZoneOffset(t, i);
        if (!summer)
            return std::nullopt;
        z.summerBias = *summer;
    }
    if (i < t.size() && t[i] != ',')
        return std::nullopt;
    // The rules are carried along unchecked; only their leading comma has been tested.
    z.rules = t.substr(i);
    return z;
}

// The closing rule of a zone file (version 2 and later), empty when it has none.
std::string ZoneFileRule(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (!data.startsWith("TZif") || data.size() < 5 || data[4] < '2' || !data.endsWith('\n'))
        return {};
    // Starting at size - 2 steps over the final newline, so the search finds the one before the
    // last line. The rule is the text between the two, empty when they are adjacent.
    const qsizetype start = data.lastIndexOf('\n', data.size() - 2);
    return start < 0 ? std::string() : data.mid(start + 1, data.size() - start - 2).toStdString();
}

std::string ZoneName(int bias)
{
    const int magnitude = bias < 0 ? -bias : bias;
    char text[16];
    // The sign is the reverse of ZoneOffset's: the name reads as local time ahead of UTC, while
    // the POSIX offset counts west as positive. Bias 0 gives "<+0000>" here and "+00:00" there.
    std::snprintf(text, sizeof text, "<%c%02d%02d>", bias <= 0 ? '+' : '-', magnitude / 60, magnitude % 60);
    return text;
}

std::string ZoneOffset(int bias)
{
    const int magnitude = bias < 0 ? -bias : bias;
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", bias < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text;
}

void SetComputerTimeZone(int biasMinutes, const std::string& zone)
{
    const std::vector<std::string> command = SetupCommand("timezone_command");
    if (command.empty()) {
        qInfo().noquote()
            << "<TimeZone> computer's zone left alone, no time-zone command configured; program zone"
            << QString::fromStdString(zone);
        return;
    }
    QStringList args;
    for (const std::string& a : TimeZoneCommandArguments(command, zone))
        args << QString::fromStdString(a);
    const bool started = StartSetupCommand(command, args);
    // A failed start is only logged; SetTimeZoneBias judges success by the program's own zone.
    qInfo().noquote() << "<TimeZone>"
                      << (started ? "time-zone command started for" : "time-zone command failed for")
                      << QString::fromStdString(zone) << "bias" << biasMinutes;
}

} // namespace

std::string ZoneInForceText()
{
    const char* tz = std::getenv("TZ");
    if (!tz)
        return ZoneFileRule(QStringLiteral("/etc/localtime"));
    std::string text = tz;
    if (!text.empty() && text[0] == ':')
        text.erase(0, 1);
    if (text.empty())
        return "UTC0";
    // A zone name such as "Europe/Berlin" fails here, since no offset follows the letters, and is
    // looked up as a file below.
    if (ParsePosixZone(text))
        return text;
    const QString name = QString::fromStdString(text);
    return ZoneFileRule(name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/usr/share/zoneinfo/") + name);
}

int CurrentTimeZoneBias()
{
    if (const std::optional<PosixZone> zone = ParsePosixZone(ZoneInForceText()))
        return zone->standardBias;
    // A zone without a rule of its own: the offset now in force.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, hence the sign change: 5400 gives -90.
    return static_cast<int>(-local.tm_gmtoff / 60);
}

std::string TimeZoneText(int biasMinutes, const std::string& zone)
{
    std::string text = ZoneName(biasMinutes) + ZoneOffset(biasMinutes);
    const std::optional<PosixZone> z = ParsePosixZone(zone);
    if (z && z->summer) {
        // With standard -60 and summer -120 the distance is -60, so a new bias of 0 gets a summer
        // bias of -60.
        const int summer = biasMinutes + (z->summerBias - z->standardBias);
        text += ZoneName(summer) + ZoneOffset(summer) + z->rules;
    }
    return text;
}

std::vector<std::string> TimeZoneCommandArguments(const std::vector<std::string>& command,
                                                  const std::string& zoneText)
{
    std::vector<std::string> args;
    for (std::size_t i = 1; i < command.size(); ++i) {
        std::string a = command[i];
        // Searching on from behind the inserted text keeps a "%1" inside it from being replaced
        // again without end.
        for (std::size_t p = a.find("%1"); p != std::string::npos; p = a.find("%1", p + zoneText.size()))
            a.replace(p, 2, zoneText);
        args.push_back(a);
    }
    return args;
}

bool SetTimeZoneBias(int biasMinutes)
{
    if (CurrentTimeZoneBias() == biasMinutes)
        return true;
    if (biasMinutes < -24 * 60 || biasMinutes > 24 * 60)
        return false;
    // Built before TZ is overwritten, because ZoneInForceText takes the summer rules from the zone
    // still in force.
    const std::string zone = TimeZoneText(biasMinutes, ZoneInForceText());
    if (::setenv("TZ", zone.c_str(), 1) != 0)
        return false;
    ::tzset();
    SetComputerTimeZone(biasMinutes, zone);
    // Reads the bias back from the new TZ, so true rests on the zone now in force and not on
    // setenv alone.
    return CurrentTimeZoneBias() == biasMinutes;
}
