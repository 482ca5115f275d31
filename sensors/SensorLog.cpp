// The sensor subsystem's log.
#include "sensors/SensorLog.h"

std::function<void(const std::string&)> SensorLogCallback;

namespace {
std::vector<std::string>& History()
{
    static std::vector<std::string> lines;
    return lines;
}
} // namespace

void SensorLog(const std::string& line)
{
    std::vector<std::string>& h = History();
    if (h.size() >= 100)
        h.erase(h.begin());
    h.push_back(line);
    if (SensorLogCallback)
        SensorLogCallback(line);
}

const std::vector<std::string>& SensorLogHistory()
{
    return History();
}

void ClearSensorLogHistory()
{
    History().clear();
}
