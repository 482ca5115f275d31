// Attribute value texts of the object inspector.
#include "engine/controls/AttributeTexts.h"

#include "engine/IGeoDatabaseDictionary.h"
#include "platform/com/SafeArray.h"

#include <QDate>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Flags that a date attribute carries in its milliseconds.
constexpr int kPeriodic = 0x20;
// The flags are bits and combine in one millisecond count: a periodic date with a wild month
// carries 0x20 + 0x10 = 48 ms.
constexpr int kMonthWild = 0x10;
constexpr int kDayWild = 0x08;
// The year that stands in for a recurring date.
constexpr int kWildYear = 2000;

// Recovers the flags from the part of the date below one second. A date of 36526 plus 0.048 s has
// 0.048 as its remainder, which rounds to 48.
int DateFlags(double date)
{
    const double a = std::fabs(date);
    const double seconds = (a - std::floor(a)) * 86400.0;
    int ms = static_cast<int>(std::lround((seconds - std::floor(seconds)) * 1000.0));
    // A remainder just under a full second is rounding noise of a whole second without flags, not
    // a flag value of 1000.
    return ms == 1000 ? 0 : ms;
}

// Writes only the parts of the date that the flags leave fixed, with dashes for those missing in
// front. 17 May 2000 gives "--0517" with 0x20 and "--05" with 0x28; 17 May 1998 gives "1998" with
// 0x18 and "199805" with 0x08. The tests run from the combined flags to the single ones, since the
// day flag alone would also match the year-only case.
std::string DateText(double date)
{
    // Day 0 of an OLE date is 30 December 1899, so day 2 is 1 January 1900.
    const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
    const int flags = DateFlags(date);
    char text[16];
    if ((flags & kPeriodic) && (flags & kMonthWild))
        std::snprintf(text, sizeof text, "---%02d", d.day());
    else if ((flags & kPeriodic) && d.year() == kWildYear && (flags & kDayWild))
        std::snprintf(text, sizeof text, "--%02d", d.month());
    else if ((flags & kPeriodic) && d.year() == kWildYear)
        std::snprintf(text, sizeof text, "--%02d%02d", d.month(), d.day());
    else if ((flags & kMonthWild) && (flags & kDayWild))
        std::snprintf(text, sizeof text, "%04d", d.year());
    else if (flags & kDayWild)
        std::snprintf(text, sizeof text, "%04d%02d", d.year(), d.month());
    else
        std::snprintf(text, sizeof text, "%04d%02d%02d", d.year(), d.month(), d.day());
    return text;
}

// `digits` counts significant digits, 7 for float and 15 for double, which hides binary noise: a
// float 0.1 prints as 0.1. Large values switch to an exponent.
std::string Number(double v, int digits)
{
    return QString::number(v, 'g', digits).toStdString();
}

// The 16-bit values of a list, or the single value of an enumeration.
bool CodedValues(const Variant& value, std::vector<std::int32_t>& out)
{
    if (value.vt == (VT_ARRAY | VT_I2) && value.parray) {
        const std::vector<std::uint8_t>& bytes = value.parray->data;
        // Takes whole pairs of bytes; an odd last byte is ignored.
        for (std::size_t i = 0; i + 2 <= bytes.size(); i += 2) {
            std::int16_t v;
            // Copied because the byte buffer may not be read directly as 16-bit integers.
            std::memcpy(&v, bytes.data() + i, 2);
            out.push_back(v);
        }
        return true;
    }
    if (value.vt == VT_I2) {
        out.push_back(value.iVal);
        return true;
    }
    return false;
}

// Asks for the length, then fetches the text into a buffer of that size. A null dictionary, a
// failure or a length of zero gives an empty string, and the null test comes before either
// callback runs, so the callbacks may use the dictionary unchecked.
template <typename Length, typename Get>
std::string DictionaryText(IGeoDatabaseDictionary* d, Length length, Get get)
{
    std::int32_t n = 0;
    if (!d || FAILED(length(&n)) || n <= 0)
        return {};
    // One extra byte, zero-filled like the rest, leaves room for the terminator on which the
    // conversion to a string relies.
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    if (FAILED(get(static_cast<std::int32_t>(buffer.size()), buffer.data())))
        return {};
    return buffer.data();
}

} // namespace

