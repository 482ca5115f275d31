// Keeping the computer's clock in step with the position sensor. The clock itself is only ever set
// through the command configured in the settings; without one the request is logged and nothing changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ClockTimeUtc {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Reads the computer's clock (UTC). Replaceable for tests.
extern std::function<ClockTimeUtc()> ReadComputerClockUtc;
// Sets the computer's clock (UTC). The default runs RunClockCommand. Replaceable for tests.
extern std::function<void(const ClockTimeUtc&)> SetComputerClockUtc;

// After a fix of the selected sensor: at whole hours from 02:00 to 22:00 of the received time, or once
// while a received date is still to be applied, sets the computer's clock when it is more than 5 seconds
// off or its date differs.
void CheckComputerClock();

// "YYYY-MM-DD hh:mm:ss".
std::string FormatClockTime(const ClockTimeUtc& t);

// The clock command's arguments after the program with "%1" replaced by the time text.
std::vector<std::string> ClockCommandArguments(const std::vector<std::string>& command,
                                               const ClockTimeUtc& t);

// Runs the clock command of the settings (detached, no shell), or logs that the clock was left alone
// when no command is configured.
void RunClockCommand(const ClockTimeUtc& t);
