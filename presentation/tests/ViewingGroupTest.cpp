// The viewing-group tree: the default content, copies, queries and switching by number.
#include "chartengine/MapViewingGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

int CountNodes(const TMapViewingGroup& node)
{
    int n = 1;
    for (const TMapViewingGroup& child : node.children)
        n += CountNodes(child);
    return n;
}

// Visits a node before its children and the children in stored order. The lists built from this
// walk, such as OffNodes, are compared with fixed sequences and depend on that order.
void Walk(const TMapViewingGroup& node, const std::function<void(const TMapViewingGroup&)>& visit)
{
    visit(node);
    for (const TMapViewingGroup& child : node.children)
        Walk(child, visit);
}

// Searches depth first and returns the first node with the number, or null when there is none. The
// pointer leads into the given tree, so it is only good while that tree lives and its child lists
// stay unchanged.
const TMapViewingGroup* Find(const TMapViewingGroup& node, std::int32_t number)
{
    if (node.number == number)
        return &node;
    for (const TMapViewingGroup& child : node.children) {
        if (const TMapViewingGroup* found = Find(child, number))
            return found;
    }
    return nullptr;
}

TMapViewingGroup DefaultGroupTree()
{
    TMapViewingGroup root;
    root.BuildDefaultTree();
    return root;
}

TEST(ViewingGroupTreeTest, DefaultTreeHas125NodesAllOn)
{
    const TMapViewingGroup root = DefaultGroupTree();
    EXPECT_EQ(CountNodes(root), 125);
    EXPECT_EQ(root.name, "Viewing Groups");
    EXPECT_EQ(root.description, "");
    std::vector<std::int32_t> top;
    for (const TMapViewingGroup& child : root.children)
        top.push_back(child.number);
    EXPECT_EQ(top, (std::vector<std::int32_t>{10000, 20000, 30000, 1000, 2000}));
    // Nodes below each of the five branches: 11 + 43 + 44 + 14 + 7 = 119, and with the five
    // branches and the root 125.
    const int below[] = {11, 43, 44, 14, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CountNodes(root.children[static_cast<std::size_t>(i)]) - 1, below[i]) << top[i];

    // A number must occur once in the tree, because queries, switching and the keys of the ini
    // file address a node by number alone.
    std::map<std::int32_t, int> seen;
    int engineGroups = 0, notSelectable = 0;
    Walk(root, [&](const TMapViewingGroup& n) {
        ++seen[n.number];
        EXPECT_EQ(n.on, 1) << n.number;
        EXPECT_TRUE(n.elements.empty());
        if (!n.selectable)
            ++notSelectable;
        if (n.number >= 10000 && n.number % 100 != 0)
            ++engineGroups;
    });
    for (const auto& [number, count] : seen)
        EXPECT_EQ(count, 1) << number;
    EXPECT_EQ(notSelectable, 1);
    EXPECT_FALSE(Find(root, 10000)->selectable);
    EXPECT_EQ(engineGroups, 86);
    // Nodes four levels below the root: the buoys and beacons under 19 among them.
    for (std::int32_t n : {21020, 27230, 31020, 38210, 1211, 1235})
        ASSERT_NE(Find(root, n), nullptr) << n;
    EXPECT_EQ(Find(root, 19)->children.size(), 15u);
    EXPECT_EQ(Find(root, 18)->children.size(), 6u);
    EXPECT_EQ(Find(root, 33020)->children.size(), 2u);

    // Texts are as the dialog shows them, in Windows-1252.
    EXPECT_EQ(Find(root, 10)->name, "Miscellaneous");
    EXPECT_EQ(Find(root, 18)->name, "Miscellaneous");
    EXPECT_EQ(Find(root, 1232)->name, "Nature of seabed");
    EXPECT_EQ(Find(root, 34010)->name, "Nature of seabed");
    // \x92 is the Windows-1252 right single quote; the escape ends there because s is no
    // hexadecimal digit. The text of 34050 has a plain apostrophe instead, so the two must not be
    // made alike.
    EXPECT_EQ(
        Find(root, 34051)->description,
        "34051 Non-dangerous rocks, wrecks and obstructions which have a sounding and are not a danger to "
        "own-ship\x92s navigation");
    EXPECT_NE(Find(root, 34050)->description.find("own-ship's"), std::string::npos);
    EXPECT_EQ(Find(root, 1230)->description.substr(0, 24), "24 Note on chart data or");
}

