// A dataset query on one database: selects the datasets for an area and a scale (or levels), orders them
// coarse to fine and notes where finer data hides coarser; then hands out their objects, each asked of the
// query's filter. Used by one thread at a time; Stop may come from any thread.
#pragma once

#include "engine/IGeoDatabaseQuery.h"
#include "engine/IGeoDatabaseQueryFilter.h"
#include "engine/IGeoProperties.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/core/DatabaseState.h"
#include "platform/com/ComObject.h"
#include "platform/geodesy/GeoCover.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ce {

class GeoDatabase;

// Gives the GeoDatabaseQuery behind an IGeoDatabaseQuery of this engine (one reference).
inline constexpr IID IID_GeoDatabaseQueryImplementation =
    MakeGuid(0x0E7C5D93, 0x6A1F, 0x4B8E, {0xA2, 0x5C, 0x3D, 0x91, 0x7E, 0x40, 0xB6, 0x28});

// One selected dataset.
struct QueryDataset {
    const CatalogueEntry* entry = nullptr;
    std::shared_ptr<const CellData> cell; // decoded by Execute
    // Datasets of the selection with a finer compilation scale whose coverage meets this one's: where
    // they have coverage, this dataset does not show.
    std::vector<const CatalogueEntry*> finer;
    // Their coverage as one union: where this dataset does not show.
    std::vector<CoveragePolygon> finerCoverage;
};

// What an opened query selected, fixed until the query is set up again.
struct QuerySelection {
    std::shared_ptr<const DatabaseState> state;
    GeoCover cover;
    std::uint32_t queryScale = 0;
    std::vector<QueryDataset> datasets; // drawing order: coarser first
    bool executed = false;
};

class GeoDatabaseQuery final : public ComObject<GeoDatabaseQuery, IGeoDatabaseQuery, IGeoProperties> {
public:
    explicit GeoDatabaseQuery(RefPtr<GeoDatabase> database);
    ~GeoDatabaseQuery() override;

    HRESULT GetDatabase(IGeoDatabase** database) override;
    HRESULT SetParams(const Variant* values, const std::int32_t* flags, std::int32_t valueCount,
                      std::int32_t flagCount) override;
    HRESULT Prepare(IGeoViewingGroups* groups) override;
    HRESULT SetFilter(IGeoDatabaseQueryFilter* filter) override;
    HRESULT OpenByScales(const GeoCover* cover, std::uint32_t lowerScale, std::uint32_t queryScale,
                         std::uint32_t upperScale) override;
    HRESULT OpenByLevels(const GeoCover* cover, std::int32_t level, std::int32_t minLevel,
                         std::int32_t maxLevel) override;
    HRESULT Execute(std::int32_t flags) override;
    HRESULT Reset(std::int32_t mode, std::int32_t options) override;
    HRESULT GetDataSetIterator(IGeoDataSetIterator** iterator) override;
    HRESULT GetObjectIterator(IGeoObjectIterator** iterator) override;
    HRESULT GetViewingGroups(IGeoViewingGroups** groups) override;
    HRESULT Stop() override;
    HRESULT Close() override;

    HRESULT PutProperty(std::int32_t n, const Variant& value) override;
    HRESULT GetProperty(std::int32_t n, Variant* value) override;

    // For drawing: the executed selection (null before Execute), the filter, the viewing groups.
    std::shared_ptr<const QuerySelection> Selection() const;
    RefPtr<IGeoDatabaseQueryFilter> Filter() const;
    RefPtr<IGeoViewingGroups> Groups() const;
    RefPtr<GeoDatabase> Database() const { return database_; }
    bool StopRequested() const { return stop_->load(); }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override;

private:
    // `accept`: the datasets asked for; `finer` (may be empty): finer ones that fill where those leave the
    // area uncovered.
    HRESULT Open(const GeoCover* cover, std::uint32_t queryScale,
                 const std::function<bool(const CatalogueEntry&)>& accept,
                 const std::function<bool(const CatalogueEntry&)>& finer = {});
    void DropGroups();

    const RefPtr<GeoDatabase> database_;
    mutable std::mutex mutex_; // Stop and the drawing read while the owner thread sets up
    std::shared_ptr<QuerySelection> selection_;
    RefPtr<IGeoDatabaseQueryFilter> filter_;
    RefPtr<IGeoViewingGroups> groups_;
    std::set<std::string> restrictCells_; // cell names from SetParams; empty = no restriction
    std::uint32_t mode_ = kQueryModeEnc;
    bool modeSet_ = false;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace ce
