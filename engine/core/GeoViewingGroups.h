// The viewing-group object: which S-52 viewing groups the queries prepared with it show.
#pragma once

#include "engine/IGeoDatabase.h"
#include "engine/IGeoDatabaseQueryFilter.h"
#include "engine/IGeoViewingGroups.h"
#include "platform/com/ComObject.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace ce {

// Gives the GeoViewingGroups behind an IGeoViewingGroups of this engine (one reference).
inline constexpr IID IID_GeoViewingGroupsImplementation =
    MakeGuid(0x5F2A8C14, 0x0B7D, 0x4E3A, {0x8F, 0x61, 0xC2, 0x3E, 0x95, 0x07, 0x1A, 0xD4});

// Which groups are on, as one picture sees them.
class ViewingGroupSelection {
public:
    bool Shown(std::int32_t group) const;

    std::array<bool, 10> categoryOn{}; // by group / 10000
    std::map<std::int32_t, bool> single;
};

class GeoViewingGroups final
    : public ComObject<GeoViewingGroups, IGeoViewingGroups, IGeoDatabaseQueryFilter> {
public:
    GeoViewingGroups();

    HRESULT Bind(IGeoDatabase* database) override;
    HRESULT Init() override;
    HRESULT Switch(std::int32_t state, std::int32_t group, std::int32_t option) override;
    HRESULT Reset() override;
    HRESULT GetState(std::int32_t group, std::int32_t* state) override;
    HRESULT GetDisplayParams(SAFEARRAY** values, SAFEARRAY** ids, std::int32_t* valueCount,
                             std::int32_t* idCount) override;
    HRESULT Unregister(IGeoDatabaseQuery* query) override;

    // Objects none of whose symbols belong to a group that is on are skipped.
    HRESULT FilterObject(IGeoObject* object, std::int32_t* verdict) override;

    // Queries prepared with the object (they are told nothing; the list serves Unregister).
    HRESULT Register(IGeoDatabaseQuery* query);
    ViewingGroupSelection Snapshot() const;

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override;

private:
    mutable std::mutex mutex_;
    RefPtr<IGeoDatabase> database_;
    ViewingGroupSelection groups_;
    std::vector<IGeoDatabaseQuery*> queries_; // not owned: a query unregisters itself when it goes
};

// The test a picture asks for each symbol's viewing group: the object's groups when it is ours, its
// GetState otherwise; every group for null.
std::function<bool(std::int32_t)> ViewingGroupTest(IGeoViewingGroups* groups);

HRESULT CreateGeoViewingGroups(REFIID iid, void** out);

} // namespace ce
