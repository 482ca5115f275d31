// The mariner's weather alarm conditions: sets of terms (all terms of a set together, any enabled set),
// each term comparing one forecast parameter with a limit in a unit of his choice. Kept in Weather.ini,
// shown as readable lines and handed to the evaluation as a compact expression in native units.
#pragma once

#include "weather/WeatherAttribute.h"
#include "platform/com/HResult.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>


class TWAlarmCondition;

struct TWAlarmTerm {
    TWAlarmCondition* owner = nullptr;
    std::int32_t type = 0;
    std::int32_t metric = 0;
    std::string name;
    std::int32_t comparison = 0; // 1 above, 2 below, 3 >=, 4 <=, 5 =, 6 !=
    double value = 0.0;
    std::int32_t unit = 0;
    bool available = false;

    std::string Format() const;
    bool Parse(const std::string& text);
    bool CheckAvailable();
    QString GetDisplayText() const;
    std::string GetExpression() const;
};

struct TWAlarmSet {
    TWAlarmCondition* owner = nullptr;
    std::vector<TWAlarmTerm> terms;
    bool enabled = false;
    bool complete = false;

    std::string Format() const;
    bool Parse(const std::string& text);
    bool CheckAvailable();
    QString GetDisplayText() const;
    std::string GetExpression() const;
};

class TWAlarmCondition {
public:
    // The stored texts longer than these are refused.
    static constexpr std::size_t kMaxSetText = 4095;
    static constexpr std::size_t kMaxTermText = 50;

    TWAlarmCondition();
    // Terms and sets point at their condition: a copy re-points them at itself.
    TWAlarmCondition(const TWAlarmCondition& other);
    TWAlarmCondition& operator=(const TWAlarmCondition& other);

    // [Alarm Conditions] of the given ini file (by default Weather.ini in the program folder).
    HRESULT Load(const QString& iniFile = {});
    HRESULT Save(const QString& iniFile = {}) const;

    bool CheckAvailable();
    bool CheckNoneDisabled();
    std::string GetExpression() const;
    // A new set owned by this condition, appended; its place is returned.
    TWAlarmSet& AddSet();
    // A new empty term of the set, appended.
    TWAlarmTerm& AddTerm(TWAlarmSet& set);

    // The catalogue entry with that class and metric; null when there is none.
    const TWAttribute* Find(std::int32_t type, std::int32_t metric) const;
    // Rebuilds the available list from the classes a loaded forecast offers (in the forecast's order).
    void SetAvailableClasses(const std::vector<std::int32_t>& classes);

    static QString GetUnitName(std::int32_t code, bool shortName);
    // Appends the long names and codes of the units offered for a parameter.
    static HRESULT GetUnits(const TWAttribute& param, std::vector<QString>* names, std::vector<std::int32_t>* codes);

    std::vector<TWAlarmSet> sets;
    std::vector<TWAttribute> catalogue;
    std::vector<TWAttribute> availableParams;
    bool disabledMark = false;

private:
    void Adopt();
};

// The word of a comparison ("above", ...) and its sign (">", ...); empty for an unknown one.
const char* ComparisonWord(std::int32_t comparison);
const char* ComparisonSign(std::int32_t comparison);
// A value limited as the term editor limits it for the parameter's metric.
double LimitAlarmValue(std::int32_t metric, double value);
