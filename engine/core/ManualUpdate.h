// The manual-update object of a chart database: records the operator's updates, keeps them until they are
// committed, and answers every other interface with the database it is attached to, which lays the committed
// updates over its cells.
#pragma once

#include "engine/IGeoDatabase.h"
#include "engine/IManualUpdate.h"
#include "engine/core/DatabaseState.h"
#include "platform/com/ComObject.h"

#include <memory>
#include <mutex>
#include <vector>

namespace ce {

class ManualUpdate final : public ComObject<ManualUpdate, IManualUpdate> {
public:
    HRESULT Attach(IGeoDatabase* database, std::int32_t options) override;
    HRESULT UpdateObject(const GUID* datasetKey, const GUID* objectId, std::int32_t operation,
                         std::int32_t classCode, const GeoAttributeArrays* attributes,
                         std::int32_t geometryType, SAFEARRAY* metrics, GUID* updateId) override;
    HRESULT AddRelation(const GUID* datasetKey, const GUID* parentId, const GUID* childId, std::int32_t kind,
                        std::int32_t options) override;
    HRESULT CommitUpdates(const GUID* datasetKey) override;
    HRESULT RejectUpdates(std::int32_t kind, const GUID* datasetKey, const GUID* updateId) override;
    HRESULT EnumUpdatedDataSets(IGeoDataSetIterator** iterator) override;
    HRESULT EnumUpdateObjects(const GUID* datasetKey, IGeoObjectIterator** iterator) override;
    HRESULT GetOptions(std::uint32_t* options) override;
    HRESULT SetOptions(std::uint32_t options) override;

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override;

private:
    std::shared_ptr<const DatabaseState> State() const;

    mutable std::mutex mutex_;
    RefPtr<IGeoDatabase> database_;
    std::vector<ManualUpdateRecord> pending_;
    std::vector<ManualUpdateRelation> pendingRelations_;
    std::uint32_t options_ = 0;
};

HRESULT CreateManualUpdate(REFIID iid, void** out);
// A manual-update object attached to `database`, as its IManualUpdate.
HRESULT CreateManualUpdateFor(IGeoDatabase* database, void** out);

// The state of an engine database reached through any of its interfaces (or its manual-update object);
// null for other objects or a closed database.
std::shared_ptr<const DatabaseState> EngineStateOf(IUnknown* database);

} // namespace ce
