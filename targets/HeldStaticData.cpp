// Static data of vessels without a slot, held until their first position report.
#include "targets/HeldStaticData.h"

#include <array>
#include <unordered_map>

namespace {

// Room for the vessels of a busy area whose positions have not come yet (or never come, being beyond
// the range filter): those give way in turn.
constexpr int kHeldVessels = 512;

std::array<HeldStaticData, kHeldVessels> held;
// When each vessel was first held, counted in vessels held.
std::array<std::uint64_t, kHeldVessels> heldSince;
std::uint64_t vesselsHeld = 0;
// The entry of each MMSI held: every new target slot asks, so the entries are not searched one by one.
std::unordered_map<std::uint32_t, std::size_t> entryOf;

HeldStaticData* Find(std::uint32_t mmsi)
{
    const auto it = entryOf.find(mmsi);
    return it != entryOf.end() ? &held[it->second] : nullptr;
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
        if (h->mmsi != 0)
            entryOf.erase(h->mmsi);
        heldSince[i] = ++vesselsHeld;
        *h = HeldStaticData{};
        h->mmsi = mmsi;
        entryOf[mmsi] = i;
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
    entryOf.erase(mmsi);
    *h = HeldStaticData{};
    return true;
}

void ClearHeldStaticData()
{
    held.fill(HeldStaticData{});
    heldSince.fill(0);
    vesselsHeld = 0;
    entryOf.clear();
}
