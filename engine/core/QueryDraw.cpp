// Drawing of dataset queries from the decoded cells.
#include "engine/core/QueryDraw.h"

#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/GeoDatabaseQuery.h"
#include "engine/core/GeoObject.h"
#include "engine/core/GeoViewingGroups.h"
#include "engine/present/Clip.h"
#include "engine/present/GeoDraw.h"
#include "engine/present/PresentationLibrary.h"
#include "engine/present/S57Codes.h"
#include "engine/present/Symbolisation.h"
#include "engine/render/Projection.h"
#include "engine/render/Viewport.h"
#include "engine/store/MetricsBlob.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ce {

namespace {

// Positions to logical coordinates: the projection, then the viewport when it turns the picture.
struct LogicalMapping {
    // Must be set when `given` is empty, because Map then calls it without a check. The functions
    // below turn such a context away first or return before they map.
    IGeoProjection* projection = nullptr;
    IMapViewport* viewport = nullptr; // null when the picture is not turned
    // Takes precedence over everything else here: when it is set, frame, rotation and viewport are
    // not consulted.
    GeoToLogical given;               // the context's own mapping, when it has one

    // This engine's projection and viewport, when they are: the points without calls through the
    // interfaces, from the isometric latitudes a cell keeps.
    std::optional<projmath::MercatorFrame> frame;
    // Has to go with `viewport`. If the viewport is set and this is empty, Map leaves the direct
    // route and calls the interfaces.
    std::optional<projmath::Rotation> rotation;

