// Attribute values of manual updates as the operator types and reads them.
#pragma once

#include "platform/com/Variant.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace manualupdates {

// Whether values of that type are lists (changed on the MultiAttribute page).
bool IsListType(VARTYPE vt);

// The value as text (lists as "1,3").
QString EditText(const Variant& value);
// The value for display: enumerations with their meaning.
QString DisplayText(std::int32_t attributeCode, const Variant& value);

// A picked calendar date as a date attribute value: the day with flags in its milliseconds (0x06 always;
// a period's start or end also 0x20, with 0x10 when the month and 0x08 when the day does not count).
double EncodeFlaggedDate(const QDate& day, bool periodic, bool monthIgnored, bool dayIgnored);
struct FlaggedDate {
    QDate day;
    bool monthIgnored = false;
    bool dayIgnored = false;
};
// The day of a date value with its month and day flags; an invalid day for dates outside years 100-9999.
FlaggedDate DecodeFlaggedDate(double date);

// A typed number as far as it goes: blanks skipped, an optional sign, digits up to the first other
// character; 0 without digits. Integers beyond 64 bits stop at the largest.
std::int64_t LeadingInteger(const QString& text);
// A typed real number (decimal or exponent notation) as far as it goes; nullopt for none that is finite.
std::optional<double> LeadingReal(const QString& text);

} // namespace manualupdates
