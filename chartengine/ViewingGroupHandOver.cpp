// The viewing-group tree handed to the engine's viewing-group object.
#include "chartengine/ViewingGroupHandOver.h"

#include "platform/chartengine/IGeoViewingGroups.h"

namespace {

bool IsCategory(std::int32_t n)
{
    return n == 10000 || n == 20000 || n == 30000;
}

// A node's own state is passed on before its children, and an off node does not stop the walk.
// Nodes that match neither case, such as the root 0, make no call and only lead to their children.
HRESULT ApplyNode(const TMapViewingGroup& node, IGeoViewingGroups* groups)
{
    const std::int32_t state = node.on ? 1 : 0;
    HRESULT hr = S_OK;
    // 27070 leaves 70 after division by 100 and is switched singly; 27000 leaves 0 and is skipped.
    if (node.number >= 10000 && node.number % 100 != 0)
        hr = groups->Switch(state, node.number, kViewingGroupSingle);
    else if (IsCategory(node.number) && node.children.empty())
        hr = groups->Switch(state, node.number, kViewingGroupCategory);
    if (FAILED(hr))
        return hr;
    for (const TMapViewingGroup& child : node.children) {
        hr = ApplyNode(child, groups);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The bits do not follow the order of the numbers, so each group is listed. An unknown number
// gives 0, which leaves the mask unchanged.
std::int32_t TextGroupBit(std::int32_t n)
{
    switch (n) {
    case 1100:
        return 0x2;
    case 1211:
        return 0x4;
    case 1230:
        return 0x8;
    case 1220:
        return 0x10;
    case 1231:
        return 0x20;
    case 1232:
        return 0x40;
    case 1212:
        return 0x80;
    case 1233:
        return 0x100;
    case 1234:
        return 0x200;
    case 1213:
        return 0x400;
    case 1235:
        return 0x800;
    default:
        return 0;
    }
}

// Each group counts by its own state only: a group that is on below one that is off still sets its
// bit.
void CollectTextBits(const TMapViewingGroup& node, std::int32_t* mask)
{
    for (const TMapViewingGroup& child : node.children) {
        if (child.number >= 1000 && child.number <= 1999 && child.on)
            *mask |= TextGroupBit(child.number);
        CollectTextBits(child, mask);
    }
}

} // namespace

HRESULT ApplyViewingGroupTree(const TMapViewingGroup& tree, IGeoViewingGroups* groups)
{
    if (!groups)
        return E_INVALIDARG;
    try {
        return ApplyNode(tree, groups);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

int DisplayCategoryOfTree(const TMapViewingGroup& tree)
{
    if (tree.number != 0)
        return 255;
    // The widest category is tested first, so a tree with both 30000 and 20000 on gives 2.
    if (tree.IsOn(30000, true))
        return 2;
    if (tree.IsOn(20000, true))
        return 1;
    return 0;
}

std::int32_t TextGroupMaskOfTree(const TMapViewingGroup& tree)
{
    if (tree.number != 0)
        return 0;
    std::int32_t mask = 0x1;
    CollectTextBits(tree, &mask);
    return mask;
}