    // Three routes lead to the logical points: direct arithmetic with frame and rotation, the
    // context's own mapping, or the two interfaces. `out` is emptied first, so a failure leaves no
    // points of an earlier line behind.
    bool Map(const std::vector<GeoPoint>& points, QPolygonF* out,
             const std::vector<double>* isometric = nullptr) const
    {
        out->clear();
        out->reserve(static_cast<qsizetype>(points.size()));
        if (!given && frame && (!viewport || rotation) && !points.empty()) {
            // The kept latitudes are used only when there is exactly one for each point. A list of
            // any other length is ignored and the values are computed from the latitudes.
            const bool kept = isometric && isometric->size() == points.size();
            for (std::size_t i = 0; i < points.size(); ++i) {
                TMSPoint p = ProjectedPoint(*frame, points[i].lon,
                                            kept ? (*isometric)[i] : projmath::IsometricOfLat(points[i].lat));
                // The condition above guarantees that `rotation` has a value whenever `viewport`
                // is set, so it can be dereferenced here.
                if (viewport)
                    p = DevicePoint(*rotation, p);
                out->push_back(QPointF(p.x, p.y));
            }
            return true;
        }
        // Points that this mapping refuses are dropped, so the result may be shorter than the
        // input and indexes no longer correspond. The call fails only when no point is left,
        // whereas the route below gives all points or none.
        if (given) {
            for (const GeoPoint& p : points) {
                QPointF q;
                if (given(p, &q))
                    out->push_back(q);
            }
            return !out->isEmpty();
        }
        std::vector<TMSPoint> projected(points.size());
        if (points.empty() || FAILED(projection->GeoToProj(points.data(), projected.data(),
                                                           static_cast<std::int32_t>(points.size()))))
            return false;
        // Source and destination are the same array: the projected points are replaced by their
        // turned positions. `out` is filled only after both conversions have succeeded.
        if (viewport && FAILED(viewport->ProjToDev(projected.data(), projected.data(),
                                                   static_cast<std::int32_t>(projected.size()))))
            return false;
        for (const TMSPoint& p : projected)
            out->push_back(QPointF(p.x, p.y));
        return true;
    }
};

// Makes a context map positions through the mapping of a turned picture, point by point and line by line.
void Turn(LogicalMapping mapping, GeoDrawContext* context)
{
    // Both are worked out once, before the lambdas copy the mapping, so that each later call can
    // take the direct route. The mapping came by value: the caller's own copy does not receive
    // them. Projection and viewport are plain pointers and must outlive the context that is set up
    // here.
    mapping.frame = ProjectionFrame(mapping.projection);
    mapping.rotation = ViewportRotation(mapping.viewport);
    // Each call builds a list of one point. Whole lines should go through lineToLogical, which
    // maps them in one call and can pass on the kept isometric latitudes.
    context->toLogical = [mapping](const GeoPoint& p, QPointF* out) {
        QPolygonF one;
        if (!mapping.Map({p}, &one) || one.isEmpty())
            return false;
        *out = one.front();
        return true;
    };
    context->lineToLogical = [mapping](const std::vector<GeoPoint>& points,
                                       const std::vector<double>* isometric, QPolygonF* out) {
        return mapping.Map(points, out, isometric) && !out->isEmpty();
    };
}

// The finer datasets' coverage in logical coordinates, clipped near the picture: the union of their
// coverage, so that overlapping finer datasets add up rather than cancel out.
std::shared_ptr<const QPainterPath> MaskOf(const QueryDataset& d, const LogicalMapping& mapping,
                                           const QRectF& clip)
{
    // Null stands for no mask, both here and at the end, when no ring came near the picture.
    if (d.finerCoverage.empty())
        return nullptr;
    auto path = std::make_shared<QPainterPath>();
    // With the odd-even rule a hole ring cuts its opening out of the ring around it. Two
    // overlapping polygons would cancel out in the same way, so `finerCoverage` has to arrive
    // already merged.
    path->setFillRule(Qt::OddEvenFill);
    QPolygonF ring;
    for (const CoveragePolygon& polygon : d.finerCoverage)
        for (const auto& points : polygon) {
            if (!mapping.Map(points, &ring) || ring.size() < 3)
                continue;
            if (!clip.isNull())
                ring = present::ClipPolygon(ring, clip);
            // Tested again because clipping may leave nothing of a ring that lies outside the
            // picture.
            if (ring.size() < 3)
                continue;
            path->addPolygon(ring);
            path->closeSubpath();
        }
    if (path->isEmpty())
        return nullptr;
    return path;
}

// Decides whether an object can be left out altogether. Its bounds must lie within the coverage of
// one single finer dataset. An object that two finer datasets cover only between them is kept, and
// hiding it is left to the mask of the batch.
bool CoveredByFinerDataset(const CellFeatureInfo& info, const QueryDataset& d)
{
    // Without bounds nothing can be proved, so the object is kept.
    if (!info.hasBounds)
        return false;
    for (const CatalogueEntry* finer : d.finer)
        if (finer->CoverageContains(info.bounds))
            return true;
    return false;
}

// The safety contour where the cell's depth areas meet across it, as one contour line at the displayed
// value: drawn at every scale, where the contour objects themselves may not be shown.
bool SafetyContourFeature(const QueryBatch& b, double mariners, RenderFeature* out)
{
    const CellData& cell = *b.cell;
    // NaN means that there is no contour to show for this cell, and the caller then draws nothing
    // extra.
    const double shown = present::SelectSafetyContour(cell.contourDepths, mariners);
    if (std::isnan(shown) || cell.depthBoundaries.empty() || cell.features.empty())
        return false;
    for (const DepthBoundary& boundary : cell.depthBoundaries) {
        // Keeps the boundaries that the shown value separates and that meet the query's area. A
        // null cover switches off the second test.
        if (!IsSafetyContourBoundary(boundary, shown) ||
            (b.cover && !cross__GeoCover_GeoRect(b.cover, &boundary.bounds)))
            continue;
        // Each boundary becomes one part of a single line feature. The two lists must stay
        // parallel, since the isometric latitudes belong to the part of the same index.
        out->parts.push_back(boundary.points);
        out->partIsometric.push_back(boundary.isometric);
    }
    if (out->parts.empty())
        return false;
    // Dressed as a depth contour with its value, so the library symbolises it like a contour
    // object from the cell.
    out->objl = present::s57::DEPCNT;
    out->geometry = kGeoMetricsLine;
    out->attributes[present::s57::VALDCO] = Variant::R8(shown);
    // Reading the first feature is possible because cells without features were turned away at the
    // top.
    out->database = cell.features.front().database;
    out->dataset = cell.key;
    return true;
}

} // namespace

