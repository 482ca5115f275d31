// What an open database reads from: its store, the dataset catalogue and the decoded-cell cache. One state
// lives from an Open to the next; objects and queries keep the state they were made with, so a reload never
// pulls data from under a reader.
#pragma once

#include "engine/core/Catalogue.h"
#include "engine/core/CellData.h"
#include "engine/core/ManualUpdateOverlay.h"
#include "engine/core/VersionObjects.h"
#include "engine/store/ChartStore.h"

#include <memory>
#include <string>
#include <vector>

struct IUnknown;

namespace ce {

struct DatabaseState {
    std::string name;
    std::shared_ptr<ChartStore> store;
    std::shared_ptr<const Catalogue> catalogue;
    std::shared_ptr<CellCache> cells;
    std::vector<LayerRow> layers;
    IUnknown* identity = nullptr; // the database object's IUnknown, written into decoded features
    std::shared_ptr<ManualUpdateStore> manualUpdates; // the operator's updates, laid over decoded cells

    // The decoded cell of a current dataset key (from the cache); null when the database has none.
    std::shared_ptr<const CellData> Cell(const GUID& key) const
    {
        if (!catalogue || !catalogue->Find(key))
            return nullptr;
        return cells->Get(key, [this, &key] {
            return WithManualUpdates(DecodeCell(*store, key, identity), manualUpdates.get(), identity);
        });
    }
    // The objects a stored version's update touched (from the cache, under the version's key).
    std::shared_ptr<const CellData> VersionCell(const DatasetVersionRow& version) const
    {
        return cells->Get(version.key,
                          [this, &version] { return DecodeVersionCell(*store, version, identity); });
    }
};

} // namespace ce
