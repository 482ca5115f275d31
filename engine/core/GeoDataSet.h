// A dataset of an open database (a chart cell, or one stored version of it).
#pragma once

#include "engine/IGeoDataSet.h"
#include "engine/core/DatabaseState.h"
#include "platform/com/ComObject.h"

#include <functional>
#include <memory>
#include <optional>

namespace ce {

class GeoDatabase;

class GeoDataSet final : public ComObject<GeoDataSet, IGeoDataSet> {
public:
    // `version` is set for a stored version (its key is then a version key).
    GeoDataSet(RefPtr<GeoDatabase> database, std::shared_ptr<const DatabaseState> state,
               const CatalogueEntry* entry, const GUID& key, std::optional<DatasetVersionRow> version);

    HRESULT GetDatabase(IGeoDatabase** database) override;
    HRESULT GetIdentifier(GUID* key) override;
    HRESULT GetInfo(SAFEARRAY** info) override;
    HRESULT GetProperty(std::int32_t n, Variant* value) override;
    HRESULT GetObjectIterator(std::int32_t classCode, std::int32_t options,
                              IGeoObjectIterator** iterator) override;
    HRESULT GetObject(const GUID& id, IGeoObject** object) override;
    HRESULT GetCoverageObjects(IGeoObjectIterator** iterator) override;
    HRESULT GetHeader(Variant* header) override;

private:
    std::shared_ptr<const CellData> Cell() const;
    // An iterator over the cell's features that are `wanted`, in the cell's order.
    HRESULT IterateFeatures(const std::function<bool(const RenderFeature&)>& wanted,
                            IGeoObjectIterator** iterator);

    const RefPtr<GeoDatabase> database_;
    const std::shared_ptr<const DatabaseState> state_;
    const CatalogueEntry* const entry_; // kept alive by state_
    const GUID key_;
    const std::optional<DatasetVersionRow> version_;
};

// The information record of a current dataset or of a stored version of it, as a new VT_UI1 vector.
SAFEARRAY* MakeDatasetInfo(const CatalogueEntry& entry, const DatasetVersionRow* version);
// Dataset property n of a current dataset or of a stored version (numbers of IGeoDataSet.h).
HRESULT DatasetPropertyOf(const CatalogueEntry& entry, const DatasetVersionRow* version, std::int32_t n,
                          Variant* value);

} // namespace ce
