// Field checks of IEC 61162-1 sentences, shared by the sentence parsers and the network input.
#include "common/FieldValidators.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Characters compare as signed bytes: 0x80 and above are never digits or letters.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsUpperHex(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F');
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// True for a null text or a character of text[from, to) outside the class `in`.
template <class In> bool AnyOutside(const char* text, int from, int to, In in)
{
    if (text == nullptr)
        return true;
    for (int i = from; i < to; ++i)
        if (!in(text[i]))
            return true;
    return false;
}

// Digits only, a lone sign or a sign and a point read as 0.
long long SaturatedInt(const std::string& s)
{
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return v;
}

// True for a null text or a character of text[from, to) other than a digit, a '-' at `from` (with
// allowMinus) and, with allowPoint, one '.'.
bool NotNumber(const char* text, int from, int to, bool allowMinus, bool allowPoint)
{
    if (text == nullptr)
        return true;
    bool point = false;
    for (int i = from; i < to; ++i) {
        const char c = text[i];
        if (IsDigit(c))
            continue;
        if (c == '.' && allowPoint) {
            if (point)
                return true;
            point = true;
            continue;
        }
        if (c == '-' && i == from && allowMinus)
            continue;
        return true;
    }
    return false;
}

// NotNumber (sign allowed) fails, or `outside` finds the field's text out of range.
template <class Outside>
bool NumberOutside(const char* text, int from, int to, bool allowPoint, Outside outside)
{
    if (NotNumber(text, from, to, true, allowPoint))
        return true;
    try {
        return outside(std::string(text + from, text + (to > from ? to : from)));
    } catch (...) {
        return true;
    }
}

} // namespace

bool FieldNotInt(const char* text, int from, int to, bool allowMinus)
{
    return NotNumber(text, from, to, allowMinus, false);
}

bool FieldIntOutOfRange(const char* text, int from, int to, int min, int max)
{
    return NumberOutside(text, from, to, false, [&](const std::string& work) {
        const long long v = SaturatedInt(work);
        return v < min || v > max;
    });
}

bool FieldNotDecimal(const char* text, int from, int to, bool allowMinus)
{
    return NotNumber(text, from, to, allowMinus, true);
}

bool FieldDecimalOutOfRange(const char* text, int from, int to, double lo, double hi)
{
    return NumberOutside(text, from, to, true, [&](const std::string& work) {
        const double v = std::strtod(work.c_str(), nullptr);
        return v < lo || v >= hi;
    });
}

bool FieldNotHex(const char* text, int from, int to)
{
    return AnyOutside(text, from, to, IsUpperHex);
}

bool FieldNotUpper(const char* text, int from, int to)
{
    return AnyOutside(text, from, to, IsUpper);
}

bool FieldNotUpperAlnum(const char* text, int from, int to)
{
    return AnyOutside(text, from, to, [](char c) { return IsUpper(c) || IsDigit(c); });
}

bool FieldNotAlnum(const char* text, int from, int to)
{
    return AnyOutside(text, from, to, [](char c) { return IsUpper(c) || IsLower(c) || IsDigit(c); });
}

bool FieldHasReservedChars(const char* text, int from, int to)
{
    if (text == nullptr)
        return true;
    for (int i = from; i < to; ++i) {
        const char c = text[i];
        if (c < 0x20 || c > 0x7D || c == '!' || c == '$' || c == '*' || c == '\\')
            return true;
        if (c == '^' && (i >= to - 2 || !IsUpperHex(text[i + 1]) || !IsUpperHex(text[i + 2])))
            return true;
    }
    return false;
}

bool FieldNotSixBit(const char* text, int count)
{
    if (text == nullptr || count <= 0)
        return true;
    for (int i = 0; i < count; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= 'W') || (c >= '`' && c <= 'w')))
            return true;
    }
    return false;
}
