// The ship's time zone as the program's local time.
#include "state/TimeZone.h"

#include "state/SetupCommands.h"

#include <QDebug>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int CurrentTimeZoneBias()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(-local.tm_gmtoff / 60);
}

std::string TimeZoneText(int biasMinutes)
{
    // POSIX offsets count west of Greenwich positive, as the bias does; the name gives the east offset.
    const int magnitude = biasMinutes < 0 ? -biasMinutes : biasMinutes;
    const char east = biasMinutes <= 0 ? '+' : '-';
    const char west = biasMinutes < 0 ? '-' : '+';
    char text[32];
    std::snprintf(text, sizeof text, "<%c%02d%02d>%c%02d:%02d", east, magnitude / 60, magnitude % 60, west,
                  magnitude / 60, magnitude % 60);
    return text;
}

std::vector<std::string> TimeZoneCommandArguments(const std::vector<std::string>& command, int biasMinutes)
{
    std::vector<std::string> args;
    const std::string zone = TimeZoneText(biasMinutes);
    for (std::size_t i = 1; i < command.size(); ++i) {
        std::string a = command[i];
        for (std::size_t p = a.find("%1"); p != std::string::npos; p = a.find("%1", p + zone.size()))
            a.replace(p, 2, zone);
        args.push_back(a);
    }
    return args;
}

namespace {

void SetComputerTimeZone(int biasMinutes)
{
    const std::vector<std::string> command = SetupCommand("timezone_command");
    const std::string zone = TimeZoneText(biasMinutes);
    if (command.empty()) {
        qInfo().noquote()
            << "<TimeZone> computer's zone left alone, no time-zone command configured; program zone"
            << QString::fromStdString(zone);
        return;
    }
    QStringList args;
    for (const std::string& a : TimeZoneCommandArguments(command, biasMinutes))
        args << QString::fromStdString(a);
    const bool started = StartSetupCommand(command, args);
    qInfo().noquote() << "<TimeZone>"
                      << (started ? "time-zone command started for" : "time-zone command failed for")
                      << QString::fromStdString(zone);
}

} // namespace

bool SetTimeZoneBias(int biasMinutes)
{
    if (CurrentTimeZoneBias() == biasMinutes)
        return true;
    if (biasMinutes < -24 * 60 || biasMinutes > 24 * 60)
        return false;
    const std::string zone = TimeZoneText(biasMinutes);
    if (::setenv("TZ", zone.c_str(), 1) != 0)
        return false;
    ::tzset();
    SetComputerTimeZone(biasMinutes);
    return CurrentTimeZoneBias() == biasMinutes;
}
