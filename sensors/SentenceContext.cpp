// Helpers every sentence handler uses, and the refusal counters.
#include "sensors/SentenceContext.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "state/SetupParameters.h"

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

bool TrackControlLinkActive()
{
    return SetupParameters.tc_ap_type != 3;
}

int InsSourceSetting()
{
    const int ins = SensorInputSettings.ins_port;
    return ins != 0 ? ins : SlotSourceSetting(kSlotPosition1);
}
