// The view's viewing-group tree as the chart engine takes it: the S-52 groups switched on or off in the
// engine's viewing-group object, the display category the tree amounts to and the mask of text groups.
#pragma once

#include "platform/com/HResult.h"
#include "presentation/MapViewingGroup.h"

#include <cstdint>

struct IGeoViewingGroups;

// Every node numbered 10000 or more that is not a whole hundred passes (on state, number, 0) to the object,
// in pre-order; the first failure stops the walk and is the result. A display category (10000, 20000,
// 30000) without nodes below it stands for its whole category, so a tree that lists no single groups still
// shows what its categories say. E_INVALIDARG without an object, E_UNEXPECTED when something throws.
HRESULT ApplyViewingGroupTree(const TMapViewingGroup& tree, IGeoViewingGroups* groups);

// 255 when the root is not the standard root (number 0); else 2 when anything of "Other" (30000) is on,
// 1 when anything of "Standard display" (20000) is on, else 0.
int DisplayCategoryOfTree(const TMapViewingGroup& tree);

// On the standard root: bit 0, and the bit of every text group (1000 to 1999) that is on; 0 on another node.
std::int32_t TextGroupMaskOfTree(const TMapViewingGroup& tree);
