// Sensor log lines.
#include "sensors/SensorLog.h"

#include <QtGlobal>

std::function<void(const std::string&)> SensorLogCallback;

namespace {

constexpr std::size_t kHistoryLines = 100;

std::vector<std::string>& History()
{
    // Built on the first call, so a line logged while other globals are still being initialised
    // finds it ready.
    static std::vector<std::string> history;
    return history;
}

} // namespace

void SensorLog(const std::string& line)
{
    qInfo("%s", line.c_str());
    auto& history = History();
    // Dropping the oldest line first keeps the history at 100 lines.
    if (history.size() >= kHistoryLines)
        history.erase(history.begin());
    history.push_back(line);
    // A callback that reads the history already finds this line.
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
