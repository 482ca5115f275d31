// Index of the target table by id and MMSI, and its free slots.
#include "targets/TargetSlotIndex.h"

#include "targets/TargetTable.h"

#include <array>
#include <bit>

namespace {

// Open addressing with linear probing; twice as many places as slots keeps the probes short.
class KeyToSlot {
public:
    void Clear() { places_.fill(Place{}); }

    // The search ends at an empty place. One is there to be met because the places outnumber the
    // slots at least two to one and a slot enters one key at a time.
    int Find(std::uint32_t key) const
    {
        for (std::size_t i = Home(key);; i = (i + 1) & kMask) {
            const Place& p = places_[i];
            if (p.slot < 0)
                return -1;
            if (p.key == key)
                return p.slot;
        }
    }

    // Keeps the lower slot when the key is there already.
    void Insert(std::uint32_t key, int slot)
    {
        std::size_t i = Home(key);
        for (;; i = (i + 1) & kMask) {
            Place& p = places_[i];
            if (p.slot < 0)
                break;
            if (p.key == key) {
                // A key has one place, so of two slots with the same number the lower is found,
                // whatever the order of insertion.
                if (slot < p.slot)
                    p.slot = static_cast<std::int16_t>(slot);
                return;
            }
        }
        places_[i] = Place{key, static_cast<std::int16_t>(slot)};
    }

    // Removes the key when it stands for this slot.
    void Erase(std::uint32_t key, int slot)
    {
        std::size_t i = Home(key);
        for (;; i = (i + 1) & kMask) {
            const Place& p = places_[i];
            if (p.slot < 0)
                return;
            if (p.key == key)
                break;
        }
        // The key stands for another slot, which must stay findable.
        if (places_[i].slot != slot)
            return;
        // Move later entries of the probe run back so that no gap cuts it.
        std::size_t hole = i;
        for (std::size_t j = (i + 1) & kMask;; j = (j + 1) & kMask) {
            const Place& p = places_[j];
            if (p.slot < 0)
                break;
            const std::size_t home = Home(p.key);
            // True when the entry's probe passes the hole on its way to j, so that it may move
            // there. With hole 10 and j 12, home 9 or 10 moves, while home 11 or 12 stays because
            // its probe starts behind the hole. The second case covers a run that wraps: with hole
            // 4095 and j 1, home 4095 moves and home 0 stays.
            const bool reachable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (reachable) {
                // The moved entry leaves its own place as the new hole, and the scan goes on from
                // there until the run ends.
                places_[hole] = p;
                hole = j;
            }
        }
        places_[hole] = Place{};
    }

private:
    static constexpr std::size_t kPlaces = 4096;
    static constexpr std::size_t kMask = kPlaces - 1;
    static_assert(kPlaces >= 2 * kTargetSlots);
    struct Place {
        std::uint32_t key = 0;
        std::int16_t slot = -1; // -1: empty
    };
    // The product wraps at 32 bits and the shift keeps its top 12, giving 0 to 4095. The shift
    // must change along with kPlaces.
    static std::size_t Home(std::uint32_t key) { return (key * 2654435761u) >> 20 & kMask; }
    std::array<Place, kPlaces> places_{};
};

KeyToSlot byId;
KeyToSlot byMmsi;
// One bit per slot, set while the slot is free.
std::array<std::uint64_t, (kTargetSlots + 63) / 64> freeSlots{};

// Slot 130, for example, is bit 2 of word 2.
void MarkFree(int slot, bool free)
{
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    if (free)
        freeSlots[slot / 64] |= bit;
    else
        freeSlots[slot / 64] &= ~bit;
}

bool IsTableSlot(int slot)
{
    return slot >= 0 && slot < kTargetSlots;
}

} // namespace

void IndexSlotId(int slot, std::int32_t oldId, std::int32_t newId)
{
    if (!IsTableSlot(slot) || oldId == newId)
        return;
    // The old key goes before the new one comes, and -1 is never entered because it means a free
    // slot.
    if (oldId != -1)
        byId.Erase(static_cast<std::uint32_t>(oldId), slot);
    if (newId != -1)
        byId.Insert(static_cast<std::uint32_t>(newId), slot);
    MarkFree(slot, newId == -1);
}

void IndexSlotMmsi(int slot, std::uint32_t oldMmsi, std::uint32_t newMmsi)
{
    if (!IsTableSlot(slot) || oldMmsi == newMmsi)
        return;
    if (oldMmsi != 0)
        byMmsi.Erase(oldMmsi, slot);
    if (newMmsi != 0)
        byMmsi.Insert(newMmsi, slot);
}

int IndexedSlotOfId(std::int32_t id)
{
    return id == -1 ? -1 : byId.Find(static_cast<std::uint32_t>(id));
}

int IndexedSlotOfMmsi(std::uint32_t mmsi)
{
    return mmsi == 0 ? -1 : byMmsi.Find(mmsi);
}

int FirstFreeSlot()
{
    for (std::size_t w = 0; w < freeSlots.size(); ++w)
        if (freeSlots[w] != 0) {
            // The lowest set bit is the lowest free slot of the word: if word 0 is empty and the
            // lowest bit set in word 1 is bit 3, the slot is 67.
            const int slot = static_cast<int>(w * 64) + std::countr_zero(freeSlots[w]);
            return slot < kTargetSlots ? slot : -1;
        }
    return -1;
}

void RebuildTargetSlotIndex()
{
    byId.Clear();
    byMmsi.Clear();
    freeSlots.fill(0);
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        IndexSlotId(slot, -1, t.id);
        // IndexSlotId returns early when both ids are -1, so a free slot has to be marked here.
        if (t.id == -1)
            MarkFree(slot, true);
        IndexSlotMmsi(slot, 0, t.mmsi);
    }
}
