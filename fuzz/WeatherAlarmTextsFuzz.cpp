// Fuzz target: a stored alarm set text read into a set, written back, shown and turned into the alarm
// expression; and the same bytes read as an alarm expression.
#include "weather/WeatherAlarmCondition.h"
#include "weather/WeatherAlarmExpression.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static TWAlarmCondition condition;
    condition.sets.clear();
    TWAlarmSet& set = condition.AddSet();
    if (set.Parse(text)) {
        condition.SetAvailableClasses({1, 4, 10});
        condition.CheckAvailable();
        TWAlarmSet again;
        again.owner = &condition;
        again.Parse(set.Format());
        set.GetDisplayText();
        condition.GetExpression();
    }
    std::vector<AlarmSetExpr> sets;
    if (ParseAlarmExpression(text, sets))
        AlarmSetMetAt(sets, {}, 0.0, 0.0, 0.0);
    return 0;
}
