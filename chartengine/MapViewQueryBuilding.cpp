// The dataset queries of a picture, an object search or a light search: one per database, or regrouped
// across the databases whose datasets overlap (the query shuffle).
#include "chartengine/DatasetInfo.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewQueries.h"
#include "chartengine/MapViewWeather.h"
#include "chartengine/QueriesShuffle.h"
#include "chartengine/ScaleLevelConversion.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoDatabaseProperties.h"
#include "engine/IGeoDatabaseQuery.h"
#include "engine/IGeoProjection.h"
#include "engine/IGeoProperties.h"
#include "engine/IGeoViewingGroups.h"
#include "platform/geodesy/GeoCover.h"

#include <QString>

#include <cstdio>

namespace {

// Kinds of createQueries.
constexpr int kKindDrawing = 0;
// Records the searched rectangle and, like the other kinds that don't draw, reuses the scale
// levels cached by the last drawing.
constexpr int kKindSearch = 1;
// Prepares its queries against viewing-group object 2, or object 0 when that is null.
constexpr int kKindFixedGroups = 2;
// Uses viewing-group object 1, with the same fallback to 0.
constexpr int kKindLights = 3;

} // namespace

std::uint32_t MapView::LowerQueryScale(std::uint32_t g, std::uint32_t e,
                                       const std::vector<TMapViewScaleLevel>& levels, std::uint32_t* minScale)
{
    return ce::LowerQueryScale(g, e, ToScaleLevels(levels), minScale);
}

IGeoViewingGroups* MapView::ViewingGroupObject(int index) const
{
    return index >= 0 && index < 3 ? viewingGroups_[index].Get() : nullptr;
}

