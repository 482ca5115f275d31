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
    if (reason >= 0 && reason < kRefusalKinds)
        ++DispatcherHandlers.SentenceCounts.SentenceRefusals[reason];
}

bool RawFieldRange(const char* raw, int field, int& from, int& to)
{
    if (raw == nullptr)
        return false;
    const char* p = raw;
    for (int i = 0; i < field; ++i) {
        while (*p != '\0' && *p != ',')
            ++p;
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
    if (digits == 0)
        return false;
    // from_chars does not depend on the locale the GUI sets.
    double v = 0.0;
    const auto [at, error] = std::from_chars(raw + from, end, v);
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

bool TrackControlLinkActive()
{
    return SetupParameters.tc_ap_type != 3;
}

int InsSourceSetting()
{
    const int ins = SensorInputSettings.ins_port;
    return ins != 0 ? ins : SlotSourceSetting(kSlotPosition1);
}