// Two passes over the queries: the first finds the finest compilation scale of all of them, the
// second collects the objects of each dataset and hands them to the sink. The caller's context is
// not changed, as the sink sees a local copy.
HRESULT ForEachQueryBatch(IGeoDatabaseQuery* const* queries, std::int32_t count, GeoDrawContext* context,
                          const GeoDispParams* params, bool turn, const QueryBatchSink& sink)
{
    if (!context)
        return E_POINTER;
    if (count < 0)
        return E_INVALIDARG;
    if (count > 0 && !queries)
        return E_POINTER;
    // One of the two is enough to place points. With neither there is no way from positions to the
    // picture.
    if (!context->projection && !context->toLogical)
        return E_INVALIDARG;

    LogicalMapping mapping;
    mapping.projection = context->projection;
    mapping.given = context->toLogical;
    GeoDrawContext local = *context;
    bool turned = false;
    // A context with its own mapping is taken as it is and not turned again. A rotation of zero
    // also leaves the context alone, so positions are then only projected.
    if (turn && !local.toLogical && context->viewport) {
        double rotation = 0.0;
        if (SUCCEEDED(context->viewport->GetRotation(&rotation)) && rotation != 0.0) {
            mapping.viewport = context->viewport;
            // The library projects through the same mapping.
            Turn(mapping, &local);
            turned = true;
        }
    }

    // Display scale for the scale minimum of the objects.
    std::uint32_t displayScale = 0;
    // Zero stands for an unknown display scale and is replaced below by the scale of the first
    // executed query, which then holds for the later queries too.
    if (context->projection) {
        TGeoProjectionInit init;
        if (SUCCEEDED(context->projection->GetInit(&init)) && init.scale > 0)
            displayScale = static_cast<std::uint32_t>(init.scale);
    }
    const Variant* ignoreScamin = FindGeoDispParam(params, kDispIgnoreScaleMinimum);
    const bool honourScamin = !ignoreScamin || ignoreScamin->ToInt64(0) == 0;

    const QRectF maskClip = present::PictureRect(*context, 256.0);
    // Held apart from `local`, whose test is replaced for each query. Building on the replaced
    // test instead would add the groups of the earlier queries to those of the current one.
    const std::function<bool(std::int32_t)> contextGroups = context->viewingGroupShown;

    // Smaller-scale data completing a picture of finer data shows its overscaled part as such.
    std::uint32_t finestScale = 0;
    // This needs a pass of its own, because the first batch must already know the finest scale of
    // the last query. The smaller number is the finer scale: of 12000 and 50000 the result is
    // 12000. Datasets without a cell or with scale 0 do not count.
    for (std::int32_t q = 0; q < count; ++q) {
        RefPtr<GeoDatabaseQuery> query;
        if (!queries[q] ||
            FAILED(queries[q]->QueryInterface(IID_GeoDatabaseQueryImplementation, query.PutVoid())) || !query)
            continue;
        if (const std::shared_ptr<const QuerySelection> selection = query->Selection())
            for (const QueryDataset& d : selection->datasets)
                if (d.cell && d.entry && d.entry->row.compilationScale > 0 &&
                    (!finestScale || d.entry->row.compilationScale < finestScale))
                    finestScale = d.entry->row.compilationScale;
    }

    for (std::int32_t q = 0; q < count; ++q) {
        if (!queries[q])
            continue;
        RefPtr<GeoDatabaseQuery> query;
        if (FAILED(queries[q]->QueryInterface(IID_GeoDatabaseQueryImplementation, query.PutVoid())) || !query)
            continue;
        // The selection is held for the whole turn of the loop, because the batch points to its
        // cover and the loop walks its datasets.
        const std::shared_ptr<const QuerySelection> selection = query->Selection();
        if (!selection)
            continue;
        if (!displayScale)
            displayScale = selection->queryScale;
        const RefPtr<IGeoDatabaseQueryFilter> filter = query->Filter();
        const std::function<bool(std::int32_t)> groups = ViewingGroupTest(query->Groups().Get());
        // A group is shown only when both the context and the query show it. Without a test in the
        // context the query decides alone.
        local.viewingGroupShown =
            contextGroups ? [contextGroups, groups](std::int32_t g) { return contextGroups(g) && groups(g); }
                          : groups;
        const RefPtr<GeoDatabase> database = query->Database();

        // One batch serves all datasets of the query, and its lists are refilled for each. The
        // pointers in `batch.batch` are therefore good only until the sink returns.
        QueryBatch batch;
        batch.database = database;
        batch.state = selection->state;
        batch.context = &local;
        batch.cover = &selection->cover;
        for (const QueryDataset& d : selection->datasets) {
            if (!d.cell)
                continue;
            batch.cell = d.cell;
            batch.indexes.clear();
            batch.features.clear();
            // `infos` runs parallel to `features`, and the same index later identifies the object
            // to GeoObject::Make and to the library.
            for (std::uint32_t i = 0; i < d.cell->features.size(); ++i) {
                const RenderFeature& f = d.cell->features[i];
                const CellFeatureInfo& info = d.cell->infos[i];
                if (f.geometry == kGeoMetricsNone)
                    continue;
                // An object without bounds cannot be culled and goes on to the next tests.
                if (info.hasBounds && !cross__GeoCover_GeoRect(&selection->cover, &info.bounds))
                    continue;
                // With a minimum of 90000 an object is left out at 1:100000 but drawn at 1:90000
                // and 1:50000. A minimum of zero or less sets no limit, and an unknown display
                // scale (0) hides nothing.
                if (honourScamin && info.scamin > 0 && displayScale > static_cast<std::uint32_t>(info.scamin))
                    continue;
                if (CoveredByFinerDataset(info, d))
                    continue;
                // Asked for each object that survived the cheap tests, so a stop takes effect
                // within a large cell and not only between batches.
                if (query->StopRequested())
                    return E_ABORT;
                if (filter) {
                    // A full object is made only when there is a filter to look at it, which saves
                    // one object per feature for plain queries.
                    const RefPtr<IGeoObject> object = GeoObject::Make(database, selection->state, d.cell, i);
                    // Drawing is the default: if the object cannot be made or the filter fails,
                    // the feature stays in.
                    std::int32_t verdict = kFilterDraw;
                    if (object && SUCCEEDED(filter->FilterObject(object.Get(), &verdict))) {
                        // The objects collected so far from this dataset are dropped, while
                        // batches already given to the sink stay with it.
                        if (verdict == kFilterStop)
                            return E_ABORT;
                        if (verdict == kFilterSkip)
                            continue;
                    }
                }
                batch.features.push_back(&f);
                batch.indexes.push_back(i);
            }
            if (batch.features.empty())
                continue;
            // Taken only now that the lists are complete, since growing them may move their
            // storage.
            batch.batch.features = batch.features.data();
            batch.batch.count = static_cast<std::int32_t>(batch.features.size());
            batch.batch.datasetContours = &d.cell->contourDepths;
            // The mask hides the parts of objects that finer data covers. Whole objects under a
            // single finer dataset were already left out above.
            batch.batch.mask = MaskOf(d, mapping, maskClip);
            batch.batch.compilationScale = d.entry ? d.entry->row.compilationScale : 0;
            batch.batch.finestCompilationScale = finestScale;
            batch.batch.owner = d.cell;
            batch.batch.ownerIndexes = batch.indexes.data();
            batch.batch.turnedByViewport = turned;
            const HRESULT hr = sink(batch);
            if (FAILED(hr))
                return hr;
        }
    }
    return S_OK;
}

