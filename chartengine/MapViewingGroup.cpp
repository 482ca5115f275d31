// The viewing-group tree: queries and switching by number.
#include "chartengine/MapViewingGroup.h"

// Searches and switches the tree by recursion. A method first tests its own node; failing that it
// asks the children in order, and the first true ends the search. Once the node is found, calls
// with -1 match whatever node they reach, which is how its subtree is walked. The display category
// functions are built on these switches and queries and touch nothing unless the root's number is
// 0.
TMapViewingGroup::TMapViewingGroup(std::int32_t number, std::string name, std::string description,
                                   bool selectable)
    : number(number), name(std::move(name)), description(std::move(description)),
      selectable(selectable ? 1 : 0)
{
}

void TMapViewingGroup::Clear()
{
    number = 0;
    name.clear();
    description.clear();
    elements.clear();
    children.clear();
    on = 1;
    selectable = 1;
}

// False stands for an off node as well as for a number that is not in the tree.
bool TMapViewingGroup::IsOn(std::int32_t n, bool anyBelow) const
{
    if (Matches(n)) {
        if (!anyBelow || on)
            return on != 0;
        for (const TMapViewingGroup& child : children) {
            if (child.IsOn(-1, anyBelow))
                return true;
        }
        return false;
    }
    for (const TMapViewingGroup& child : children) {
        if (child.IsOn(n, anyBelow))
            return true;
    }
    return false;
}

bool TMapViewingGroup::IsAllOff(std::int32_t n, bool allBelow) const
{
    if (Matches(n)) {
        if (allBelow && !on) {
            for (const TMapViewingGroup& child : children) {
                if (!child.IsAllOff(-1, allBelow))
                    return false;
            }
        }
        return !on;
    }
    for (const TMapViewingGroup& child : children) {
        if (child.IsAllOff(n, allBelow))
            return true;
    }
    return false;
}

bool TMapViewingGroup::AnyOff(std::int32_t n) const
{
    if (Matches(n)) {
        for (const TMapViewingGroup& child : children) {
            if (child.AnyOff(-1))
                return true;
        }
        // The node's own state counts just for -1. SwitchOn relies on this when it passes an
        // ancestor's own number, since that ancestor may still be off and is about to be switched
        // on.
        return n == -1 && !on;
    }
    for (const TMapViewingGroup& child : children) {
        if (child.AnyOff(n))
            return true;
    }
    return false;
}

// With ancestors, false can follow a switch that did happen: if a node is switched on while a
// sibling is off, their parent stays as it is and the climb reports false.
bool TMapViewingGroup::SwitchOn(std::int32_t n, bool subtree, bool ancestors)
{
    if (Matches(n)) {
        on = 1;
        if (subtree) {
            for (TMapViewingGroup& child : children)
                child.SwitchOn(-1, true, false);
        }
        return true;
    }
    for (TMapViewingGroup& child : children) {
        if (!child.SwitchOn(n, subtree, ancestors))
            continue;
        if (!ancestors)
            return true;
        // The climb stops at the first ancestor with something off below it.
        if (AnyOff(number))
            return false;
        on = 1;
        return true;
    }
    return false;
}

bool TMapViewingGroup::SwitchOff(std::int32_t n, bool subtree, bool ancestors)
{
    if (Matches(n)) {
        on = 0;
        if (subtree) {
            for (TMapViewingGroup& child : children)
                child.SwitchOff(-1, true, false);
        }
        return true;
    }
    for (TMapViewingGroup& child : children) {
        if (child.SwitchOff(n, subtree, ancestors)) {
            // Ancestors go off as the recursion unwinds, whatever their other children show.
            if (ancestors)
                on = 0;
            return true;
        }
    }
    return false;
}

void ApplyDisplayCategoryDefaults(TMapViewingGroup& root, int category)
{
    if (root.number != 0)
        return;
    root.SwitchOn(10000, true, false);
    if (category >= kDisplayCategoryStandard)
        root.SwitchOn(20000, true, false);
    else
        root.SwitchOff(20000, true, false);
    if (category >= kDisplayCategoryAll)
        root.SwitchOn(30000, true, false);
    else
        root.SwitchOff(30000, true, false);
}

int DisplayCategoryOfTree(const TMapViewingGroup& root)
{
    if (root.number != 0)
        return 255;
    // Tested from the highest category down, as a tree can have groups of several on.
    if (root.IsOn(30000, true))
        return kDisplayCategoryAll;
    if (root.IsOn(20000, true))
        return kDisplayCategoryStandard;
    return kDisplayCategoryBase;
}
