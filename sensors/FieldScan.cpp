// Scan formats of the sentence handlers.
#include "sensors/FieldScan.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Powers of ten that a float holds exactly.
constexpr float kExactPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr long kExactMantissa = 1L << 24;

enum class Step { Done, Matching, Input, Library };

struct Scan {
    const char* at;
    int assigned = 0;
};

// Skips blanks; Input when the text ends.
Step SkipSpace(Scan& s)
{
    while (IsSpace(*s.at))
        ++s.at;
    return *s.at == '\0' ? Step::Input : Step::Done;
}

// "%d" / "%ld": a sign and decimal digits within the width. Numbers that could overflow go to the library.
Step ScanInteger(Scan& s, int width, bool isLong, bool store, va_list& args)
{
    const char* p = s.at;
    int left = width > 0 ? width : 1 << 30;
    bool negative = false;
    if ((*p == '-' || *p == '+') && left > 0) {
        negative = *p == '-';
        ++p;
        --left;
    }
    long value = 0;
    int digits = 0;
    while (left > 0 && IsDigit(*p)) {
        if (++digits > 9)
            return Step::Library;
        value = value * 10 + (*p - '0');
        ++p;
        --left;
    }
    if (digits == 0)
        return Step::Library;
    s.at = p;
    if (negative)
        value = -value;
    if (store) {
        if (isLong)
            *va_arg(args, long*) = value;
        else
            *va_arg(args, int*) = static_cast<int>(value);
        ++s.assigned;
    }
    return Step::Done;
}

// "%f": a sign, digits and one decimal point. Exponents, hexadecimal, nan, inf, a second point right after
// the number and values that a float division cannot give exactly go to the library.
Step ScanFloat(Scan& s, bool store, va_list& args)
{
    const char* p = s.at;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    long mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (;; ++p) {
        if (IsDigit(*p)) {
            mantissa = mantissa * 10 + (*p - '0');
            if (mantissa >= kExactMantissa)
                return Step::Library;
            ++digits;
            if (point)
                ++decimals;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const char next = *p;
    if (digits == 0 || decimals >= static_cast<int>(std::size(kExactPowers)) || next == 'e' || next == 'E' ||
        next == 'x' || next == 'X' || next == '.')
        return Step::Library;
    s.at = p;
    if (store) {
        // Both operands are exact, so the one rounding of the division gives the correctly rounded value.
        float value = static_cast<float>(mantissa) / kExactPowers[decimals];
        *va_arg(args, float*) = negative ? -value : value;
        ++s.assigned;
    }
    return Step::Done;
}

// "%s": up to width characters that are not blanks.
void ScanString(Scan& s, int width, bool store, va_list& args)
{
    int left = width > 0 ? width : 1 << 30;
    char* out = store ? va_arg(args, char*) : nullptr;
    while (left > 0 && *s.at != '\0' && !IsSpace(*s.at)) {
        if (out)
            *out++ = *s.at;
        ++s.at;
        --left;
    }
    if (out) {
        *out = '\0';
        ++s.assigned;
    }
}

Step Run(Scan& s, const char* f, va_list& args)
{
    while (*f != '\0') {
        if (IsSpace(*f)) {
            while (IsSpace(*f))
                ++f;
            while (IsSpace(*s.at))
                ++s.at;
            continue;
        }
        if (*f != '%') {
            if (*s.at == '\0')
                return Step::Input;
            if (*s.at != *f)
                return Step::Matching;
            ++s.at;
            ++f;
            continue;
        }
        ++f;
        const bool store = *f != '*';
        if (!store)
            ++f;
        int width = 0;
        while (IsDigit(*f))
            width = width * 10 + (*f++ - '0');
        bool isLong = false;
        if (*f == 'l') {
            isLong = true;
            ++f;
        }
        const char conversion = *f++;
        if (conversion == 'f' && isLong)
            return Step::Library;
        if (conversion != 'd' && conversion != 'f' && conversion != 's')
            return Step::Library;
        if (SkipSpace(s) == Step::Input)
            return Step::Input;
        Step step = Step::Done;
        if (conversion == 'd')
            step = ScanInteger(s, width, isLong, store, args);
        else if (conversion == 'f')
            step = width > 0 ? Step::Library : ScanFloat(s, store, args);
        else
            ScanString(s, width, store, args);
        if (step != Step::Done)
            return step;
    }
    return Step::Done;
}

} // namespace

int ScanFields(const char* text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    Scan s{text};
    const Step step = Run(s, format, args);
    int result = s.assigned;
    if (step == Step::Library)
        result = std::vsscanf(text, format, again);
    else if (step == Step::Input && s.assigned == 0)
        result = EOF;
    va_end(again);
    va_end(args);
    return result;
}