namespace {

// The viewing groups of the areas that lay the skin of the earth (land, depth and dredged areas, unsurveyed
// areas): where one is off, the coverage of the charts is not painted over.
constexpr std::int32_t kLandAreaGroup = 12010;
constexpr std::int32_t kDepthAreaGroup = 13030;
constexpr std::int32_t kUnsurveyedAreaGroup = 11050;

// Whether none of the cell's skin-of-the-earth areas is left out at the display scale by its scale minimum.
bool PaintsAllItsCoverage(const CellData& cell, std::uint32_t displayScale)
{
    namespace s = present::s57;
    // Looks only at land, depth, dredged and unsurveyed areas. Other objects may drop out at this
    // scale without opening a hole in the painted surface.
    for (std::size_t i = 0; i < cell.features.size(); ++i) {
        const std::int32_t objl = cell.features[i].objl;
        if (objl != s::LNDARE && objl != s::DEPARE && objl != s::DRGARE && objl != s::UNSARE)
            continue;
        // Must stay in step with the scale minimum test in ForEachQueryBatch. The parameter that
        // ignores scale minimums is not known here, so an area shown because of it still counts as
        // left out. That errs towards painting more backdrop.
        const std::int32_t scamin = cell.infos[i].scamin;
        if (scamin > 0 && displayScale > static_cast<std::uint32_t>(scamin))
            return false;
    }
    return true;
}

} // namespace

