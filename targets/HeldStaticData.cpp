// Static data of vessels without a slot, held until their first position report.
#include "targets/HeldStaticData.h"

#include <array>

namespace {

// Room for the vessels of a busy area whose positions have not come yet (or never come, being beyond
// the range filter): those give way in turn.
constexpr int kHeldVessels = 512;

std::array<HeldStaticData, kHeldVessels> held;
// When each vessel was first held, counted in vessels held.
std::array<std::uint64_t, kHeldVessels> heldSince;
std::uint64_t vesselsHeld = 0;

HeldStaticData* Find(std::uint32_t mmsi)
{
    for (HeldStaticData& h : held)
        if (h.mmsi == mmsi)
            return &h;
    return nullptr;
}

// A free entry, else the one held longest.
std::size_t EntryForNewVessel()
{
    std::size_t oldest = 0;
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (held[i].mmsi == 0)
            return i;
        if (heldSince[i] < heldSince[oldest])
            oldest = i;
    }
    return oldest;
}

} // namespace

void HoldStaticData(std::uint32_t mmsi, int type, const AisStaticData& data)
{
    if (mmsi == 0 || (type != 5 && type != 24))
        return;
    HeldStaticData* h = Find(mmsi);
    if (h == nullptr) {
        const std::size_t i = EntryForNewVessel();
        h = &held[i];
        heldSince[i] = ++vesselsHeld;
        *h = HeldStaticData{};
        h->mmsi = mmsi;
    }
    if (type == 5) {
        h->voyage = data;
        h->hasVoyage = true;
    } else if (data.imo == 1) {
        h->partA = data;
        h->hasPartA = true;
    } else {
        h->partB = data;
        h->hasPartB = true;
    }
}

bool TakeHeldStaticData(std::uint32_t mmsi, HeldStaticData& out)
{
    HeldStaticData* h = mmsi != 0 ? Find(mmsi) : nullptr;
    if (h == nullptr)
        return false;
    out = *h;
    *h = HeldStaticData{};
    return true;
}

void ClearHeldStaticData()
{
    held.fill(HeldStaticData{});
    heldSince.fill(0);
    vesselsHeld = 0;
}
