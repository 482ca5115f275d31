// Conversions of S-57 attribute values to the value types the engine hands out.
#pragma once

#include "platform/com/Variant.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ce {

// Flag bits of a date attribute, carried in the milliseconds of the date.
enum : int {
    kDateFlagPeriodic = 0x20,  // recurs every year
    kDateFlagMonthWild = 0x10, // the month does not count
    kDateFlagDayWild = 0x08,   // the day does not count
    kDateFlagsAlways = 0x04 | 0x02,
};

// An S-57 date text as an OLE date with its flags in the milliseconds:
//   CCYYMMDD        the date
//   CCYYMM, CCYY    day (and month) wild
//   --MMDD, --MM    recurring every year (periodic), day wild for --MM; year 2000 stands in
//   ---DD           recurring every month: periodic, month wild
// Periodic attributes (PERSTA, PEREND) always carry the periodic flag. nullopt for any other text.
std::optional<double> S57FlaggedDate(std::string_view text, bool periodicAttribute);

// The flags in the milliseconds of a flagged date (the rounded millisecond count; 1000 counts as 0).
int FlaggedDateFlags(double date);

// The value of a date attribute: VT_DATE, VT_EMPTY for an empty text, the text (VT_BSTR) when it is not
// a date so nothing is lost.
Variant S57DateValue(std::string_view text, bool periodicAttribute);

// UTF-8 text as a BSTR value; an empty text gives VT_EMPTY.
Variant TextValue(std::string_view utf8);

// The value GDAL's S-57 driver gives a numeric attribute that is present without a value.
constexpr int kS57EmptyNumber = 2147483641;

// A whole decimal number (blanks after it allowed); false for anything else.
bool ParseS57Integer(const char* text, std::int64_t& v);
// An integer attribute value: VT_EMPTY for the empty-number marker, VT_I2 when asked and in range, else
// VT_I4.
Variant S57IntegerValue(std::int64_t v, VARTYPE vt);
// A list attribute value: an array of VT_I2, VT_EMPTY when the list is empty.
Variant S57ListValue(const std::vector<std::int16_t>& values);

} // namespace ce