TEST(ViewingGroupTreeTest, BuildingOnlyOnARootAndAlwaysAfresh)
{
    TMapViewingGroup root = DefaultGroupTree();
    // A node that is not a root stays as it is.
    TMapViewingGroup base = root.children[0];
    // 12010 off serves as a mark: a rebuild would turn it on again or replace the children.
    base.SwitchOff(12010, false, false);
    const TMapViewingGroup before = base;
    base.BuildDefaultTree();
    EXPECT_EQ(base.children.size(), before.children.size());
    EXPECT_FALSE(base.IsOn(12010, false));

    // -1 stands for the node the call is made on, here the root, so the whole tree goes off.
    // Together with the changed name and the extra element this shows that building discards old
    // content; without that the count would exceed 125.
    root.SwitchOff(-1, true, false);
    root.name = "Other name";
    root.elements.push_back({1, "x", 2, 1});
    root.BuildDefaultTree();
    EXPECT_EQ(CountNodes(root), 125);
    EXPECT_EQ(root.name, "Viewing Groups");
    EXPECT_TRUE(root.elements.empty());
    EXPECT_FALSE(root.AnyOff(-1));
}

TEST(ViewingGroupTreeTest, NumbersOutsideTheTree)
{
    TMapViewingGroup root = DefaultGroupTree();
    for (bool flag : {false, true}) {
        // For an unknown number IsOn and IsAllOff are both false, so one is not the negation of
        // the other.
        EXPECT_FALSE(root.IsOn(4711, flag));
        EXPECT_FALSE(root.IsAllOff(4711, flag));
    }
    EXPECT_FALSE(root.AnyOff(4711));
    EXPECT_FALSE(root.SwitchOff(4711, true, true));
    EXPECT_FALSE(root.SwitchOn(4711, true, true));
    EXPECT_FALSE(root.AnyOff(-1));
}

TEST(ViewingGroupTreeTest, QueriesWithAndWithoutTheNodesBelow)
{
    TMapViewingGroup root = DefaultGroupTree();
    root.SwitchOff(30000, true, false);
    root.SwitchOn(33010, false, false);
    EXPECT_FALSE(root.IsOn(30000, false));
    // 30000 itself is off, but 33010 below it is on. One such node is enough to make IsOn with
    // true succeed and IsAllOff with true fail.
    EXPECT_TRUE(root.IsOn(30000, true));
    EXPECT_TRUE(root.IsAllOff(30000, false));
    EXPECT_FALSE(root.IsAllOff(30000, true));
    root.SwitchOff(33010, false, false);
    EXPECT_TRUE(root.IsAllOff(30000, true));

    // A leaf: with -1 its own state counts, with its number only what lies below (nothing).
    TMapViewingGroup leaf(27070, "Lights", "27070 Light");
    EXPECT_FALSE(leaf.AnyOff(-1));
    EXPECT_FALSE(leaf.AnyOff(27070));
    leaf.on = 0;
    EXPECT_TRUE(leaf.AnyOff(-1));
    EXPECT_FALSE(leaf.AnyOff(27070));
}

std::vector<std::int32_t> OffNodes(const TMapViewingGroup& root)
{
    std::vector<std::int32_t> off;
    Walk(root, [&](const TMapViewingGroup& n) {
        if (!n.on)
            off.push_back(n.number);
    });
    return off;
}

TEST(ViewingGroupTreeTest, SwitchingWithSubtreeAndAncestors)
{
    TMapViewingGroup root = DefaultGroupTree();
    EXPECT_TRUE(root.SwitchOff(1200, true, false));
    // 1236 is missing here because it hangs directly below 1000, beside 1200, despite its number.
    EXPECT_EQ(OffNodes(root), (std::vector<std::int32_t>{1200, 1210, 1211, 1212, 1213, 1220, 1230, 1231, 1232,
                                                         1233, 1234, 1235}));

    root = DefaultGroupTree();
    EXPECT_TRUE(root.SwitchOff(1212, false, true));
    EXPECT_EQ(OffNodes(root), (std::vector<std::int32_t>{0, 1000, 1200, 1210, 1212}));
    EXPECT_TRUE(root.SwitchOn(1212, false, true));
    EXPECT_TRUE(OffNodes(root).empty());

    // An ancestor with another node off below it stops the climb.
    root.SwitchOff(1212, false, true);
    root.SwitchOff(1211, false, false);
    // 1212 itself goes on, but 1210 stays off because 1211 below it is off, and the climb ends
    // there. False reports that not all ancestors could be switched on.
    EXPECT_FALSE(root.SwitchOn(1212, false, true));
    EXPECT_EQ(OffNodes(root), (std::vector<std::int32_t>{0, 1000, 1200, 1210, 1211}));

    root = DefaultGroupTree();
    root.SwitchOff(1236, false, true);
    // The climb from 1200 stops at 1000, since 1236 is still off below it.
    EXPECT_FALSE(root.SwitchOn(1200, true, true));
    EXPECT_EQ(OffNodes(root), (std::vector<std::int32_t>{0, 1000, 1236}));
}

