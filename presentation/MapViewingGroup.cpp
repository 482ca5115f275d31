/*
 * Builds a tree of numbered on/off nodes and switches or queries nodes by number. The public calls
 * start with Find, a depth-first search that can also record the ancestors of the hit, root first.
 * SwitchOn and SwitchOff then change the node or its subtree and use that path to bring the
 * ancestors in line.
 */
#include "presentation/MapViewingGroup.h"

#include <algorithm>

void TMapViewingGroup::BuildDefaultTree()
{
    Clear();
    number = 0;
    name = "Viewing groups";
    on = 1;
    const struct {
        std::int32_t number;
        const char* name;
    } categories[] = {{10000, "Display base"}, {20000, "Standard display"}, {30000, "Other"}};
    for (const auto& c : categories) {
        TMapViewingGroup g;
        g.number = c.number;
        g.name = c.name;
        children.push_back(std::move(g));
    }
}

void TMapViewingGroup::Clear()
{
    number = 0;
    name.clear();
    description.clear();
    elements.clear();
    children.clear();
    on = 1;
    userSelectable = 1;
}

// With duplicate numbers the first hit in depth-first order wins, the node itself before its
// children. Each level pushes itself before descending and pops after a miss, so on success the
// path holds just the ancestors, without the node found.
TMapViewingGroup* TMapViewingGroup::Find(std::int32_t n, std::vector<TMapViewingGroup*>* path)
{
    if (number == n)
        return this;
    for (TMapViewingGroup& c : children) {
        if (path)
            path->push_back(this);
        if (TMapViewingGroup* found = c.Find(n, path))
            return found;
        if (path)
            path->pop_back();
    }
    return nullptr;
}

void TMapViewingGroup::SetSubtree(std::uint8_t state)
{
    on = state;
    for (TMapViewingGroup& c : children)
        c.SetSubtree(state);
}

// A leaf answers with its own state, as all_of is true for no children.
bool TMapViewingGroup::AllOn() const
{
    return on && std::all_of(children.begin(), children.end(), [](const auto& c) { return c.AllOn(); });
}

bool TMapViewingGroup::AnyOn() const
{
    return on || std::any_of(children.begin(), children.end(), [](const auto& c) { return c.AnyOn(); });
}

bool TMapViewingGroup::SwitchOn(std::int32_t n, bool subtree, bool ancestors)
{
    std::vector<TMapViewingGroup*> path;
    TMapViewingGroup* node = Find(n, &path);
    if (!node)
        return false;
    if (subtree)
        node->SetSubtree(1);
    else
        node->on = 1;
    // Goes from the parent up to the root, because each level's test reads the state just set
    // below it. With 10000 and 20000 on and 30000 off the root stays as it is; switching 30000 on
    // then turns the root on.
    if (ancestors)
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const auto& kids = (*it)->children;
            if (!std::all_of(kids.begin(), kids.end(), [](const auto& c) { return c.AllOn(); }))
                break;
            (*it)->on = 1;
        }
    return true;
}

bool TMapViewingGroup::SwitchOff(std::int32_t n, bool subtree, bool ancestors)
{
    std::vector<TMapViewingGroup*> path;
    TMapViewingGroup* node = Find(n, &path);
    if (!node)
        return false;
    if (subtree)
        node->SetSubtree(0);
    else
        node->on = 0;
    if (ancestors)
        for (TMapViewingGroup* a : path)
            a->on = 0;
    return true;
}

bool TMapViewingGroup::IsOn(std::int32_t n, bool anyChild) const
{
    // The cast is only needed to share Find, which changes no node.
    const TMapViewingGroup* node = n == -1 ? this : const_cast<TMapViewingGroup*>(this)->Find(n, nullptr);
    if (!node)
        return false;
    return anyChild ? node->AnyOn() : node->on != 0;
}