// Fills the set under pictureLock_ and returns E_NOINTERFACE if it ends up empty; entries already
// present count towards success. The single flag is only ever cleared, when there are several
// databases, so the caller must preset it.
HRESULT MapView::createQueries(TMapViewQueries* queries, const TMSRect* area, GeoDrawContext* context,
                               int kind, bool* single)
{
    if (!queries || !area || !context || !context->projection || !pictureLock_)
        return E_INVALIDARG;
    ScopedLock lock(*pictureLock_);
    // The cached levels belong to databases that are gone, so a later search must not reuse them.
    if (databases_.empty()) {
        scaleLevelCache_.clear();
        return queries->entries.empty() ? E_NOINTERFACE : S_OK;
    }

    // Gives the rectangle defined, very wide bounds before the projection narrows it to the area.
    GeoRect geo;
    geo.west = -2147483647;
    geo.east = 2147483647;
    geo.south = -0x40000000;
    geo.north = 0x40000000;
    context->projection->ProjRectToGeo(area, &geo, 1);
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, &geo);
    if (kind == kKindSearch)
        lastSearchRect_ = geo;

    TGeoProjectionInit init;
    context->projection->GetInit(&init);
    // g is the projection's scale, while e is the scale to query for: the selection scale if set,
    // otherwise g. Without a selection scale the upper bound is open.
    const std::uint32_t g = static_cast<std::uint32_t>(init.scale);
    const std::uint32_t sel = selScale_;
    const std::uint32_t e = sel ? sel : g;
    const std::uint32_t upper = sel ? sel : 0xFFFFFFFFu;
    const int level = sel ? ScaleBandForScale(sel) : 0;
    // Five sixths of the query scale, so 60000 gives 50000. It stands only when no scale levels
    // are available.
    std::uint32_t lower = static_cast<std::uint32_t>(e * 0.8333333333333334);

    // Scale levels at the own ship (when centred on it and visible) or at the centre.
    bool haveLevels = false;
    std::vector<TMapViewScaleLevel> levels;
    // Drawing computes the levels and caches them; the other kinds take the cached ones, so they
    // select by the same levels as the last picture.
    if (kind == kKindDrawing) {
        const bool atShip =
            ownShipKnown_ && (ownShipState_ & 1) && IsPointVisible(ownShip_.lon, ownShip_.lat);
        const GeoPoint at = atShip ? ownShip_ : centre;
        haveLevels = ComputeScaleLevels(&levels, false, &at);
        scaleLevelCache_ = levels;
        scaleLevelKey_ = {0, static_cast<std::uint8_t>(atShip ? 1 : 0), atShip ? ownShip_ : GeoPoint{}};
    } else {
        levels = scaleLevelCache_;
        haveLevels = !levels.empty();
    }
    std::uint32_t minScale = 0x7FFFFFFFu;
    if (haveLevels)
        lower = LowerQueryScale(g, e, levels, &minScale);
    // Bit 0 makes SetupQuery open the query without executing it; only drawing queries run at
    // once.
    const int flags = kind == kKindDrawing ? 0 : 1;
    const bool lights = kind == kKindLights;
    const bool kind2 = kind == kKindFixedGroups;
    // SetupQuery makes the same choice, so the object that queries are unregistered from below is
    // the one they were prepared with.
    IGeoViewingGroups* groups = ViewingGroupObject(lights ? 1 : kind2 ? 2 : 0);
    if (!groups)
        groups = ViewingGroupObject(0);

    // A database whose query can't be created or set up is skipped, and the others still
    // contribute.
    const auto addOne = [&](const TMapViewDatabase& entry) {
        RefPtr<IGeoDatabaseQuery> q;
        if (!entry.database || FAILED(entry.database->CreateQuery(q.Put())) || !q)
            return;
        if (SUCCEEDED(SetupQuery(q.Get(), entry, &cover, lower, e, upper, level, flags, lights, kind2)))
            queries->AddQuery(q);
    };

    if (databases_.size() == 1) {
        addOne(databases_.front());
    } else {
        if (single)
            *single = false;
        std::vector<RefPtr<IGeoDatabaseQuery>> collected;
        for (const TMapViewDatabase& entry : databases_) {
            // These databases keep a query of their own and take no part in the regrouping.
            if (IsDatabaseQueriedByDataset(entry.database.Get())) {
                addOne(entry);
                continue;
            }
            RefPtr<IGeoDatabaseQuery> q;
            if (!entry.database || FAILED(entry.database->CreateQuery(q.Put())) || !q)
                continue;
            if (SUCCEEDED(SetupQuery(q.Get(), entry, &cover, lower, e, upper, level, kQueryExecuteNow, lights,
                                     kind2)))
                collected.push_back(q);
        }
        if (!collected.empty()) {
            // Borrowed pointers: collected holds the references and must outlive every use of this
            // array.
            std::vector<IGeoDatabaseQuery*> raw;
            for (auto& q : collected)
                raw.push_back(q.Get());
            std::vector<RefPtr<IGeoDatabaseQuery>> output;
            // minScale stays at 0x7FFFFFFF unless LowerQueryScale changed it.
            const HRESULT hr = CM93v3_QueriesShuffle(raw, &output, minScale, mixedDatabases_ != 0);
            if (FAILED(hr)) {
                char text[160];
                std::snprintf(
                    text, sizeof text,
                    "<MapView::createQueries> CM93v3_QueriesShuffle FAILED (cQueries=%d Result=0x%8x)",
                    static_cast<int>(output.size()), static_cast<unsigned>(hr));
                Log(2, text);
            }
            // Unregisters and closes the input queries while collected still keeps them alive. It
            // takes pictureLock_ again on this thread, so that lock must be re-entrant.
            ReleaseQueryArray(raw.data(), static_cast<int>(raw.size()), false, groups);
            collected.clear();
            if (SUCCEEDED(hr))
                for (RefPtr<IGeoDatabaseQuery>& q : output) {
                    // Each regrouped query is reset and then set up again with the real flags. The
                    // dataset names and ENC flag come from the last database entry.
                    q->Reset(0, 0);
                    if (SUCCEEDED(SetupQuery(q.Get(), databases_.back(), &cover, lower, e, upper, level,
                                             flags, lights, kind2)))
                        queries->AddQuery(q);
                }
        }
    }
    if (kind == kKindDrawing && ViewShowsWeather(viewId_, g))
        AddWeatherQuery(queries, &cover, g);
    // Every setup above uses the cover, so it is cleared last.
    GeoCover__clear(&cover);
    return queries->entries.empty() ? E_NOINTERFACE : S_OK;
}

// Files the query under the topic that the weather link reports, without asking a database for it
// as AddQuery does.
void MapView::AddWeatherQuery(TMapViewQueries* queries, const GeoCover* cover, std::uint32_t g)
{
    ChartWeatherLink* weather = weather_;
    if (!weather || !weather->Shown())
        return;
    try {
        GUID topic{};
        RefPtr<IGeoDatabaseQuery> q;
        if (weather->Query(cover, g, &topic, &q))
            queries->Add(topic, q);
    } catch (...) {
        // Only the weather query is dropped.
    }
}