TEST(ViewingGroupTreeTest, DisplayCategoryDefaults)
{
    struct Case {
        int category;
        bool base, standard, other;
    } cases[] = {{kDisplayCategoryBase, true, false, false},
                 {kDisplayCategoryStandard, true, true, false},
                 {kDisplayCategoryAll, true, true, true}};
    for (const Case& c : cases) {
        TMapViewingGroup root = DefaultGroupTree();
        // The 10000 branch is off beforehand so that its on state must come from the call, not
        // from the default tree.
        root.SwitchOff(10000, true, false);
        root.SwitchOff(1100, false, false);
        ApplyDisplayCategoryDefaults(root, c.category);
        EXPECT_EQ(root.IsOn(12010, false), c.base) << c.category;
        EXPECT_EQ(root.IsOn(20000, false), c.standard);
        EXPECT_EQ(root.IsOn(27210, false), c.standard);
        EXPECT_EQ(root.IsOn(30000, false), c.other);
        EXPECT_EQ(root.IsOn(38210, false), c.other);
        EXPECT_FALSE(root.IsOn(1100, false)); // outside the categories
        EXPECT_TRUE(root.IsOn(2000, false));
    }
    // The category read back from the tree.
    for (int category : {kDisplayCategoryBase, kDisplayCategoryStandard, kDisplayCategoryAll}) {
        TMapViewingGroup root = DefaultGroupTree();
        ApplyDisplayCategoryDefaults(root, category);
        EXPECT_EQ(DisplayCategoryOfTree(root), category);
    }
    TMapViewingGroup base = DefaultGroupTree();
    ApplyDisplayCategoryDefaults(base, kDisplayCategoryBase);
    // A single node that is on in the 30000 branch is enough to read the tree as
    // kDisplayCategoryAll, even with 30000 itself off.
    base.SwitchOn(33010, false, false); // one group of "Other" on
    EXPECT_EQ(DisplayCategoryOfTree(base), kDisplayCategoryAll);

    // A root that holds no default tree is left alone.
    TMapViewingGroup other = DefaultGroupTree();
    // The root of a default tree has number 0. With 5 the defaults change nothing, and 255 is read
    // back instead of a category.
    other.number = 5;
    ApplyDisplayCategoryDefaults(other, kDisplayCategoryBase);
    EXPECT_TRUE(other.IsOn(30000, false));
    EXPECT_EQ(DisplayCategoryOfTree(other), 255);
}

TEST(ViewingGroupTreeTest, CopiesShareNothing)
{
    TMapViewingGroup preset = DefaultGroupTree();
    {
        TMapViewingGroup copy = preset;
        copy.SwitchOff(-1, true, false);
        copy.children[0].name = "changed";
        TMapViewingGroup assigned;
        assigned = copy;
        // Assigning a tree to itself must not lose its nodes, as freeing the children before
        // copying them would do.
        assigned = assigned;
        EXPECT_EQ(CountNodes(assigned), 125);
        EXPECT_FALSE(assigned.IsOn(12010, false));
    }
    // The copies were changed and are destroyed by now; shared children would show up here as
    // nodes that are off.
    EXPECT_FALSE(preset.AnyOff(-1));
    EXPECT_EQ(preset.children[0].name, "Display base");

    preset.Clear();
    EXPECT_EQ(CountNodes(preset), 1);
    EXPECT_EQ(preset.number, 0);
    EXPECT_TRUE(preset.name.empty());
    EXPECT_EQ(preset.on, 1);
    EXPECT_EQ(preset.selectable, 1);
}

} // namespace
