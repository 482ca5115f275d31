// Dataset queries: selection by scales or levels, coarse-to-fine order, object walks through the filter.
#include "engine/core/GeoDatabaseQuery.h"

#include "engine/HandOut.h"
#include "engine/core/CoverageGaps.h"
#include "engine/core/CoverageUnion.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/GeoViewingGroups.h"
#include "engine/core/Iterators.h"
#include "engine/present/TablePortrayal.h"
#include "engine/store/ObjectId.h"
#include "platform/com/NewObjectOut.h"
#include "platform/com/QuerySelf.h"

#include <algorithm>
#include <cctype>

namespace ce {

namespace {

// Turns an area plus a scale or level range into an ordered list of datasets, and that list into
// the objects to draw. Open builds a new selection from the database's current state; Execute
// loads its cells into a copy marked executed, and only then does GetObjectIterator accept it. A
// published selection is replaced, not edited, so a reader holding one keeps a consistent snapshot
// while mutex_ guards just the pointer swap. The cell restriction must be set before opening,
// since Open reads it, whereas the filter and viewing groups are read when the object iterator is
// made.
GeoCover WholeWorld()
{
    GeoCover cover;
    GeoRect world;
    world.west = std::numeric_limits<std::int32_t>::min();
    world.east = std::numeric_limits<std::int32_t>::max();
    world.south = -kEngineUnitsPer90Degrees;
    world.north = kEngineUnitsPer90Degrees;
    GeoCover__asn_GeoRect(&cover, &world);
    return cover;
}

// The cell name a SetParams text names: a dataset key "{...}" or a cell name (an extension is ignored).
std::optional<std::string> CellOfParam(const Variant& value)
{
    if (value.vt != VT_BSTR)
        return std::nullopt;
    const std::string text = QString::fromStdU16String(value.bstrVal).trimmed().toStdString();
    if (text.empty())
        return std::nullopt;
    if (text.front() == '{') {
        const auto key = GUID::Parse(text);
        if (!key)
            return std::nullopt;
        return CellNameOf(*key);
    }
    // Everything from the first dot is dropped, then the name is cut to eight characters and
    // upper-cased, so "ab5x01sw.000" becomes "AB5X01SW". The result has to match the catalogue's
    // cell name exactly, because Open looks it up in a set.
    std::string cell = text.substr(0, text.find('.'));
    if (cell.size() > 8)
        cell.resize(8);
    std::transform(cell.begin(), cell.end(), cell.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return cell;
}

// An object without bounds cannot be ruled out by area, so it counts as meeting the cover.
bool BoundsMeetCover(const CellFeatureInfo& info, const GeoCover& cover)
{
    return !info.hasBounds || cross__GeoCover_GeoRect(&cover, &info.bounds);
}

// Whether a finer dataset's coverage holds the object wholly: the coarser one then does not show it.
bool HiddenByFiner(const CellFeatureInfo& info, const QueryDataset& dataset)
{
    // Without bounds, containment cannot be shown, so the object stays visible.
    if (!info.hasBounds)
        return false;
    // One finer dataset must contain the whole bounds by itself. An object lying across two finer
    // datasets is still handed out from the coarser one, even if the two together cover it.
    for (const CatalogueEntry* finer : dataset.finer)
        if (finer->CoverageContains(info.bounds))
            return true;
    return false;
}

} // namespace

GeoDatabaseQuery::GeoDatabaseQuery(RefPtr<GeoDatabase> database) : database_(std::move(database)) {}

GeoDatabaseQuery::~GeoDatabaseQuery()
{
    DropGroups();
}

HRESULT GeoDatabaseQuery::QueryOtherInterface(REFIID iid, void** out)
{
    return QuerySelf(this, iid, IID_GeoDatabaseQueryImplementation, out);
}

// Detaches the groups under the lock but calls Unregister after releasing it, so no foreign code
// runs while mutex_ is held. Callers must not hold mutex_ either: it is not recursive, and this
// would deadlock.
void GeoDatabaseQuery::DropGroups()
{
    RefPtr<IGeoViewingGroups> groups;
    {
        std::lock_guard lock(mutex_);
        groups = std::move(groups_);
    }
    if (groups)
        groups->Unregister(this);
}

// Gives null both before Open and between Open and Execute, so a caller that gets a selection
// knows the loading pass has run. Single cells in it may still be null.
std::shared_ptr<const QuerySelection> GeoDatabaseQuery::Selection() const
{
    std::lock_guard lock(mutex_);
    if (!selection_ || !selection_->executed)
        return nullptr;
    return selection_;
}

RefPtr<IGeoDatabaseQueryFilter> GeoDatabaseQuery::Filter() const
{
    std::lock_guard lock(mutex_);
    return filter_;
}

RefPtr<IGeoViewingGroups> GeoDatabaseQuery::Groups() const
{
    std::lock_guard lock(mutex_);
    return groups_;
}

HRESULT GeoDatabaseQuery::GetDatabase(IGeoDatabase** database)
{
    if (!database)
        return E_POINTER;
    *database = static_cast<IGeoDatabase2*>(database_.Get());
    (*database)->AddRef();
    return S_OK;
}

// Replaces the whole restriction. Each value must name a cell, even one whose flag is not 1, and a
// bad one returns before the old set is touched. If no flag is 1, the set ends up empty, which
// lifts the restriction. A selection already opened is not affected.
HRESULT GeoDatabaseQuery::SetParams(const Variant* values, const std::int32_t* flags, std::int32_t valueCount,
                                    std::int32_t flagCount)
{
    if (valueCount != flagCount || valueCount < 0)
        return E_INVALIDARG;
    if (valueCount > 0 && (!values || !flags))
        return E_POINTER;
    try {
        std::set<std::string> cells;
        for (std::int32_t i = 0; i < valueCount; ++i) {
            const auto cell = CellOfParam(values[i]);
            if (!cell)
                return E_INVALIDARG;
            if (flags[i] == 1)
                cells.insert(*cell);
        }
        std::lock_guard lock(mutex_);
        restrictCells_ = std::move(cells);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabaseQuery::Prepare(IGeoViewingGroups* groups)
{
    if (!groups)
        return E_INVALIDARG;
    try {
        // The old groups go first, so a failed Register below leaves the query with no groups
        // rather than the previous ones.
        DropGroups();
        // Only this engine's own groups object answers to the implementation IID; another
        // implementation is stored below without being registered here.
        if (RefPtr<GeoViewingGroups> ours =
                RefPtr<IGeoViewingGroups>(groups).As<GeoViewingGroups>(IID_GeoViewingGroupsImplementation)) {
            const HRESULT hr = ours->Register(this);
            if (FAILED(hr))
                return hr;
        }
        std::lock_guard lock(mutex_);
        groups_ = RefPtr<IGeoViewingGroups>(groups);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabaseQuery::SetFilter(IGeoDatabaseQueryFilter* filter)
{
    std::lock_guard lock(mutex_);
    filter_ = RefPtr<IGeoDatabaseQueryFilter>(filter);
    return S_OK;
}

HRESULT GeoDatabaseQuery::Open(const GeoCover* cover, std::uint32_t queryScale,
                               const std::function<bool(const CatalogueEntry&)>& accept,
                               const std::function<bool(const CatalogueEntry&)>& finer)
{
    const std::shared_ptr<const DatabaseState> state = database_->State();
    if (!state)
        return E_UNEXPECTED;
    auto selection = std::make_shared<QuerySelection>();
    // The selection holds the state because its datasets point straight into that state's
    // catalogue entries; the pointers stay valid for as long as the selection lives.
    selection->state = state;
    selection->cover = cover ? *cover : WholeWorld();
    selection->queryScale = queryScale;
    std::set<std::string> restriction;
    {
        std::lock_guard lock(mutex_);
        restriction = restrictCells_;
    }
    // Supplementary layers switched on are drawn over the charts at every scale.
    std::vector<QueryDataset> layers;
    std::vector<const CatalogueEntry*> chosen, finerInCover;
    for (const CatalogueEntry& e : state->catalogue->entries) {
        if ((e.row.status & kDatasetWithdrawn) != 0)
            continue;
        // Layer datasets skip the cell restriction and the scale test; only the switch and the
        // area decide.
        if (e.row.layer != 0) {
            if (database_->LayerOn(e.row.layer) && e.CoverageMeets(selection->cover))
                layers.push_back(QueryDataset{&e, nullptr, {}, {}});
            continue;
        }
        if (!restriction.empty() && !restriction.count(e.row.cell))
            continue;
        // With a range of 50000 to 100000, a 75000 dataset is taken, a 20000 one is kept aside as
        // a possible gap filler, and a 200000 one is dropped.
        const bool take = accept(e);
        if ((!take && !(finer && finer(e))) || !e.CoverageMeets(selection->cover))
            continue;
        (take ? chosen : finerInCover).push_back(&e);
    }
    // Where no dataset of the scales asked for covers the area, finer data shows rather than nothing.
    for (const CatalogueEntry* e : FillCoverageGaps(selection->cover, chosen, std::move(finerInCover)))
        chosen.push_back(e);
    for (const CatalogueEntry* e : chosen) {
        QueryDataset d;
        d.entry = e;
        selection->datasets.push_back(std::move(d));
    }
    // Coarser data first, so that finer data is drawn over it.
    std::stable_sort(selection->datasets.begin(), selection->datasets.end(),
                     [](const QueryDataset& a, const QueryDataset& b) {
                         // A larger number is a coarser scale, so 90000 sorts before 22000. Equal
                         // scales go by ascending usage band, and the stable sort keeps catalogue
                         // order for what still ties.
                         if (a.entry->row.compilationScale != b.entry->row.compilationScale)
                             return a.entry->row.compilationScale > b.entry->row.compilationScale;
                         return a.entry->row.usageBand < b.entry->row.usageBand;
                     });
    for (std::size_t i = 0; i < selection->datasets.size(); ++i) {
        QueryDataset& coarse = selection->datasets[i];
        // Finer datasets can only come later in the sorted list, so looking ahead is enough. The
        // strict comparison keeps equal scales from hiding each other: for 90000, 22000, 22000 the
        // first may list both others, while the second lists none. The rectangle test is a cheap
        // preselection; the coverage itself is tested per object.
        for (std::size_t j = i + 1; j < selection->datasets.size(); ++j) {
            const CatalogueEntry* fine = selection->datasets[j].entry;
            if (fine->row.compilationScale < coarse.entry->row.compilationScale &&
                cross__GeoRect_GeoRect(&fine->coverageBounds, &coarse.entry->coverageBounds))
                coarse.finer.push_back(fine);
        }
        coarse.finerCoverage = CoverageUnion(coarse.finer);
    }
    // Appended after the sorting and hiding passes, so layers come last in drawing order, hide
    // nothing and are hidden by nothing.
    for (QueryDataset& d : layers)
        selection->datasets.push_back(std::move(d));
    std::lock_guard lock(mutex_);
    selection_ = std::move(selection);
    // Clears an earlier Stop; otherwise the next Execute would abort at its first dataset.
    stop_->store(false);
    return S_OK;
}

// Both limits are inclusive, and kQueryNoUpperScale leaves the coarse end open. queryScale is only
// recorded in the selection and does not influence which datasets are chosen.
HRESULT GeoDatabaseQuery::OpenByScales(const GeoCover* cover, std::uint32_t lowerScale,
                                       std::uint32_t queryScale, std::uint32_t upperScale)
{
    try {
        return Open(
            cover, queryScale,
            [lowerScale, upperScale](const CatalogueEntry& e) {
                const std::uint32_t scale = e.row.compilationScale;
                return scale >= lowerScale && (upperScale == kQueryNoUpperScale || scale <= upperScale);
            },
            [lowerScale](const CatalogueEntry& e) { return e.row.compilationScale < lowerScale; });
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabaseQuery::OpenByLevels(const GeoCover* cover, std::int32_t level, std::int32_t minLevel,
                                       std::int32_t maxLevel)
{
    // Reversed limits are accepted: 6 and 3 select levels 3 to 6. A range that only partly
    // overlaps 1 to 8, such as 0 to 3, passes, while 9 to 12 is rejected. No finer test is handed
    // to Open, so gaps are not filled from other levels.
    if (minLevel > maxLevel)
        std::swap(minLevel, maxLevel);
    if (maxLevel < 1 || minLevel > 8)
        return E_INVALIDARG;
    try {
        (void)level;
        return Open(cover, 0, [minLevel, maxLevel](const CatalogueEntry& e) {
            const std::int32_t l = LevelOfBand(e.row.usageBand);
            return l >= minLevel && l <= maxLevel;
        });
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabaseQuery::Execute(std::int32_t)
{
    try {
        std::shared_ptr<QuerySelection> selection;
        {
            std::lock_guard lock(mutex_);
            if (!selection_)
                return E_UNEXPECTED;
            // Work goes on in a copy, so an abort or exception leaves the published selection as
            // it was, and the lock is not held during decoding.
            selection = std::make_shared<QuerySelection>(*selection_);
        }
        // Decode (or take from the cache) every selected cell now, so drawing reads memory only.
        for (QueryDataset& d : selection->datasets) {
            // Checked between cells, so a cell being decoded is finished first. The flag stays set
            // after the abort until Open, Reset or Close clears it.
            if (stop_->load())
                return E_ABORT;
            // A repeated Execute loads only the cells that are still null. A null result is not an
            // error here; the object walk skips that dataset.
            if (!d.cell)
                d.cell = selection->state->Cell(d.entry->row.key);
        }
        selection->executed = true;
        std::lock_guard lock(mutex_);
        selection_ = std::move(selection);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Forgets the selection, filter and groups but keeps the cell restriction and the mode, which
// Close also resets. Both arguments are ignored.
HRESULT GeoDatabaseQuery::Reset(std::int32_t, std::int32_t)
{
    try {
        DropGroups();
        std::lock_guard lock(mutex_);
        selection_.reset();
        filter_ = nullptr;
        stop_->store(false);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Needs no Execute. Before any Open it yields an empty iterator, provided the database is open.
HRESULT GeoDatabaseQuery::GetDataSetIterator(IGeoDataSetIterator** iterator)
{
    return HandOut(iterator, [&] {
        std::shared_ptr<const QuerySelection> selection;
        {
            std::lock_guard lock(mutex_);
            selection = selection_;
        }
        std::vector<GUID> keys;
        std::shared_ptr<const DatabaseState> state = selection ? selection->state : database_->State();
        if (!state)
            return E_UNEXPECTED;
        if (selection)
            for (const QueryDataset& d : selection->datasets)
                keys.push_back(d.entry->row.key);
        RefPtr<IGeoDataSetIterator> it = DataSetIterator::Make(database_, state, std::move(keys));
        return DetachInto(it, iterator);
    });
}

HRESULT GeoDatabaseQuery::GetObjectIterator(IGeoObjectIterator** iterator)
{
    return HandOut(iterator, [&] {
        const std::shared_ptr<const QuerySelection> selection = Selection();
        if (!selection)
            return E_UNEXPECTED;
        const RefPtr<IGeoViewingGroups> groups = Groups();
        const std::function<bool(std::int32_t)> shown = ViewingGroupTest(groups.Get());
        const present::DisplaySettings settings;
        std::vector<ObjectRef> objects;
        for (const QueryDataset& d : selection->datasets) {
            if (!d.cell)
                continue;
            for (std::uint32_t i = 0; i < d.cell->features.size(); ++i) {
                const CellFeatureInfo& info = d.cell->infos[i];
                if (!BoundsMeetCover(info, selection->cover) || HiddenByFiner(info, d))
                    continue;
                if (groups) {
                    // Objects whose every symbol belongs to a group that is off take no part.
                    const std::vector<present::Instruction> instructions =
                        present::PortrayByTables(present::PortrayalLibrary::Builtin(), d.cell->features[i],
                                                 settings, {})
                            .instructions;
                    // An object that yields no drawing instructions is kept, since no group can be
                    // said to switch it off.
                    if (!instructions.empty() &&
                        std::none_of(instructions.begin(), instructions.end(),
                                     [&](const present::Instruction& in) { return shown(in.viewingGroup); }))
                        continue;
                }
                objects.push_back({d.cell, i});
            }
        }
        // The filter is fixed for this iterator at creation, while the shared stop flag lets a
        // later Stop reach it.
        RefPtr<IGeoObjectIterator> it =
            ObjectIterator::Make(database_, selection->state, std::move(objects), Filter(), stop_);
        return DetachInto(it, iterator);
    });
}

// Having no groups is not a failure: the caller gets null and S_FALSE.
HRESULT GeoDatabaseQuery::GetViewingGroups(IGeoViewingGroups** groups)
{
    if (!groups)
        return E_POINTER;
    RefPtr<IGeoViewingGroups> g = Groups();
    *groups = g.Detach();
    return *groups ? S_OK : S_FALSE;
}

// Takes no lock, so it can be called from another thread without waiting for set-up work.
HRESULT GeoDatabaseQuery::Stop()
{
    stop_->store(true);
    return S_OK;
}

HRESULT GeoDatabaseQuery::Close()
{
    try {
        DropGroups();
        std::lock_guard lock(mutex_);
        selection_.reset();
        filter_ = nullptr;
        restrictCells_.clear();
        mode_ = kQueryModeEnc;
        modeSet_ = false;
        stop_->store(false);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabaseQuery::PutProperty(std::int32_t n, const Variant& value)
{
    if (n != kQueryPropertyMode)
        return E_INVALIDARG;
    const std::int64_t mode = value.ToInt64(-1);
    // The mode must fit an unsigned 32-bit value: 0xFFFFFFFF is accepted, 0x100000000 is not.
    if (mode < 0 || mode > 0xFFFFFFFFll)
        return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    mode_ = static_cast<std::uint32_t>(mode);
    modeSet_ = true;
    return S_OK;
}

HRESULT GeoDatabaseQuery::GetProperty(std::int32_t n, Variant* value)
{
    if (!value)
        return E_POINTER;
    value->Clear();
    if (n != kQueryPropertyMode)
        return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    *value = Variant::UI4(mode_);
    // S_FALSE tells the caller that the value is the default and was not set through PutProperty.
    return modeSet_ ? S_OK : S_FALSE;
}

} // namespace ce