// Begins with the whole picture and takes away what the charts surely paint. Wherever that cannot
// be established the function returns S_OK at once, and the region is still the whole picture.
HRESULT UncoveredRegion(IGeoDatabaseQuery* const* queries, std::int32_t count, const GeoDrawContext* context,
                        QRegion* region)
{
    if (!context || !region || (count > 0 && !queries))
        return E_POINTER;
    try {
        const QRect picture(QPoint(0, 0), present::PictureSize(*context));
        *region = QRegion(picture);
        if (!context->projection || context->toLogical)
            return S_OK;
        LogicalMapping mapping;
        mapping.projection = context->projection;
        // Set here and not through Turn, because only this mapping is needed and no context has to
        // be changed.
        mapping.frame = ProjectionFrame(context->projection);
        double rotation = 0.0;
        if (context->viewport && SUCCEEDED(context->viewport->GetRotation(&rotation)) && rotation != 0.0) {
            mapping.viewport = context->viewport;
            mapping.rotation = ViewportRotation(context->viewport);
        }
        std::uint32_t displayScale = 0;
        TGeoProjectionInit init;
        if (SUCCEEDED(context->projection->GetInit(&init)) && init.scale > 0)
            displayScale = static_cast<std::uint32_t>(init.scale);
        const QTransform toDevice = present::LogicalToDevice(picture.size());
        // Coverage rings are clipped near the picture first: a large cell's coverage reaches far beyond it.
        const QRectF near = QRectF(picture).adjusted(-64, -64, 64, 64);
        QRegion covered;
        QPolygonF ring;
        for (std::int32_t q = 0; q < count; ++q) {
            RefPtr<GeoDatabaseQuery> query;
            if (!queries[q] ||
                FAILED(queries[q]->QueryInterface(IID_GeoDatabaseQueryImplementation, query.PutVoid())) ||
                !query)
                continue;
            const std::shared_ptr<const QuerySelection> selection = query->Selection();
            if (!selection)
                continue;
            // A filter may leave out any object: the charts may not paint all of their coverage.
            if (query->Filter())
                return S_OK;
            const std::function<bool(std::int32_t)> groups = ViewingGroupTest(query->Groups().Get());
            // The same combination of context and query that ForEachQueryBatch applies, so both
            // agree on whether the skin areas are shown.
            const auto shown = [&](std::int32_t group) {
                return groups(group) && (!context->viewingGroupShown || context->viewingGroupShown(group));
            };
            if (!shown(kLandAreaGroup) || !shown(kDepthAreaGroup) || !shown(kUnsurveyedAreaGroup))
                return S_OK;
            for (const QueryDataset& d : selection->datasets) {
                if (!d.cell || !d.entry)
                    continue;
                // One cell that leaves out a skin area is enough to give up the saving for the
                // whole picture, not only for that cell.
                if (!PaintsAllItsCoverage(*d.cell, displayScale ? displayScale : selection->queryScale))
                    return S_OK;
                for (const CoveragePolygon& polygon : d.entry->coverage) {
                    // Within a polygon the rings are combined by exclusive or, so a hole inside
                    // the outer ring opens again. The finished polygons are then united, so
                    // overlapping datasets do not cancel each other.
                    QRegion area;
                    for (const auto& points : polygon) {
                        if (!mapping.Map(points, &ring) || ring.size() < 3)
                            continue;
                        ring = present::ClipPolygon(toDevice.map(ring), near);
                        if (ring.size() >= 3)
                            area = area.xored(QRegion(ring.toPolygon(), Qt::OddEvenFill));
                    }
                    covered = covered.united(area);
                }
            }
        }
        // Shrunk by the margin: edge pixels of the coverage stay under the backdrop.
        constexpr int kMargin = 2;
        // A pixel stays only if the pixels two to its left, right, top and bottom are covered as
        // well: columns 0 to 99 become 2 to 97. The right-hand side works on the unshrunk region
        // throughout. Coverage reaching past the picture was kept for 64 pixels beyond it, so this
        // opens no seam along the picture's own edge.
        covered = covered.intersected(covered.translated(kMargin, 0))
                      .intersected(covered.translated(-kMargin, 0))
                      .intersected(covered.translated(0, kMargin))
                      .intersected(covered.translated(0, -kMargin));
        *region = region->subtracted(covered);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT QueryDraw(present::PresentationLibrary& library, IGeoDatabaseQuery* const* queries,
                  std::int32_t count, GeoDrawContext* context, const GeoDispParams* params)
{
    if (!context)
        return E_POINTER;
    if (!context->drawer)
        return E_INVALIDARG;
    try {
        // The items can be queued only in the library's own kind of drawer. Any other gives null
        // here and the call is refused.
        const RefPtr<present::GeoDraw> draw = present::GeoDraw::Of(context->drawer);
        if (!draw)
            return E_INVALIDARG;
        const double mariners = present::DisplaySettings::FromParams(params).safetyContour;
        // Runs once per dataset. The items of the dataset and its safety contour are collected
        // first and queued together at the end.
        return ForEachQueryBatch(queries, count, context, params, true, [&](const QueryBatch& b) {
            std::vector<present::DrawItem> items;
            items.reserve(static_cast<std::size_t>(b.batch.count) *
                          2); // (a feature gives one or two, mostly)
            HRESULT hr = library.BuildItems(b.batch, *b.context, params, &items);
            RenderFeature contour;
            // `contour` and the array pointing to it live only inside this call, which is long
            // enough because the library reads them in the second BuildItems.
            if (SUCCEEDED(hr) && SafetyContourFeature(b, mariners, &contour)) {
                const RenderFeature* one[] = {&contour};
                // Copied from the dataset's batch so that mask, contour depths and scales apply to
                // the extra line too. Owner and indexes must go, since the line is not a feature
                // of the cell and an index would name some other object.
                present::FeatureBatch extra = b.batch;
                extra.owner = nullptr; // made for this picture
                extra.ownerIndexes = nullptr;
                extra.features = one;
                extra.count = 1;
                hr = library.BuildItems(extra, *b.context, params, &items);
            }
            // After a failure the items of this dataset are dropped. Those of earlier datasets are
            // already queued and stay.
            if (SUCCEEDED(hr))
                draw->Add(std::move(items));
            return hr;
        });
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT DrawObject(present::PresentationLibrary& library, IGeoObject* object, GeoDrawContext* context,
                   const GeoDispParams* params)
{
    if (!context)
        return E_POINTER;
    if (!object)
        return E_INVALIDARG;
    if (!context->drawer || (!context->projection && !context->toLogical))
        return E_INVALIDARG;
    try {
        const RefPtr<present::GeoDraw> draw = present::GeoDraw::Of(context->drawer);
        if (!draw)
            return E_INVALIDARG;
        RenderFeature own;
        const RenderFeature* feature = nullptr;
        const std::vector<double>* contours = nullptr;
        // The cell's features at the object's place: a topmark's structure, other lights' sectors.
        std::vector<const RenderFeature*> around;
        // Declared outside the branch because `feature`, `contours` and `around` point into the
        // object's cell until DrawBatch has returned.
        RefPtr<GeoObject> ours = RefPtr<IGeoObject>(object).As<GeoObject>(IID_GeoObjectImplementation);
        if (ours) {
            feature = &ours->Feature();
            contours = &ours->Cell().contourDepths;
            // Only point objects have neighbours. The position must match exactly in both
            // coordinates, and the object itself is not left out of the list.
            if (feature->geometry == kGeoMetricsNode && !feature->points.empty())
                for (const RenderFeature& f : ours->Cell().features)
                    if (f.geometry == kGeoMetricsNode && !f.points.empty() &&
                        f.points.front().lon == feature->points.front().lon &&
                        f.points.front().lat == feature->points.front().lat)
                        around.push_back(&f);
        } else {
            // Another engine's object: its class, attributes and geometry blob.
            FeatureRow row;
            object->GetGuid(&row.guid);
            // The class code is required, as nothing can be symbolised without it. The identifier
            // is taken if the object gives one, and missing attributes leave an empty list.
            if (FAILED(object->GetClassCode(&row.objl)))
                return E_INVALIDARG;
            BlobAttributes attributes;
            RefPtr<IEnumGeoAttributes> e;
            if (SUCCEEDED(object->EnumAttributes(e.Put())) && e) {
                IGeoAttribute* a = nullptr;
                // Each attribute comes with a reference that this loop must give back, since `a`
                // is a plain pointer.
                while (e->Next(1, &a, nullptr) == S_OK && a) {
                    BlobAttribute b;
                    a->GetCode(&b.code);
                    a->GetValue(&b.value);
                    attributes.push_back(std::move(b));
                    a->Release();
                }
            }
            row.attributes = EncodeAttributeList(attributes);
            SAFEARRAY* blob = nullptr;
            // The array belongs to this function once it is returned. Its bytes are copied into
            // the row before it is destroyed.
            if (object->GetMetricsBlob(&blob) == S_OK && blob) {
                row.metrics = blob->data;
                SafeArrayDestroy(blob);
            }
            // Encoding the attributes and then decoding the row yields the same kind of feature
            // that a cell holds, so the rest of the function does not depend on where the object
            // came from.
            DecodeRenderFeature(row, &own);
            feature = &own;
        }
        if (feature->geometry == kGeoMetricsNone)
            return E_INVALIDARG;
        GeoDrawContext local = *context;
        // The same rule for a turned viewport as in ForEachQueryBatch, so a highlighted object
        // lands exactly on its drawn counterpart.
        if (!local.toLogical && context->viewport) {
            double rotation = 0.0;
            if (SUCCEEDED(context->viewport->GetRotation(&rotation)) && rotation != 0.0) {
                LogicalMapping mapping;
                mapping.projection = context->projection;
                mapping.viewport = context->viewport;
                Turn(mapping, &local);
            }
        }
        const RenderFeature* features[] = {feature};
        present::FeatureBatch batch;
        batch.features = features;
        batch.count = 1;
        // Null for an object of another engine, which has no cell to take contour depths from.
        batch.datasetContours = contours;
        if (!around.empty()) {
            batch.neighbours = around.data();
            batch.neighbourCount = static_cast<std::int32_t>(around.size());
        }
        return library.DrawBatch(batch, local, params, *draw);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace ce