// The order is names, mode, groups, filter, open, then execute. A failure after Prepare has
// succeeded unregisters the query again, so the caller only has to drop it.
HRESULT MapView::SetupQuery(IGeoDatabaseQuery* query, const TMapViewDatabase& entry, const GeoCover* cover,
                            std::uint32_t lower, std::uint32_t queryScale, std::uint32_t upper, int level,
                            int flags, bool lights, bool kind2)
{
    if (!query)
        return E_POINTER;
    if (!entry.names.empty()) {
        std::vector<Variant> names;
        for (const std::string& n : entry.names)
            names.push_back(Variant::Bstr(QString::fromLatin1(n.c_str()).toStdU16String()));
        // One flag per name, all set to 1.
        std::vector<std::int32_t> include(names.size(), 1);
        const auto count = static_cast<std::int32_t>(names.size());
        query->SetParams(names.data(), include.data(), count, count);
    }
    RefPtr<IGeoProperties> props;
    query->QueryInterface(IID_IGeoProperties, props.PutVoid());
    if (props) {
        // With mixed databases, an entry that holds no ENC data still gets the ENC mode at query
        // scales up to 5000000.
        const bool enc = entry.holdsEnc || (mixedDatabases_ && queryScale <= 5000000u);
        props->PutProperty(kQueryPropertyMode, Variant::UI4(enc ? kQueryModeEnc : kQueryModeOther));
    }
    IGeoViewingGroups* groups = ViewingGroupObject(lights ? 1 : kind2 ? 2 : 0);
    if (!groups)
        groups = ViewingGroupObject(0);
    if (groups) {
        const HRESULT hr = query->Prepare(groups);
        if (FAILED(hr))
            return hr;
    }
    if (objectFilterActive_)
        query->SetFilter(this);
    HRESULT hr;
    // Without a selection scale the query opens by a scale range. With one it opens by level,
    // except from 7200002 upwards with the overview layer. Up to 1000000 the next lower level is
    // let in too: level 3 opens as 3, 2, 3, while level 1 has none below it to add.
    const std::uint32_t sel = selScale_;
    if (sel == 0)
        hr = query->OpenByScales(cover, lower, queryScale, upper);
    else if (sel >= 7200002u && overviewLayer_)
        hr = query->OpenByScales(cover, lower, sel, sel);
    else if (sel <= 1000000u && level > 1)
        hr = query->OpenByLevels(cover, level, level - 1, level);
    else
        hr = query->OpenByLevels(cover, level, level, level);
    if (SUCCEEDED(hr) && !(flags & 1))
        hr = query->Execute(flags & kQueryExecuteNow);
    if (FAILED(hr) && groups)
        groups->Unregister(query);
    return hr;
}

// Unregisters, then closes unless keepOpen is set, and finally deletes the entries, which drops
// their references.
int MapView::ClearQueries(TMapViewQueries* queries, bool keepOpen, IGeoViewingGroups* groups)
{
    if (!queries || !pictureLock_)
        return 0;
    ScopedLock lock(*pictureLock_);
    for (TMapViewQueryEntry* entry : queries->entries) {
        if (!entry)
            continue;
        if (groups)
            entry->Unregister(groups);
        if (!keepOpen)
            for (auto& q : entry->queries)
                if (q)
                    q->Close();
    }
    // Passes no groups and no stop, since both jobs were handled in the loop.
    queries->ReleaseAll(false, nullptr);
    queries->entries.clear();
    return 0;
}

// Closes queries that the caller still owns: a slot is only set to null, and no reference is
// released. The first failed Close ends the loop, leaving that slot and the later ones filled.
int MapView::ReleaseQueryArray(IGeoDatabaseQuery** queries, int count, bool skip, IGeoViewingGroups* groups)
{
    if (skip || !queries || !pictureLock_)
        return 0;
    ScopedLock lock(*pictureLock_);
    for (int i = 0; i < count; ++i) {
        IGeoDatabaseQuery* q = queries[i];
        if (!q)
            continue;
        if (groups)
            groups->Unregister(q);
        if (FAILED(q->Close()))
            break;
        queries[i] = nullptr;
    }
    return 0;
}
