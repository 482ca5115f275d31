// A node of the S-52 viewing-group tree that a chart view keeps (its own copy of the operator's choice).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TMapViewGroupElement {
    std::int32_t number = 0;
    std::string text;
};

struct TMapViewingGroup {
    std::int32_t number = 0; // 0 for the root of the standard tree
    std::string name;
    std::string description;
    std::vector<TMapViewGroupElement> elements;
    std::vector<TMapViewingGroup> children;
    std::uint8_t on = 1;
    std::uint8_t userSelectable = 1;

    // The default tree in an empty node: root 0 with the display categories 10000 "Display base",
    // 20000 "Standard display" and 30000 "Other", all on.
    void BuildDefaultTree();
    // Switches the node with that number (and with `subtree` its whole subtree; with `ancestors` its
    // ancestors when no node below them is off); false when the number is not in the tree.
    bool SwitchOn(std::int32_t number, bool subtree, bool ancestors);
    bool SwitchOff(std::int32_t number, bool subtree, bool ancestors);
    // On state of the node (-1 = this node); with anyChild a node that is off counts as on when a node below
    // it is on. False when the number is not in the subtree.
    bool IsOn(std::int32_t number, bool anyChild) const;
    void Clear();

private:
    TMapViewingGroup* Find(std::int32_t number, std::vector<TMapViewingGroup*>* path);
    void SetSubtree(std::uint8_t state);
    bool AllOn() const;
    bool AnyOn() const;
};
