// A chart cell decoded once from its database into immutable render features, and the per-database cache
// that keeps the cells recently used. Pictures, searches and objects read cells only through this cache, so
// the database file is read when a cell is first needed, not for every picture.
#pragma once

#include "engine/RenderFeature.h"
#include "engine/core/DepthBoundaries.h"
#include "engine/store/ChartStore.h"
#include "platform/com/Guid.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ce {

// What a feature carries beside its render form.
struct CellFeatureInfo {
    GeoRect bounds;             // of its geometry; meaningless when !hasBounds
    bool hasBounds = false;     // false for objects without geometry
    std::int32_t scamin = 0;    // 0 when absent
    std::int32_t primitive = 0; // S-57 PRIM
    std::uint32_t flags = 0;    // object property 0
    std::uint32_t previousUpdate = 0;
};

struct CellData {
    GUID key;         // dataset key
    std::string cell; // cell name
    // Meta objects first, then the others in stored order; infos[i] belongs to features[i].
    std::vector<RenderFeature> features;
    std::vector<CellFeatureInfo> infos;
    std::map<GUID, std::uint32_t> byGuid;
    std::vector<RelationRow> relations;
    // Depth values the cell offers as contours (DEPCNT VALDCO, DEPARE/DRGARE DRVAL1): the safety contour
    // shown is chosen among them for the cell as a whole.
    std::vector<double> contourDepths;
    // Where depth areas meet areas of another depth or land: the safety contour at every scale.
    std::vector<DepthBoundary> depthBoundaries;
    std::size_t memoryBytes = 0; // estimate, for the cache budget

    // Index of the object with that identifier, or -1.
    std::int64_t IndexOf(const GUID& id) const;
};

// Decodes a dataset of the store; `database` is written into every feature (the picture record tells
// databases apart by it). Null when the dataset is unknown or the database cannot be read.
std::shared_ptr<const CellData> DecodeCell(const ChartStore& store, const GUID& key, IUnknown* database);

// A cell of the given rows (no relations), as DecodeCell makes one; null when decoding fails.
std::shared_ptr<const CellData> DecodeFeatureRows(const GUID& key, const std::vector<FeatureRow>& rows,
                                                  IUnknown* database);

// Render form of one stored feature (geometry in travel order, attributes as values); false when the
// stored blobs are damaged.
bool DecodeRenderFeature(const FeatureRow& row, RenderFeature* out);

// A least-recently-used cache of decoded cells, safe for concurrent readers: a cell asked for by several
// threads at once is decoded once.
class CellCache {
public:
    using Loader = std::function<std::shared_ptr<const CellData>()>;

    explicit CellCache(std::size_t budgetBytes = kDefaultBudget);
    // The cached cell, or the loader's result (kept when not null).
    std::shared_ptr<const CellData> Get(const GUID& key, const Loader& load);
    // The cell when it is cached and decoded, else null.
    std::shared_ptr<const CellData> Peek(const GUID& key) const;
    void Clear();
    std::size_t CachedBytes() const;
    std::size_t CachedCells() const;

    static constexpr std::size_t kDefaultBudget = std::size_t{768} << 20;

private:
    struct Slot {
        std::shared_future<std::shared_ptr<const CellData>> value;
        std::list<GUID>::iterator lru;
        std::size_t bytes = 0;
        bool ready = false;
    };
    void EvictLocked(const GUID& keep);

    const std::size_t budget_;
    mutable std::mutex mutex_;
    std::map<GUID, Slot> slots_;
    std::list<GUID> lru_; // most recent first
    std::size_t bytes_ = 0;
};

} // namespace ce
