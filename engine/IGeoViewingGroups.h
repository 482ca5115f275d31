// A viewing-group object: the set of S-52 viewing groups switched on for the queries prepared with it, and
// the display parameters that follow from them. A view keeps three (its own groups, lights, a fixed set).
// It also answers IGeoDatabaseQueryFilter: objects of groups switched off are skipped.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"

#include <cstdint>

struct IGeoDatabase;
struct IGeoDatabaseQuery;

// Options of Switch.
enum : std::int32_t {
    kViewingGroupSingle = 0,   // the one group named
    kViewingGroupCategory = 4, // every group of the category the number names (10000 base, 20000 standard,
                               // 30000 other)
};

struct IGeoViewingGroups : IUnknown {
    static constexpr const IID& iid = IID_IGeoViewingGroups;

    // Binds the object to the database whose queries it prepares (one reference kept). A failure makes the
    // object unusable.
    virtual HRESULT Bind(IGeoDatabase* database) = 0;
    // Sets the default groups (all on). E_UNEXPECTED before Bind.
    virtual HRESULT Init() = 0;
    // Switches a group (or a category, kViewingGroupCategory) on (state 1) or off (state 0). A negative
    // result for a number that is no group.
    virtual HRESULT Switch(std::int32_t state, std::int32_t group, std::int32_t option) = 0;
    // Every group off; the view then switches on what it wants before each picture.
    virtual HRESULT Reset() = 0;
    // 1 in *state when the group is on, else 0 (also for an unknown number).
    virtual HRESULT GetState(std::int32_t group, std::int32_t* state) = 0;
    // Display parameters the groups imply: a VT_VARIANT vector of values and a VT_I4 vector of their ids
    // (both new, the caller destroys them) and their counts. Counts 0 (arrays null) when there are none.
    virtual HRESULT GetDisplayParams(SAFEARRAY** values, SAFEARRAY** ids, std::int32_t* valueCount,
                                     std::int32_t* idCount) = 0;
    // Forgets a query prepared with this object (before the query is closed). S_FALSE when it was not known.
    virtual HRESULT Unregister(IGeoDatabaseQuery* query) = 0;
};
