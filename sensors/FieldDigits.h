// Digit forms of sentence fields, read where every sentence of a log passes (kept inline for that).
#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>

inline bool AllFieldDigits(std::string_view f)
{
    for (const char ch : f)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

// `whole` digits, then optionally a point and more digits.
inline bool DigitsWithDecimals(std::string_view f, std::size_t whole)
{
    const std::size_t point = f.find('.');
    const std::size_t wholeEnd = point == std::string_view::npos ? f.size() : point;
    if (wholeEnd != whole || !AllFieldDigits(f.substr(0, whole)))
        return false;
    return point == std::string_view::npos || AllFieldDigits(f.substr(point + 1));
}

// "ddmm.mmm" (degreeDigits 2) or "dddmm.mmm" (3): the minutes' whole part is the two digits before the
// point, so a field with a digit too few or too many, or a sign, is no position.
inline bool ReadDegreesMinutesField(std::string_view f, std::size_t degreeDigits, long& degrees,
                                    float& minutes)
{
    if (!DigitsWithDecimals(f, degreeDigits + 2))
        return false;
    degrees = 0;
    for (std::size_t i = 0; i < degreeDigits; ++i)
        degrees = degrees * 10 + (f[i] - '0');
    return std::from_chars(f.data() + degreeDigits, f.data() + f.size(), minutes).ec == std::errc();
}
