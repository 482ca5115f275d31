/*
 * Keeps the slots of the line-of-position table and ages them. AgeLopTable adds one second per
 * call, so it must run once a second for ages to be true.
 */
#include "tools/LopTable.h"

#include "platform/geodesy/cmgbase.h"

#include <cstdio>

bool LopSlotEmpty(const LopTableRecord& lops, int slot)
{
    return lops.pointA[slot].lat == 0 || lops.pointB[slot].lat == 0;
}

void EraseLopSlot(LopTableRecord& lops, int slot)
{
    // Clearing the latitudes is enough to mark the slot empty; longitudes and age keep their old
    // values.
    lops.pointA[slot].lat = 0;
    lops.pointB[slot].lat = 0;
}

std::string LopAgeText(std::int32_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::int32_t LopAgeFromTimeText(const std::string& text, int hour, int minute, int second)
{
    const auto digit = [&text](std::size_t i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return 0;
        return text[i] - '0';
    };
    const std::int32_t observed = (10 * digit(1) + digit(2)) * 3600 + (10 * digit(4) + digit(5)) * 60;
    std::int32_t age = hour * 3600 + minute * 60 + second - observed;
    if (age < 0)
        age += 3600;
    if (age < 0)
        age += 86400;
    return age;
}

unsigned AgeLopTable(LopTableRecord& lops, float sogKnots, float cogDeg)
{
    unsigned changed = 0;
    for (int n = 1; n <= kLopCount; ++n) {
        const int slot = n - 1;
        if (LopSlotEmpty(lops, slot) || lops.LopCaptureState == n + 6)
            continue;
        std::int32_t& age = lops.ageSeconds[slot];
        ++age;
        changed |= 1u << slot;
        // Knots times hours gives nautical miles: 12 knots at an age of 1800 seconds is a run of
        // 6. The run starts from the observed point every time, so a new course or speed applies
        // to the whole age.
        const float run = sogKnots * static_cast<float>(age) / 3600.0f;
        const float course = static_cast<float>(deg2rad(cogDeg));
        DirPosComputation_f(&lops.pointA[slot], &lops.pointA[slot + 6], course, run, 0);
        DirPosComputation_f(&lops.pointB[slot], &lops.pointB[slot + 6], course, run, 0);
        // The transferred slot is left filled, and the bit for this LOP is still returned.
        if (age >= kLopLifeSeconds)
            EraseLopSlot(lops, slot);
    }
    return changed;
}
