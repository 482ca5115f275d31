// The viewing-group tree given to the engine: its viewing-group object and the text-group mask.
#include "chartengine/MapViewingGroup.h"

#include "engine/IGeoViewingGroups.h"

namespace {

// Translates the tree for the engine in two ways: ApplyToEngine walks it and sends each engine
// group's state by number, and TextGroupMask gathers the text groups into one bit mask through the
// table. Neither changes the tree.
struct TextGroupBit {
    std::int32_t number;
    std::uint32_t bit;
};

const TextGroupBit kTextGroupBits[] = {
    {1100, 0x2},  {1211, 0x4},   {1230, 0x8},   {1220, 0x10},  {1231, 0x20},  {1232, 0x40},
    {1212, 0x80}, {1233, 0x100}, {1234, 0x200}, {1213, 0x400}, {1235, 0x800},
};

bool IsTextGroup(std::int32_t number)
{
    return number >= 1000 && number <= 1999;
}

bool IsEngineGroup(std::int32_t number)
{
    // Passes 21010 but not 21000 or 20000.
    return number >= 10000 && number % 100 != 0;
}

} // namespace

HRESULT TMapViewingGroup::ApplyToEngine(IGeoViewingGroups* filter) const
{
    if (!filter)
        return E_INVALIDARG;
    try {
        return ApplyNode(filter);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT TMapViewingGroup::ApplyNode(IGeoViewingGroups* filter) const
{
    HRESULT status = S_OK;
    if (IsEngineGroup(number)) {
        status = filter->Switch(on ? 1 : 0, number, kViewingGroupSingle);
        if (status < 0)
            return status;
    }
    for (const TMapViewingGroup& child : children) {
        status = child.ApplyNode(filter);
        // Groups already sent are not taken back here.
        if (status < 0)
            return status;
    }
    return status;
}

std::uint32_t TMapViewingGroup::TextGroupMask() const
{
    if (number != 0)
        return 0;
    std::uint32_t mask = 0;
    for (const TMapViewingGroup& child : children) {
        if (IsTextGroup(child.number))
            mask = child.CollectTextGroupBits(mask);
    }
    // With 1100 and 1211 on and the other text groups off this gives 0x2, 0x4 and 0x1 together,
    // 0x7.
    return mask | 0x1;
}

std::uint32_t TMapViewingGroup::CollectTextGroupBits(std::uint32_t mask) const
{
    // An off node withholds just its own bit; text groups below it are still visited and can add
    // theirs.
    if (on) {
        for (const TextGroupBit& entry : kTextGroupBits) {
            if (entry.number == number)
                mask |= entry.bit;
        }
    }
    for (const TMapViewingGroup& child : children) {
        if (IsTextGroup(child.number))
            mask = child.CollectTextGroupBits(mask);
    }
    return mask;
}
