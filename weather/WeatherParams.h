// Display settings of the seventeen weather parameter classes: whether each is shown, in which drawing
// forms (point symbols, lines, area fill), numbers or symbols, and in which unit.
#pragma once

#include "platform/com/HResult.h"

#include <cstdint>
#include <string>

constexpr int kWeatherClassCount = 17;
constexpr std::int32_t kFormPoints = 1, kFormLines = 2, kFormArea = 4;

// The fixed facts of a class.
struct WeatherClassInfo {
    std::int32_t paramClass;
    const char* name;
    bool allowsArea, allowsLines, allowsPoints, allowsValues;
    std::int32_t defaultPointSymbol; // 1 numbers, 2 symbols
    std::int32_t defaultUnits;
};

// The facts of a class 1..17; null for any other.
const WeatherClassInfo* WeatherClass(std::int32_t paramClass);

// The display record of one class.
struct WeatherObject {
    std::int32_t paramClass = 0;
    std::int32_t Metrics = 0; // bits: 1 point symbols, 2 lines, 4 area fill
    std::int32_t PointSymbol = 2;
    std::int32_t Units = 0;
    std::int32_t Active = 0;
};

// The table of the 17 display records, classes 1 to 17 in order, with their defaults.
class cWeatherObjects {
public:
    cWeatherObjects();
    WeatherObject* Find(std::int32_t paramClass);
    const WeatherObject* Find(std::int32_t paramClass) const;
    WeatherObject& At(int index) { return objects_[index]; }
    const WeatherObject& At(int index) const { return objects_[index]; }

    // The chart view's display parameter of a class's point symbol: id and value (0 numbers, 1 symbols).
    // E_INVALIDARG for a missing out; S_FALSE, both -1, for a class without one.
    static HRESULT PointSymbolToDisplayParam(std::int32_t paramClass, std::int32_t pointSymbol, std::int32_t* id,
                                             std::int32_t* value);
    // The chart view's unit display parameter of a class: id and the value of the unit code; E_FAIL with
    // value -1 for a code the class does not show; S_FALSE, both -1, for a class without one.
    static HRESULT UnitsToDisplayParam(std::int32_t paramClass, std::int32_t units, std::int32_t* id,
                                       std::int32_t* value);

private:
    WeatherObject objects_[kWeatherClassCount];
};

// The settings of one class as the weather window sees them.
struct TWParam {
    std::int32_t paramClass = 0;
    std::string name;
    std::int32_t units = 0;
    bool active = false, area = false, lines = false, points = false, values = false;
    bool filled = false;
    bool allowsArea = false, allowsLines = false, allowsPoints = false, allowsValues = false;
};
