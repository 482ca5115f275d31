// The ship's time zone as the program's local time. The program's own zone is set exactly and without
// privilege; the computer's zone only through the command configured in the settings.
#pragma once

#include <string>
#include <vector>

// The standard bias of the zone in force: UTC minus local standard time, in minutes (summer time not
// counted).
int CurrentTimeZoneBias();

// The zone in force as a POSIX zone text: TZ itself, or the closing rule of its zone file.
std::string ZoneInForceText();

// The zone text for a bias: -90 gives "<+0130>-01:30", 60 gives "<-0100>+01:00". With a zone that has
// summer time, its summer part follows: the same distance from the bias and the same change dates.
std::string TimeZoneText(int biasMinutes, const std::string& zone = {});

// The time-zone command's arguments after the program, with "%1" replaced by the zone text.
std::vector<std::string> TimeZoneCommandArguments(const std::vector<std::string>& command,
                                                  const std::string& zoneText);

// Makes `biasMinutes` the standard bias of the program's local time; the summer time rules of the zone in
// force stay as they were. With the bias already in force nothing is written. The computer's zone follows
// when "timezone_command" of [Setup] in "Corvana.ini" names a program (words separated by blanks, "%1" the
// zone text); without one that is logged and left alone. True when the program's zone has the bias.
bool SetTimeZoneBias(int biasMinutes);
