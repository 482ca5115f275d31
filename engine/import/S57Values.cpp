// Conversions of S-57 attribute values.
#include "engine/import/S57Values.h"

#include "engine/store/DatasetRecord.h"

#include <QString>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ce {

namespace {

// Turns the text and numbers of S-57 attributes into Variant values, an empty Variant standing for
// a missing one. Dates go through S57FlaggedDate, which picks a form by length and leading dashes,
// reads its parts with Digits and adds the flags as milliseconds, where FlaggedDateFlags finds
// them again. S57DateValue falls back to TextValue when that parse fails. The functions share no
// state and can be called in any order.
bool Digits(std::string_view t, std::size_t from, std::size_t count, int& value)
{
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= t.size() || t[i] < '0' || t[i] > '9')
            return false;
        value = value * 10 + (t[i] - '0');
    }
    return true;
}

// Year that stands in for a wild year: a leap year, so 29 February stays a date.
constexpr int kWildYear = 2000;

} // namespace

// Parts the text leaves out keep the default of 1: 202403 becomes 1 March 2024 plus 0x04 | 0x02 |
// 0x08, that is 14 ms.
std::optional<double> S57FlaggedDate(std::string_view t, bool periodicAttribute)
{
    int year = 0, month = 1, day = 1;
    int flags = kDateFlagsAlways | (periodicAttribute ? kDateFlagPeriodic : 0);
    // Has to come before the two-dash form: ---15 also starts with --, and its length of 5 would
    // be rejected there.
    if (t.size() == 5 && t.substr(0, 3) == "---") {
        if (!Digits(t, 3, 2, day))
            return std::nullopt;
        year = kWildYear;
        flags |= kDateFlagPeriodic | kDateFlagMonthWild;
    } else if (t.size() >= 4 && t.substr(0, 2) == "--") {
        year = kWildYear;
        flags |= kDateFlagPeriodic;
        if (t.size() == 6) {
            if (!Digits(t, 2, 2, month) || !Digits(t, 4, 2, day))
                return std::nullopt;
        } else if (t.size() == 4) {
            if (!Digits(t, 2, 2, month))
                return std::nullopt;
            flags |= kDateFlagDayWild;
        } else {
            return std::nullopt;
        }
    } else if (t.size() == 8) {
        if (!Digits(t, 0, 4, year) || !Digits(t, 4, 2, month) || !Digits(t, 6, 2, day))
            return std::nullopt;
    } else if (t.size() == 6) {
        if (!Digits(t, 0, 4, year) || !Digits(t, 4, 2, month))
            return std::nullopt;
        flags |= kDateFlagDayWild;
    } else if (t.size() == 4) {
        if (!Digits(t, 0, 4, year))
            return std::nullopt;
        flags |= kDateFlagMonthWild | kDateFlagDayWild;
    } else {
        return std::nullopt;
    }
    // Digits proves only that the characters are numerals, so 20231301 gets this far with month
    // 13.
    if (!IsValidCivilDate(year, month, day))
        return std::nullopt;
    return OleDateFromCivil(year, month, day) + flags / 86400000.0;
}

int FlaggedDateFlags(double date)
{
    const double a = std::fabs(date);
    const double seconds = (a - std::floor(a)) * 86400.0;
    // Rounded because a fraction of a day is inexact in a double: 14 ms may come back as 13.9999,
    // and truncating would change the flags.
    int ms = static_cast<int>(std::lround((seconds - std::floor(seconds)) * 1000.0));
    if (ms == 1000)
        ms = 0;
    return ms;
}

Variant S57DateValue(std::string_view text, bool periodicAttribute)
{
    if (text.empty())
        return {};
    if (auto d = S57FlaggedDate(text, periodicAttribute))
        return Variant::Date(*d);
    return TextValue(text);
}

Variant TextValue(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    return Variant::Bstr(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String());
}

bool ParseS57Integer(const char* text, std::int64_t& v)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    v = std::strtoll(text, &end, 10);
    // Parsing stops at the first character that is no digit, so "12 " passes while "12a" fails,
    // with v already set to 12.
    while (*end == ' ')
        ++end;
    return *end == '\0';
}

Variant S57IntegerValue(std::int64_t v, VARTYPE vt)
{
    if (v == kS57EmptyNumber)
        return {};
    // A value too wide for 16 bits is widened, not cut: 40000 asked for as VT_I2 comes out as
    // VT_I4.
    if (vt == VT_I2 && v >= std::numeric_limits<std::int16_t>::min() &&
        v <= std::numeric_limits<std::int16_t>::max())
        return Variant::I2(static_cast<std::int16_t>(v));
    return Variant::I4(static_cast<std::int32_t>(v));
}

Variant S57ListValue(const std::vector<std::int16_t>& values)
{
    if (values.empty())
        return {};
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, static_cast<std::uint32_t>(values.size()));
    if (!array)
        return {};
    std::memcpy(array->data.data(), values.data(), values.size() * sizeof(std::int16_t));
    return Variant::Array(array);
}

} // namespace ce
