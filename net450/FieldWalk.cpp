// Field kinds of the field rules.
#include "net450/FieldWalk.h"

#include "common/FieldValidators.h"

#include <climits>
#include <cstdlib>

namespace fieldrules {

bool IsDigits(const FieldWalk& f)
{
    // The shared validators return true for a bad field, so every wrapper here negates the result.
    return !FieldNotInt(f.field, 0, f.length, false);
}

bool IntIn(const FieldWalk& f, int lo, int hi)
{
    return !FieldIntOutOfRange(f.field, 0, f.length, lo, hi);
}

bool IntIn(const FieldWalk& f, int from, int to, int lo, int hi)
{
    // `to` is exclusive, as the adjoining slices 0-2 and 2-4 show. The callers here check the
    // length before they slice.
    return !FieldIntOutOfRange(f.field, from, to, lo, hi);
}

bool IsDecimal(const FieldWalk& f)
{
    return !FieldNotDecimal(f.field, 0, f.length, true);
}

bool IsUnsigned(const FieldWalk& f)
{
    return !FieldNotDecimal(f.field, 0, f.length, false);
}

bool IsAngle(const FieldWalk& f)
{
    return !FieldDecimalOutOfRange(f.field, 0, f.length, 0.0, 360.0);
}

bool IsHex(const FieldWalk& f)
{
    return !FieldNotHex(f.field, 0, f.length);
}

bool IsUpperAlnum(const FieldWalk& f)
{
    return !FieldNotUpperAlnum(f.field, 0, f.length);
}

bool IsAlnum(const FieldWalk& f)
{
    return !FieldNotAlnum(f.field, 0, f.length);
}

bool IsSixBit(const FieldWalk& f)
{
    return !FieldNotSixBit(f.field, f.length);
}

bool IsOneOf(const FieldWalk& f, const char* set)
{
    // The length test is needed because strchr also finds the terminator, which would let an empty
    // field match.
    return f.length == 1 && std::strchr(set, f.field[0]) != nullptr;
}

bool IsEachOf(const FieldWalk& f, const char* set)
{
    // An empty field passes, unlike in IsOneOf.
    for (int i = 0; i < f.length; ++i)
        if (std::strchr(set, f.field[i]) == nullptr)
            return false;
    return true;
}

bool IsDigitIn(const FieldWalk& f, char lo, char hi)
{
    return f.length == 1 && f.field[0] >= lo && f.field[0] <= hi;
}

bool IsTime(const FieldWalk& f)
{
    // The integer checks fix two digits per part; the decimal check then rereads the seconds with
    // their fraction. 123519.25 is tested as 12, 35, 19 and 19.25.
    return f.length >= 6 && IntIn(f, 0, 2, 0, 23) && IntIn(f, 2, 4, 0, 59) && IntIn(f, 4, 6, 0, 59) &&
           !FieldDecimalOutOfRange(f.field, 4, f.length, 0.0, 60.0);
}

bool IsLatitude(const FieldWalk& f)
{
    // For 4807.038 the tests see 48, 07 and then 07.038. Degrees end at 89, so 9000 is refused.
    return f.length >= 4 && IntIn(f, 0, 2, 0, 89) && IntIn(f, 2, 4, 0, 59) &&
           !FieldDecimalOutOfRange(f.field, 2, f.length, 0.0, 60.0);
}

bool IsLongitude(const FieldWalk& f)
{
    // As for latitude with three degree digits; 18000 is refused.
    return f.length >= 5 && IntIn(f, 0, 3, 0, 179) && IntIn(f, 3, 5, 0, 59) &&
           !FieldDecimalOutOfRange(f.field, 3, f.length, 0.0, 60.0);
}

bool IsDate(const FieldWalk& f)
{
    return f.length == 6 && IntIn(f, 0, 2, 1, 31) && IntIn(f, 2, 4, 1, 12) &&
           IntIn(f, 4, 6, INT_MIN, INT_MAX);
}

bool FixedIntIn(const FieldWalk& f, int n, int lo, int hi)
{
    return f.length == n && IntIn(f, lo, hi);
}

bool IsAlertId(const FieldWalk& f)
{
    // Bounds the number before atoi reads it.
    if (f.Empty() || f.length > 7 || !IntIn(f, 1, 9999999))
        return false;
    // Identifiers from 10000 on belong to a manufacturer and need its mnemonic.
    const bool mnemonicPresent = f.Present(f.index - 1);
    const int value = std::atoi(f.field);
    // 9999 needs the field before it empty, 10000 needs it filled. In field 1 nothing precedes, so
    // only the low range can pass.
    return value < 10000 ? !mnemonicPresent : mnemonicPresent;
}

} // namespace fieldrules
