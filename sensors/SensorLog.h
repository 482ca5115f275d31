// The sensor subsystem's log: every line goes to the owner's callback and stays in a short history.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Writes one log line ("<OpenComPort> ...").
void SensorLog(const std::string& line);

// Called with every line when set.
extern std::function<void(const std::string&)> SensorLogCallback;

// The most recent lines, oldest first (at most 100).
const std::vector<std::string>& SensorLogHistory();
void ClearSensorLogHistory();
