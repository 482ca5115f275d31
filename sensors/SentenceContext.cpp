// Helpers every sentence handler uses, and the refusal counters.
#include "sensors/SentenceContext.h"

#include "app/SetupParameters.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"

unsigned long SentenceRefusals[kRefusalKinds] = {};
unsigned long SentencesDispatched = 0;

void NoteRefused(SentenceRefusal reason)
{
    if (reason >= 0 && reason < kRefusalKinds)
        ++SentenceRefusals[reason];
}

bool RawFieldEmpty(const char* raw, int field)
{
    if (raw == nullptr)
        return true;
    const char* p = raw;
    for (int i = 0; i < field; ++i) {
        while (*p != '\0' && *p != ',')
            ++p;
        if (*p == '\0')
            return true; // the sentence has fewer fields
        ++p;
    }
    return *p == '\0' || *p == ',';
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
