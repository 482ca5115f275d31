// Helpers every sentence handler uses, and the refusal counters.
#include "sensors/SentenceContext.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "state/SetupParameters.h"

#include <charconv>
#include <cmath>
#include <system_error>

void NoteRefused(SentenceRefusal reason)
{
    // The array has kRefusalKinds entries, so that value itself and anything beyond it must not be
    // used as an index.
    if (reason >= 0 && reason < kRefusalKinds)
        ++DispatcherHandlers.SentenceCounts.SentenceRefusals[reason];
}

bool RawFieldRange(const char* raw, int field, int& from, int& to)
{
    if (raw == nullptr)
        return false;
    const char* p = raw;
    // Skips one comma per field. In "$GPHDT,5.1,T" field 1 gives from 7 and to 10; field 0 starts
    // at the '$'.
    for (int i = 0; i < field; ++i) {
        while (*p != '\0' && *p != ',')
            ++p;
        // The sentence ends before the field; from and to keep the caller's values.
        if (*p == '\0')
            return false;
        ++p;
    }
    const char* end = p;
    while (*end != '\0' && *end != ',')
        ++end;
    from = static_cast<int>(p - raw);
    to = static_cast<int>(end - raw);
    return true;
}

bool RawFieldEmpty(const char* raw, int field)
{
    int from = 0;
    int to = 0;
    return !RawFieldRange(raw, field, from, to) || from == to;
}

bool RawFieldNumber(const char* raw, int field, double& value)
{
    int from = 0;
    int to = 0;
    if (!RawFieldRange(raw, field, from, to) || from == to)
        return false;
    const char* p = raw + from;
    const char* end = raw + to;
    // Only the digit scan skips the sign; the conversion below starts at the field's first
    // character and reads it.
    if (*p == '-')
        ++p;
    int digits = 0;
    bool point = false;
    for (const char* q = p; q < end; ++q) {
        if (*q >= '0' && *q <= '9')
            ++digits;
        else if (*q == '.' && !point)
            point = true;
        else
            return false;
    }
    // Refuses "-", "." and "-.", which pass the scan without a digit.
    if (digits == 0)
        return false;
    // from_chars does not depend on the locale the GUI sets.
    double v = 0.0;
    const auto [at, error] = std::from_chars(raw + from, end, v);
    // The whole field must be used up and the result finite. The caller's value is written only
    // after that, so a failure leaves it unchanged.
    if (error != std::errc() || at != end || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool RawFieldIsNumber(const char* raw, int field)
{
    double v = 0.0;
    return RawFieldNumber(raw, field, v);
}

std::string_view RawFieldText(const char* raw, int field)
{
    int from = 0;
    int to = 0;
    if (!RawFieldRange(raw, field, from, to))
        return {};
    // The view points into raw and holds only as long as that buffer is unchanged.
    return {raw + from, static_cast<std::size_t>(to - from)};
}

bool RawFieldInteger(const char* raw, int field, long& value)
{
    std::string_view f = RawFieldText(raw, field);
    const bool negative = !f.empty() && f[0] == '-';
    if (negative)
        f.remove_prefix(1);
    // A lone '-' is empty by now and refused. Nine digits give at most 999999999, which fits even
    // a 32-bit long.
    if (f.empty() || f.size() > 9 || !AllFieldDigits(f))
        return false;
    long v = 0;
    for (const char ch : f)
        v = v * 10 + (ch - '0');
    value = negative ? -v : v;
    return true;
}

bool RawFieldPosition(const char* raw, int first, FieldsPosition& p)
{
    // Cleared first so that no old position survives a failure. The letters are set last; after a
    // failure they are NUL, while degrees or minutes may already be filled.
    p = FieldsPosition{};
    const std::string_view ns = RawFieldText(raw, first + 1);
    const std::string_view ew = RawFieldText(raw, first + 3);
    if (ns.size() != 1 || (ns[0] != 'N' && ns[0] != 'S') || ew.size() != 1 || (ew[0] != 'E' && ew[0] != 'W'))
        return false;
    // Written as "not below 60" so that a NaN is refused as well.
    if (!ReadDegreesMinutesField(RawFieldText(raw, first), 2, p.latDegrees, p.latMinutes) ||
        !ReadDegreesMinutesField(RawFieldText(raw, first + 2), 3, p.lonDegrees, p.lonMinutes) ||
        !(p.latMinutes < 60.0f) || !(p.lonMinutes < 60.0f))
        return false;
    p.ns = ns[0];
    p.ew = ew[0];
    return true;
}

bool TrackControlLinkActive()
{
    return SetupParameters.tc_ap_type != 3;
}

int InsSourceSetting()
{
    const int ins = SensorInputSettings.ins_port;
    // The result is 1-based like the slot settings: compare it with a source index plus one. It is
    // 0 when neither setting names a source.
    return ins != 0 ? ins : SlotSourceSetting(kSlotPosition1);
}
