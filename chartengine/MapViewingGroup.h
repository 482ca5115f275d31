// The viewing-group tree: numbered chart display groups (S-52 viewing groups, text groups and the system's
// own groupings), each on or off, found and switched by number.
#pragma once

#include "platform/com/HResult.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class IniDocument;
struct IGeoViewingGroups;

// An element of a node; carried and copied with the node, never filled.
struct TMapViewGroupElement {
    std::int32_t code = 0;
    std::string text;
    std::int32_t value = 0;
    std::uint8_t flag = 0;
};

// A node and its subtree, held by value: copies are deep and share nothing.
//
// Operations that take a number act on the first node of the subtree in depth-first pre-order whose number
// equals it (the node itself included); -1 names the node the operation is called on. A number that is not
// in the subtree gives false and changes nothing.
class TMapViewingGroup {
public:
    // An empty node: number 0, no texts, no elements, no children, on and selectable.
    TMapViewingGroup() = default;
    TMapViewingGroup(std::int32_t number, std::string name, std::string description, bool selectable = true);

    // Back to the empty state of the constructor; the children are destroyed with their subtrees.
    void Clear();

    // The node's state; with anyBelow an off node counts as on when any node below it is on.
    bool IsOn(std::int32_t number, bool anyBelow) const;
    // The node is off, and with allBelow every node below it as well.
    bool IsAllOff(std::int32_t number, bool allBelow) const;
    // With -1: the node or any node below it is off. With a number: a node strictly below that node is off.
    bool AnyOff(std::int32_t number) const;
    // Switches the node on, with subtree every node below it, with ancestors its ancestors up to this node
    // for as long as nothing below each of them is off. True when found and, with ancestors, the climb
    // reached this node.
    bool SwitchOn(std::int32_t number, bool subtree, bool ancestors);
    // Switches the node off, with subtree every node below it, with ancestors every ancestor up to and
    // including this node. True when found.
    bool SwitchOff(std::int32_t number, bool subtree, bool ancestors);

    // Replaces a root (number 0) by the default tree of 125 nodes, all on; any other node is left as it is.
    void BuildDefaultTree();

    // States of the stored nodes (selectable, with selectable ancestors) in `section` of an ini file, keys
    // the node numbers, values "1"/"0". Given an open document the states are read from or written into it;
    // otherwise the file `fileName` is read once, or rewritten once (aside, then renamed). Loading takes any
    // non-zero whole number (decimal, or hexadecimal after "0x") as on and leaves nodes whose key is missing
    // or not a whole number as they are. True when every stored node was read or written.
    bool LoadFromIni(const QString& fileName, const std::string& section, const IniDocument* ini = nullptr);
    bool SaveToIni(const QString& fileName, const std::string& section, IniDocument* ini = nullptr) const;

    // Passes the state of every S-52 viewing group of the subtree (numbers from 10000 that are not whole
    // hundreds) to the chart engine's viewing-group object, in pre-order, mode 0. Stops at the first
    // negative status and returns it; E_INVALIDARG without an object, E_UNEXPECTED when something throws.
    HRESULT ApplyToEngine(IGeoViewingGroups* filter) const;
    // For a root (number 0): bit 0 and one bit per text group that is on; 0 for any other node.
    std::uint32_t TextGroupMask() const;
    // The mask with the bits of this node and its text-group descendants added.
    std::uint32_t CollectTextGroupBits(std::uint32_t mask) const;

    std::int32_t number = 0;
    std::string name;        // Windows-1252
    std::string description; // Windows-1252
    std::vector<TMapViewGroupElement> elements;
    std::vector<TMapViewingGroup> children;
    std::uint8_t on = 1;
    std::uint8_t selectable = 1;

private:
    bool Matches(std::int32_t n) const { return n == -1 || n == number; }
    HRESULT ApplyNode(IGeoViewingGroups* filter) const;
};

// Display categories set on a tree: 0 base, 1 standard, 2 all.
enum : int { kDisplayCategoryBase = 0, kDisplayCategoryStandard = 1, kDisplayCategoryAll = 2 };

// Switches "Display base" (10000), "Standard display" (20000) and "Other" (30000) with their subtrees to the
// category's defaults; only on a root numbered 0. Other nodes keep their states.
void ApplyDisplayCategoryDefaults(TMapViewingGroup& root, int category);

// The display category a tree shows, as the chart view and the display button read it back: 255 for a
// root that holds no default tree; else 2 when "Other" (30000) or a node below it is on, 1 when "Standard
// display" (20000) or a node below it is on, 0 otherwise.
int DisplayCategoryOfTree(const TMapViewingGroup& root);
