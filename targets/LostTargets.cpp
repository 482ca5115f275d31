// Targets of a silent sensor.
#include "targets/LostTargets.h"

#include "targets/TargetDisplay.h"
#include "targets/TargetTable.h"

namespace {

bool IsAisKind(int kind)
{
    // Kinds between the two bounds count as well, so the test holds only while the AIS kinds stay
    // consecutive, 4 to 7.
    return kind >= kKindAisVessel && kind <= kKindAisStation;
}

bool BelongsToSensor(const Arpa_typ& t, int sensorSlot)
{
    switch (sensorSlot) {
    case 7:
        return t.kind == kKindRadar && t.id < 3000;
    case 8:
        return t.kind == kKindRadar && t.id >= 3000;
    case 11:
        return IsAisKind(t.kind);
    default:
        return false;
    }
}

} // namespace

void MarkSensorTargetsLost(int sensorSlot)
{
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        // An id of -1 marks a free slot, whose status stays untouched.
        if (t.id != -1 && BelongsToSensor(t, sensorSlot))
            t.status = 'L';
    }
}

void ReleaseLostAisTargets()
{
    // Text senders are not released with the vessels and stations.
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const int kind = TargetTable[slot].kind;
        // The status is not looked at here: ReleaseLostTarget is called for each slot of these
        // three kinds.
        if (kind == kKindAisVessel || kind == kKindAisStatic || kind == kKindAisStation)
            ReleaseLostTarget(slot);
    }
}
