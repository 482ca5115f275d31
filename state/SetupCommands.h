// Outside commands named in the settings ([Setup] of "Corvana.ini"): the computer's clock, time zone and
// power are touched only through them, and each is empty, so off, until a service engineer sets it.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

// The words of the command under `key` (separated by blanks); empty when none is configured.
std::vector<std::string> SetupCommand(const char* key);

// Starts the command's program with `arguments` without waiting for it; false when it cannot start.
bool StartSetupCommand(const std::vector<std::string>& command, const QStringList& arguments);
