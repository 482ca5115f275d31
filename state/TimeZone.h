// The ship's time zone as the program's local time. The program's own zone is set exactly and without
// privilege; the computer's zone only through the command configured in the settings.
#pragma once

#include <string>
#include <vector>

// The bias now in force: UTC minus local time, in minutes.
int CurrentTimeZoneBias();

// The fixed-offset zone text for a bias: -90 gives "<+0130>-01:30", 60 gives "<-0100>+01:00".
std::string TimeZoneText(int biasMinutes);

// The time-zone command's arguments after the program, with "%1" replaced by the zone text.
std::vector<std::string> TimeZoneCommandArguments(const std::vector<std::string>& command, int biasMinutes);

// Makes `biasMinutes` the program's local-time offset. With the bias already in force nothing is written.
// The computer's zone follows when "timezone_command" of [Setup] in "Corvana.ini" names a program (words
// separated by blanks, "%1" the zone text); without one that is logged and left alone. True when the
// program's zone has the bias.
bool SetTimeZoneBias(int biasMinutes);