std::string AttributeValueText(const Variant& value)
{
    std::vector<std::int32_t> coded;
    // Lists become "1,3"; an empty list gives an empty text. A single 16-bit value passes on to
    // the switch.
    if (value.vt == (VT_ARRAY | VT_I2) && CodedValues(value, coded)) {
        std::string text;
        for (std::int32_t v : coded)
            text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    }
    switch (value.vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
        return std::to_string(value.ToInt64());
    case VT_R4:
        return Number(value.fltVal, 7);
    case VT_R8:
        return Number(value.dblVal, 15);
    case VT_DATE:
        return DateText(value.date);
    case VT_BSTR:
        return QString::fromStdU16String(value.bstrVal).toStdString();
    default:
        return {};
    }
}

// Only 16-bit values and lists of them have meanings; other types give an empty text.
std::string AttributeValueMeaning(IGeoDatabaseDictionary* dictionary, std::int32_t code, const Variant& value)
{
    std::vector<std::int32_t> coded;
    if (!dictionary || !CodedValues(value, coded))
        return {};
    std::string meaning;
    for (std::int32_t v : coded) {
        std::string text = DictionaryText(
            dictionary, [&](std::int32_t* n) { return dictionary->GetValueTextLength(code, v, n); },
            [&](std::int32_t size, char* b) { return dictionary->GetValueText(code, v, size, b); });
        // A value the dictionary does not know appears as its number, so the list keeps its length
        // and order.
        if (text.empty())
            text = std::to_string(v);
        meaning += (meaning.empty() ? "" : ", ") + text;
    }
    return meaning;
}

namespace {

using CodeLength = HRESULT (IGeoDatabaseDictionary::*)(std::int32_t, std::int32_t*);
using CodeText = HRESULT (IGeoDatabaseDictionary::*)(std::int32_t, std::int32_t, char*);

// A dictionary text of a class or an attribute code, asked for by its length and then itself.
std::string TextOfCode(IGeoDatabaseDictionary* d, std::int32_t code, CodeLength length, CodeText text)
{
    // The member pointers let names and acronyms of classes and attributes share one lookup;
    // length and text must be the pair for the same item, or the buffer would have the wrong size.
    return DictionaryText(
        d, [&](std::int32_t* n) { return (d->*length)(code, n); },
        [&](std::int32_t size, char* b) { return (d->*text)(code, size, b); });
}

} // namespace

std::string AttributeName(IGeoDatabaseDictionary* d, std::int32_t code)
{
    return TextOfCode(d, code, &IGeoDatabaseDictionary::GetAttributeNameLength,
                      &IGeoDatabaseDictionary::GetAttributeName);
}

std::string AttributeAcronym(IGeoDatabaseDictionary* d, std::int32_t code)
{
    return TextOfCode(d, code, &IGeoDatabaseDictionary::GetAttributeAcronymLength,
                      &IGeoDatabaseDictionary::GetAttributeAcronym);
}

std::string ClassName(IGeoDatabaseDictionary* d, std::int32_t code)
{
    return TextOfCode(d, code, &IGeoDatabaseDictionary::GetClassNameLength,
                      &IGeoDatabaseDictionary::GetClassName);
}

std::string ClassAcronym(IGeoDatabaseDictionary* d, std::int32_t code)
{
    return TextOfCode(d, code, &IGeoDatabaseDictionary::GetClassAcronymLength,
                      &IGeoDatabaseDictionary::GetClassAcronym);
}

// Puts the meaning in place of the first "%s": "Colour: %s" with "red" gives "Colour: red". This
// is plain text replacement, so other percent signs and later "%s" are copied as they stand. A
// format without "%s" is returned unchanged, but only when there is a meaning.
std::string FormatMeaning(const std::string& format, const std::string& meaning)
{
    const std::size_t at = format.find("%s");
    if (meaning.empty() || format.empty())
        return {};
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + meaning + format.substr(at + 2);
}
