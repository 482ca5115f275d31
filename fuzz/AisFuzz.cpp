// Fuzz target: the AIS decoder and the target table on arbitrary payloads. Byte 0 picks VDM or VDO and
// whether the table ages, byte 1 is the channel, the rest the armoured payload. The table must stay
// consistent whatever arrives.
#include "fuzz/FuzzOwnShip.h"
#include "state/SetupParameters.h"
#include "targets/AisMessage.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool Initialise()
{
    ResetTargetTableAroundOwnShip();
    SetupParameters.mmsi = 244000009;
    TargetTable.TargetSettings.SleepingHideRange = 9999;
    TargetTable.TargetSettings.LostTargetRange = 10;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = Initialise();
    (void)initialised;
    if (size < 2)
        return 0;
    const int source = (data[0] & 1) ? 2 : 1;
    const char channel = static_cast<char>(data[1]);
    AisArmouredPayload payload;
    const std::size_t n = std::min(size - 2, kAisMessageSize - 1);
    std::memcpy(payload.text, data + 2, n);
    payload.text[n] = '\0';
    const int result = DecodeAisMessage(payload, source, channel, aisDecoder.AisMessage);
    if (result < 0 || result > 2)
        std::abort();
    if (TargetTable.CurrentTargetSlot < -1 || TargetTable.CurrentTargetSlot >= kTargetSlots)
        std::abort();
    if (data[0] & 2)
        AgeTargets();
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        if (t.id == -1)
            continue;
        if (t.label[sizeof t.label - 1] != '\0' || t.staticData.name[sizeof t.staticData.name - 1] != '\0' ||
            t.staticData.destination[sizeof t.staticData.destination - 1] != '\0')
            std::abort();
        if (t.kind != kKindAisVessel && t.kind != kKindAisStation)
            std::abort();
        IsTargetShown(slot, false);
    }
    return 0;
}
