// Keeping the computer's clock in step with the position sensor, through a configured command only.
#include "sensors/ComputerClock.h"

#include "common/DayCountDate.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSentences.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorLog.h"

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Compares the position sensor's time with the computer's clock and, when they differ too much,
// hands the sensor's time to a configured command. CheckComputerClock decides,
// ReadComputerClockUtc and SetComputerClockUtc reach the clock, and RunClockCommand starts the
// command. It acts on whole hours, or at other times while a sensor date has not been applied yet.
ClockTimeUtc SystemClockUtc()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    ClockTimeUtc t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

// Seconds since 1970 of a UTC time (proleptic Gregorian).
long long SecondsOf(const ClockTimeUtc& t)
{
    const long long days =
        DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    return days * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
}

} // namespace

// Both are replaceable. If the reader is emptied the system clock is used; if the setter is
// emptied the clock is left alone.
std::function<ClockTimeUtc()> ReadComputerClockUtc = SystemClockUtc;
std::function<void(const ClockTimeUtc&)> SetComputerClockUtc = RunClockCommand;

void CheckComputerClock()
{
    const SensorDateTimeRecord& r = SensorDateTime;
    const bool datePending = r.day != 0 && !DispatcherHandlers.PositionSentences.ComputerClockDateApplied;
    // Without a pending date the sensor's time is joined to the computer's own date. From 02:00 to
    // 22:00 a clock less than two hours off still has the same date, which near midnight it might
    // not.
    const bool wholeHour = r.minute == 0 && r.second == 0 && r.hour >= 2 && r.hour <= 22;
    if (!wholeHour && !datePending)
        return;
    // Needed for the pending date, which gets here at any time of day.
    if (r.hour < 0 || r.hour > 23 || r.minute < 0 || r.minute > 59 || r.second < 0 || r.second > 59)
        return;

    const ClockTimeUtc now = ReadComputerClockUtc ? ReadComputerClockUtc() : SystemClockUtc();
    ClockTimeUtc target = now;
    if (datePending) {
        // Two-digit years below 70 are of this century: 24 becomes 2024. A year such as 98 stays
        // as it is and is refused below.
        int year = r.year;
        if (year < 70)
            year += 2000;
        // An impossible date, or one of a year the clock cannot take, is not applied (its month and day
        // with the computer's year would be a wrong date); a later valid one still is.
        if (year >= 2000 && year <= 2099 && r.month >= 1 && r.month <= 12 && r.day >= 1 &&
            r.day <= DaysInMonth(year, r.month)) {
            target.year = year;
            target.month = r.month;
            target.day = r.day;
            // Set even if the clock then proves close enough to be left alone, so the date is
            // handled once.
            DispatcherHandlers.PositionSentences.ComputerClockDateApplied = true;
        } else {
            target.year = now.year;
        }
    }
    target.hour = r.hour;
    target.minute = r.minute;
    target.second = r.second;

    const long long difference = SecondsOf(target) - SecondsOf(now);
    const bool sameDate = target.year == now.year && target.month == now.month && target.day == now.day;
    // Five seconds either way are tolerated, but only within one date: 23:59:58 against 00:00:01
    // of the next day still sets the clock.
    if (sameDate && difference >= -5 && difference <= 5)
        return;
    if (SetComputerClockUtc)
        SetComputerClockUtc(target);
}

std::string FormatClockTime(const ClockTimeUtc& t)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::vector<std::string> ClockCommandArguments(const std::vector<std::string>& command, const ClockTimeUtc& t)
{
    std::vector<std::string> args;
    const std::string time = FormatClockTime(t);
    // Element 0 is the program itself and is no argument.
    for (std::size_t i = 1; i < command.size(); ++i) {
        std::string a = command[i];
        // The search goes on behind the inserted time, so inserted text is not searched again. The
        // time contains a blank but stays inside one argument.
        for (std::size_t p = a.find("%1"); p != std::string::npos; p = a.find("%1", p + time.size()))
            a.replace(p, 2, time);
        args.push_back(a);
    }
    return args;
}

void RunClockCommand(const ClockTimeUtc& t)
{
    const std::vector<std::string>& command = SensorInputSettings.clock_command;
    if (command.empty()) {
        SensorLog("<ComputerClock> Clock left at its time, no clock command configured: sensor time " +
                  FormatClockTime(t) + " UTC");
        return;
    }
    QStringList args;
    for (const std::string& a : ClockCommandArguments(command, t))
        args << QString::fromStdString(a);
    // The result tells only whether the program started, not whether it changed the clock.
    const bool started = QProcess::startDetached(QString::fromStdString(command.front()), args);
    SensorLog("<ComputerClock> " + std::string(started ? "Clock command started" : "Clock command failed") +
              " for " + FormatClockTime(t) + " UTC");
}
