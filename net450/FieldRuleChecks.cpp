// The few field rules the table cannot hold as forms.
#include "net450/FieldRuleChecks.h"

#include "common/FieldValidators.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace fieldrules {

namespace {

constexpr int kTalkerGn = 25;

// Two hex characters with a value 1..255; 0 when not.
int HexCount(const FieldWalk& f)
{
    if (f.length != 2 || !IsHex(f))
        return 0;
    return static_cast<int>(std::strtol(f.field, nullptr, 16));
}

// The type letter opening the current XDR group of four; '\0' when it is empty.
char XdrType(const FieldWalk& f)
{
    return f.FirstChar(f.index - (f.index - 1) % 4);
}

} // namespace

bool IsZoneHours(const FieldWalk& f, SentenceId&)
{
    return f.field[0] == '-' ? FixedIntIn(f, 3, -13, 0) : FixedIntIn(f, 2, 0, 13);
}

bool IsXdrValue(const FieldWalk& f, SentenceId&)
{
    if (XdrType(f) == 'S')
        return f.length == 1 && (f.field[0] == '0' || f.field[0] == '1');
    return IsDecimal(f);
}

bool IsXdrUnit(const FieldWalk& f, SentenceId&)
{
    static const char kUnits[] = "DKCMHxPASNPlxRVM"; // by type; 'x': no unit
    const char type = XdrType(f);
    if (type == '\0')
        return IsOneOf(f, "CDKMHSNPlRVA");
    const char unit = kUnits[std::strchr(kXdrTypes, type) - kXdrTypes];
    return f.length == 1 && f.field[0] == (unit == 'x' ? ' ' : unit);
}

// Broadcasts (8, 14) need no MMSI; addressed binary messages (7, 13) also need the channel.
bool IsAbkAddressed(const FieldWalk& f, SentenceId&)
{
    const int m = std::atoi(f.field);
    return (m == 8 || m == 14 || f.Present(1)) && (!(m == 7 || m == 13) || f.Present(2));
}

bool IsAbkSequence(const FieldWalk& f, SentenceId&)
{
    const int m = std::atoi(f.Text(3).c_str());
    if (m == 8 || m == 14)
        return IsDigitIn(f, '0', '9');
    if (m == 6 || m == 7 || m == 12 || m == 13)
        return IsDigitIn(f, '0', '3');
    if (m == 15)
        return f.Empty();
    return f.Empty() || IsDigitIn(f, '0', '9');
}

// The value in the field before, judged by this unit letter: P percent, D degrees.
bool IsValueInUnitRange(const FieldWalk& f, SentenceId&)
{
    if (!f.Present(f.index - 1))
        return true;
    const double v = std::strtod(f.Text(f.index - 1).c_str(), nullptr);
    if (f.field[0] == 'P')
        return v >= -100 && v <= 100;
    if (f.field[0] == 'D')
        return v > -360 && v < 360;
    return true;
}

// Stored even when faulty, as the receiver always did.
bool IsHexTotal(const FieldWalk& f, SentenceId& id)
{
    id.sentenceTotal = HexCount(f);
    return id.sentenceTotal >= 1;
}

bool IsHexNumber(const FieldWalk& f, SentenceId& id)
{
    const int n = HexCount(f);
    id.sentenceNumber = n;
    return n >= 1 && n <= id.sentenceTotal;
}

bool IsTranslationCode(const FieldWalk& f, SentenceId&)
{
    if (f.field[0] == 'P')
        return f.length == 4 && IsUpperAlnum(f);
    return IsOneOf(f, "UA") || (f.length <= 2 && IntIn(f, 1, 16));
}

bool IsNavtexId(const FieldWalk& f, SentenceId&)
{
    return f.length == 4 && !FieldNotUpper(f.field, 0, 2) && IntIn(f, 2, 4, INT_MIN, INT_MAX);
}

// A GNS without position from a single system may carry only time and counts (a continuation);
// otherwise it needs its modes, a position for any fix, and differential data only with one D mode.
bool IsGnsFixConsistent(const FieldWalk& f, const SentenceId& id)
{
    bool present[14] = {};
    for (int i = 1; i <= 13; ++i)
        present[i] = f.Present(i);
    const std::string modes = f.Text(6);
    const bool noFix = !present[2] && !present[3] && !present[4] && !present[5] && !present[6] &&
                       !present[8] && !present[9] && !present[10];
    if (id.talkerCode != kTalkerGn && noFix)
        return present[1] && (present[7] || present[11] || present[12]);
    if (!present[6] || !present[13])
        return false;
    if (modes.find_first_not_of('N') != std::string::npos && (!present[2] || !present[4]))
        return false;
    const bool oneDifferential = std::count(modes.begin(), modes.end(), 'D') == 1;
    return oneDifferential || !(present[11] || present[12]);
}

bool IsLastFillBits(const FieldWalk& f, const SentenceId&)
{
    const char c = f.FirstChar(f.index);
    return f.Length(f.index) == 1 && c >= '0' && c <= '5';
}

// The entry count in field 4 matches the groups of four that follow.
bool AreAlertEntriesComplete(const FieldWalk& f, const SentenceId&)
{
    return std::atoi(f.Text(4).c_str()) == (f.index - 4) / 4;
}

} // namespace fieldrules
