// Questions about the charts under a position (visible, drawn dataset, chart and best scale, ENC, scale
// levels, cells) and the view movements that follow from them.
#include "chartengine/DatasetDanger.h"
#include "chartengine/DatasetFields.h"
#include "chartengine/MapManagerLink.h"
#include "chartengine/MapView.h"
#include "chartengine/ScaleLevelConversion.h"
#include "chartengine/ViewGeometry.h"
#include "chartengine/WindowMargins.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase2.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoInfoOverlap.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Datasets of a database whose cover meets the point, within a scale range; calls f(key) until it says stop.
template <class F>
void ForDatasetsAt(IGeoDatabase* db, const GeoPoint& at, std::uint32_t minScale, std::uint32_t maxScale, F f)
{
    if (!db)
        return;
    // A rectangle with equal corners stands for the point, since the database selects by cover.
    GeoRect point{at.lon, at.lat, at.lon, at.lat};
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, &point);
    RefPtr<IGeoDataSetIterator> it;
    if (SUCCEEDED(db->SelectDataSets(&cover, minScale, maxScale, it.Put())) && it) {
        it->Reset();
        GUID key;
        // The callback ends the search by returning false. The loop is left with a break, not a
        // return, so that the cover below is still cleared.
        while (it->Next(1, &key, nullptr) == S_OK)
            if (!f(key))
                break;
    }
    GeoCover__clear(&cover);
}

bool IsOverviewProduct(const std::string& name)
{
    return name == "World" || name == "Professional+";
}
bool IsDetailedProduct(const std::string& name)
{
    return name == "JeppesenPRIMAR" || name == "ENC+";
}

} // namespace

// Brings the conversion pair to the view's present position, scale and rotation. It must run
// before each use of the two objects, as they do not follow the view by themselves. Unknown pixel
// densities are not passed on, so the viewport then keeps those it has.
bool MapView::PrepareConversion()
{
    if (!convProjection_ || !convViewport_)
        return false;
    TGeoProjectionInit init = *this;
    if (FAILED(convProjection_->PutInit(&init)))
        return false;
    if (pixelsPerMetreX > 0 && pixelsPerMetreY > 0)
        convViewport_->SetPixelDensity(pixelsPerMetreX, pixelsPerMetreY);
    convViewport_->SetRotation(rotation_);
    return true;
}

// Answers false only without a rectangle or client area. When the conversion cannot be prepared it
// answers true and leaves the rectangle untouched, so callers must fill it beforehand.
bool MapView::GetVisibleRect(GeoRect* rect)
{
    TRect client;
    if (!rect || !ClientRect(&client))
        return false;
    const int w = (client.right - client.left) >> 1;
    const int h = (client.bottom - client.top) >> 1;
    if (!PrepareConversion())
        return true;
    // Strips of the window that other windows cover do not count as visible.
    const TRect m = window_ && window_->isVisible() ? GetUncoveredMargins(window_) : TRect{};
    // Device coordinates have their origin in the middle and y upwards, so the bottom margin
    // raises the lower edge. A client area of 800 by 600 with 100 pixels covered at the bottom
    // gives y from -200 to 300.
    const TMSRect device{-w + m.left, -h + m.bottom, w - m.right, h - m.top};
    TMSRect projected = device;
    convViewport_->DevRectToProj(&device, &projected, 1);
    convProjection_->ProjRectToGeo(&projected, rect, 1);
    return true;
}

bool MapView::IsPointVisible(std::int32_t lon, std::int32_t lat)
{
    // Preset to the whole world because GetVisibleRect may succeed without writing; the point then
    // counts as visible.
    GeoRect r;
    r.west = -0x7FFFFFFF;
    r.east = 0x7FFFFFFF;
    r.south = -0x40000000;
    r.north = 0x40000000;
    if (!GetVisibleRect(&r))
        return false;
    const GeoPoint p{lon, lat};
    return cross__GeoPoint_GeoRect(&p, &r);
}

HRESULT MapView::ZoomToRect(double latA, double lonA, double latB, double lonB, bool fit)
{
    TRect client;
    if (!ClientRect(&client) || !pictureProjection_)
        return OLE_E_BLANK;
    const int cw = client.right - client.left, ch = client.bottom - client.top;
    if (cw == 0 || ch == 0)
        return S_OK;
    const GeoPoint a{deg2nrm(lonA), deg2nrm(latA)}, b{deg2nrm(lonB), deg2nrm(latB)};
    // Equal corners give no extent to fit, so the scale stays as it is. The view moves only if the
    // point lies outside the client area.
    if (latA == latB && lonA == lonB) {
        TPoint p;
        if (GeoToPoint(&a, &p) && p.x >= 0 && p.x < cw && p.y >= 0 && p.y < ch)
            return S_OK;
        BeginUpdate();
        centre = a;
        ApplyState(true);
        EndUpdate();
        return S_OK;
    }
    BeginUpdate();
    // The latitudes are added in 64 bits, because two values near 0x40000000 would overflow a
    // 32-bit sum.
    const GeoPoint newCentre{a.lon + (b.lon - a.lon) / 2,
                             static_cast<std::int32_t>((static_cast<std::int64_t>(a.lat) + b.lat) / 2)};
    if (fit && limitProjection_) {
        // The limit projection is borrowed for the trials, so its own settings are saved here and
        // put back after the loop.
        TGeoProjectionInit saved;
        limitProjection_->GetInit(&saved);
        TGeoProjectionInit trial = *this;
        trial.centre = newCentre;
        std::uint32_t chosen = 40000000;
        float r = 0.0f;
        // Starts with the most detailed scale and moves on only while the rectangle has no width
        // or no height in pixels, as a coarser scale would measure it less finely. The factor 1.25
        // leaves a margin round the rectangle.
        for (std::uint32_t s : {10000u, 50000u, 300000u, 500000u, 3000000u, 40000000u}) {
            trial.scale = static_cast<std::int32_t>(s);
            limitProjection_->PutInit(&trial);
            TMSPoint pa{}, pb{};
            limitProjection_->GeoToProj(&a, &pa, 1);
            limitProjection_->GeoToProj(&b, &pb, 1);
            const int w = std::abs(pb.x - pa.x), h = std::abs(pb.y - pa.y);
            chosen = s;
            r = static_cast<float>(std::max(w, h)) * 1.25f;
            if (w != 0 && h != 0)
                break;
        }
        limitProjection_->PutInit(&saved);
        double c = std::min(cw, ch);
        if (c == 0)
            c = r;
        // Scales the trial to the smaller client side. With 2000 by 1000 pixels at 10000, r is
        // 2500; in a client area 600 high that gives 10000 * 2500 / 600, about 41667. The integer
        // scale is cut to 41666 while scaleD_ keeps the fraction. A result of 0 leaves the scale
        // unchanged.
        const double s = c != 0 ? chosen * r / c : 0.0;
        if (s != 0.0) {
            const double clamped = std::clamp(s, 1.0, 500000000.0);
            scaleD_ = clamped;
            scale = static_cast<std::int32_t>(std::floor(clamped));
        }
    }
    centre = newCentre;
    ApplyState(true);
    EndUpdate();
    return S_OK;
}

// Asks the engine's info object which dataset lies at the position's screen pixel and takes the
// first database that answers. Both outputs are emptied before the search, so they hold nothing if
// it fails.
HRESULT MapView::FindDatasetAt(double lon, double lat, IGeoDatabase** database, GUID* dataset)
{
    if (!database || !dataset)
        return E_INVALIDARG;
    *database = nullptr;
    *dataset = GUID{};
    IGeoInfo* info = drawContext_.info;
    if (!info)
        return E_NOINTERFACE;
    int x = 0, y = 0;
    GeoToScreenDeg(lat, lon, &x, &y);
    TRect client;
    ClientRect(&client);
    for (const TMapViewDatabase& entry : databases_) {
        if (!entry.database)
            continue;
        RefPtr<IUnknown> unknown;
        entry.database->QueryInterface(IID_IUnknown, unknown.PutVoid());
        GUID id;
        // Only S_OK counts as a hit, since SUCCEEDED would also accept S_FALSE.
        if (unknown && info->GetDataSetAt(unknown.Get(), x, y, &id) == S_OK) {
            // The caller receives its own reference and has to release it, which the callers here
            // do by passing a RefPtr.
            entry.database->AddRef();
            *database = entry.database.Get();
            *dataset = id;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

// Prefers the dataset found at the pixel. Otherwise it takes the first one selected from the
// databases in list order, which need not be the most detailed. If nothing can be read, the view's
// own scale is the answer.
std::uint32_t MapView::GetChartScaleAt(const GeoPoint* position)
{
    std::uint32_t result = static_cast<std::uint32_t>(scale);
    const GeoPoint at = position ? *position : centre;
    try {
        RefPtr<IGeoDatabase> db;
        GUID id{};
        if (FAILED(FindDatasetAt(nrm2deg(at.lon), nrm2deg(at.lat), db.Put(), &id))) {
            db.Reset();
            for (const TMapViewDatabase& entry : databases_) {
                ForDatasetsAt(entry.database.Get(), at, 0, 100000000u, [&](const GUID& key) {
                    id = key;
                    return false;
                });
                if (!id.IsNull()) {
                    db = entry.database;
                    break;
                }
            }
        }
        DatasetFields f;
        if (!id.IsNull() && f.Read(db.Get(), id))
            result = f.scale;
    } catch (...) {
    }
    return result;
}

// Scales are denominators, so a smaller number means closer in. A view at 10000 over a chart of
// 50000 gives 1, a view at 100000 gives -1. A chart scale of 0 is unknown and returns the caller's
// current value, or 0 without one.
int MapView::CompareScaleAt(const GeoPoint* position, const int* current)
{
    const std::uint32_t c = GetChartScaleAt(position);
    const std::uint32_t s = static_cast<std::uint32_t>(scale);
    if (c == 0)
        return current ? *current : 0;
    if (s < c)
        return 1;
    if (c < s)
        return -1;
    return 0;
}

// Looks at all drawn datasets, not at one position. A single chart with a larger scale number than
// the view decides for 1 at once; -1 needs at least one smaller and none larger. Without an info
// object the answer is 1.
int MapView::GetOverscaleState()
{
    IGeoInfo* info = drawContext_.info;
    if (!info)
        return 1;
    bool smaller = false;
    const std::uint32_t s = static_cast<std::uint32_t>(scale);
    for (const TMapViewDatabase& entry : databases_) {
        for (const GUID& id : DrawnDatasetIds(info, entry.database.Get())) {
            DatasetFields f;
            if (!f.Read(entry.database.Get(), id) || !(f.stateCode < 3 || f.stateCode == 189))
                continue;
            if (s < f.scale)
                return 1;
            if (f.scale < s)
                smaller = true;
        }
    }
    return smaller ? -1 : 0;
}

// A missing interface, a failed call and a real value of 0 all read as 0.
std::int32_t MapView::QueryDatabaseFlag()
{
    RefPtr<IGeoInfoOverlap> overlap;
    if (!drawContext_.info ||
        FAILED(drawContext_.info->QueryInterface(IID_IGeoInfoOverlap, overlap.PutVoid())) || !overlap)
        return 0;
    std::int32_t value = 0;
    return SUCCEEDED(overlap->GetOverlap(&value)) ? value : 0;
}

bool MapView::IsEncDatasetAt(const GeoPoint* position)
{
    const GeoPoint at = position ? *position : centre;
    RefPtr<IGeoDatabase> db;
    GUID id{};
    if (FAILED(FindDatasetAt(nrm2deg(at.lon), nrm2deg(at.lat), db.Put(), &id)) || id.IsNull())
        return false;
    DatasetFields f;
    return f.Read(db.Get(), id) && f.IsEnc();
}

// For a visible position the drawn dataset decides. Elsewhere nothing is drawn to ask, so the
// databases are searched, leaving out the two overview products.
bool MapView::HasEncAt(const GeoPoint* position)
{
    const GeoPoint at = position ? *position : centre;
    if (IsPointVisible(at.lon, at.lat))
        return IsEncDatasetAt(&at);
    bool found = false;
    try {
        for (const TMapViewDatabase& entry : databases_) {
            if (entry.name == "World" || entry.name == "Professional+")
                continue;
            ForDatasetsAt(entry.database.Get(), at, 0, 0xFFFFFFFFu, [&](const GUID& key) {
                DatasetFields f;
                // The polygon test comes last, so it runs only for datasets that pass the field
                // checks.
                if (f.Read(entry.database.Get(), key) && f.stateCode < 3 && f.IsEnc() &&
                    IsPointInDatasetCoverage(at.lon, at.lat, key, entry.database.Get()))
                    found = true;
                return !found;
            });
            if (found)
                break;
        }
    } catch (...) {
    }
    return found;
}

// Reads the coverage polygons from property 13 and tests the point against them in device pixels
// of the current view. Missing data, an unsuitable state or a list that ends too early gives
// false.
bool MapView::IsPointInDatasetCoverage(std::int32_t lon, std::int32_t lat, const GUID& dataset,
                                       IGeoDatabase* database)
{
    RefPtr<IGeoDatabase2> db2;
    if (!database || FAILED(database->QueryInterface(IID_IGeoDatabase2, db2.PutVoid())) || !db2)
        return false;
    if (!PrepareConversion())
        return false;
    const auto toDevice = [this](GeoPoint g) {
        TMSPoint p{};
        convProjection_->GeoToProj(&g, &p, 1);
        convViewport_->ProjToDev(&p, &p, 1);
        return TPoint{p.x, p.y};
    };
    const TPoint point = toDevice({lon, lat});
    Variant state, coverage;
    if (FAILED(db2->GetDataSetProperty(dataset, 258, &state)))
        return false;
    // The default of -1 is neither accepted code, so a state that cannot be read as a number is
    // refused.
    const std::int64_t code = state.ToInt64(-1);
    if (code != 0 && code != 189)
        return false;
    if (FAILED(db2->GetDataSetProperty(dataset, 13, &coverage)) || !coverage.IsArray() || !coverage.parray)
        return false;
    const auto& bytes = coverage.parray->data;
    std::vector<std::int32_t> w(bytes.size() / 4);
    std::memcpy(w.data(), bytes.data(), w.size() * 4);
    // The word at index 0 is skipped. Then come the polygon count and, for each polygon, the
    // number of inner rings, the outer point count and its x, y pairs, then a count and pairs for
    // each inner ring.
    std::size_t i = 1;
    const auto next = [&](std::int32_t* v) {
        // Each read is checked against the end of the data, so a count larger than the data stops
        // the parse instead of reading past it.
        if (i >= w.size())
            return false;
        *v = w[i++];
        return true;
    };
    const auto ring = [&](std::int32_t count, std::vector<TPoint>* out) {
        out->clear();
        for (std::int32_t k = 0; k < count; ++k) {
            std::int32_t x = 0, y = 0;
            if (!next(&x) || !next(&y))
                return false;
            out->push_back(toDevice({x, y}));
        }
        return true;
    };
    std::int32_t polygons = 0;
    if (!next(&polygons))
        return false;
    for (std::int32_t p = 0; p < polygons; ++p) {
        std::int32_t inner = 0, outerCount = 0;
        if (!next(&inner) || !next(&outerCount) || outerCount < 0 || inner < 0)
            return false;
        std::vector<TPoint> pts;
        const auto contains = [&] {
            return PointInPolygon(point.x, point.y, pts.data(), static_cast<std::int32_t>(pts.size()));
        };
        if (!ring(outerCount, &pts))
            return false;
        int hits = contains() ? 1 : 0;
        // All inner rings are read even when the outer ring does not contain the point, because
        // the next polygon starts only after them.
        for (std::int32_t r = 0; r < inner; ++r) {
            std::int32_t count = 0;
            if (!next(&count) || count < 0 || !ring(count, &pts))
                return false;
            hits += contains() ? 1 : 0;
        }
        // An odd number of containing rings means inside: the outer ring alone gives 1, a hole
        // within it gives 2 and is outside.
        if (hits % 2 == 1)
            return true;
    }
    return false;
}

// Goes through all databases and keeps one winner by band, marker and scale. The result is 0 when
// no dataset qualifies.
std::uint32_t MapView::GetBestScaleAt(const GeoPoint* position, bool skipOverview)
{
    const GeoPoint at = position ? *position : centre;
    std::uint32_t bestScale = 0xFFFFFFFFu;
    std::int32_t bestBand = -1;
    std::int32_t bestMarker = 1;
    const bool visible = IsPointVisible(at.lon, at.lat);
    try {
        for (const TMapViewDatabase& entry : databases_) {
            if (skipOverview && IsOverviewProduct(entry.name))
                continue;
            ForDatasetsAt(entry.database.Get(), at, 0, 0xFFFFFFFFu, [&](const GUID& key) {
                // Exact coverage is tested only for a visible position; for others the database's
                // own selection by cover is enough.
                if (visible && !IsPointInDatasetCoverage(at.lon, at.lat, key, entry.database.Get()))
                    return true;
                DatasetFields f;
                if (!f.Read(entry.database.Get(), key) || f.stateCode != 0)
                    return true;
                // The start values let the first dataset in. Afterwards a higher band wins, or an
                // equal band with marker 0, but between two datasets of marker 0 the scale number
                // must not grow. After band 3 at 50000, a band 4 chart at 60000 is refused and a
                // band 3 chart at 25000 is taken, all with marker 0.
                const bool bandOk =
                    bestBand == -1 ||
                    static_cast<std::uint32_t>(bestBand) < static_cast<std::uint32_t>(f.band) ||
                    (f.band == bestBand && f.marker == 0);
                const bool scaleOk = bestMarker != 0 || f.marker != 0 || f.scale == 0 || f.scale <= bestScale;
                if (bandOk && scaleOk) {
                    bestScale = f.scale;
                    bestBand = f.band;
                    bestMarker = f.marker;
                }
                return true;
            });
        }
    } catch (...) {
    }
    return bestScale == 0xFFFFFFFFu ? 0 : bestScale;
}

// The position only selects the chart whose scale is used; the view keeps its centre and its other
// state values. The result is 0 if nothing was changed.
int MapView::ZoomToChartScale(const GeoPoint* position)
{
    if (!IsReady())
        return 0;
    double s, r;
    std::int32_t lon, lat;
    GetState(&s, &lon, &lat, &r, nullptr);
    const std::uint32_t c = GetChartScaleAt(position);
    if (c == 0 || FAILED(PutState(c, lon, lat, r, 0)))
        return 0;
    // Reads the state again, so the caller gets the scale the view now holds rather than the one
    // requested.
    GetState(&s, nullptr, nullptr, nullptr, nullptr);
    return static_cast<int>(s);
}

int MapView::ZoomToBestScale(bool skipOverview, const GeoPoint* position)
{
    if (!IsReady())
        return 0;
    double s, r;
    std::int32_t lon, lat;
    GetState(&s, &lon, &lat, &r, nullptr);
    // Unlike ZoomToChartScale, this considers every suitable dataset at the position, not just the
    // one drawn there.
    const std::uint32_t b = GetBestScaleAt(position, skipOverview);
    if (b == 0 || FAILED(PutState(b, lon, lat, r, 0)))
        return 0;
    GetState(&s, nullptr, nullptr, nullptr, nullptr);
    return static_cast<int>(s);
}

bool MapView::GetScaleLevels(std::vector<TMapViewScaleLevel>* levels, bool skipOverview,
                             const GeoPoint* position)
{
    if (!levels)
        return false;
    auto lock = LockPicture(); // the drawing thread refills the cache
    // The cache serves only the same question: equal overview option and either no position on
    // both sides or the same one. A miss is computed for this caller and not stored here.
    const bool cacheHit = !scaleLevelCache_.empty() &&
                          scaleLevelKey_.skipOverview == (skipOverview ? 1 : 0) &&
                          ((!position && !scaleLevelKey_.hasPosition) ||
                           (position && scaleLevelKey_.hasPosition && scaleLevelKey_.position == *position));
    if (cacheHit) {
        *levels = scaleLevelCache_;
        return true;
    }
    return ComputeScaleLevels(levels, skipOverview, position);
}

// Collects into a local list and adds to the output only at the end, so a false result leaves the
// output as it was. The kept levels are appended, so the caller should pass an empty list.
bool MapView::ComputeScaleLevels(std::vector<TMapViewScaleLevel>* out, bool skipOverview,
                                 const GeoPoint* position)
{
    if (!out || !initialized_)
        return false;
    const GeoPoint at = position ? *position : centre;
    std::vector<TMapViewScaleLevel> levels;
    try {
        for (const TMapViewDatabase& entry : databases_) {
            if (entry.name.empty() || (skipOverview && IsOverviewProduct(entry.name)))
                continue;
            ForDatasetsAt(entry.database.Get(), at, 0, 100000000u, [&](const GUID& key) {
                if (!IsPointInDatasetCoverage(at.lon, at.lat, key, entry.database.Get()))
                    return true;
                DatasetFields f;
                if (!f.Read(entry.database.Get(), key) || (f.stateCode != 0 && f.stateCode != 189))
                    return true;
                TMapViewScaleLevel l;
                l.band = f.band;
                l.scale = f.scale;
                l.enc = f.IsEnc() ? 1 : 0;
                l.overviewProduct = IsOverviewProduct(entry.name) ? 1 : 0;
                l.detailedProduct = IsDetailedProduct(entry.name) ? 1 : 0;
                levels.push_back(l);
                return true;
            });
        }
    } catch (...) {
    }
    if (levels.empty())
        return false;
    // The filter returns indexes, which pick the full records out of the local list, so the
    // converted list must keep the same order.
    for (std::size_t i : ce::KeptScaleLevels(ToScaleLevels(levels)))
        out->push_back(levels[i]);
    return true;
}

// Gives one cell for each matching database, the one with the smallest scale number. The two
// outputs run in parallel, entry for entry. The result is read from the size of the cell list, so
// both lists should be empty on entry.
bool MapView::GetDatabasesAtPosition(const GeoPoint* position, std::vector<std::string>* databases,
                                     std::vector<std::string>* cells, bool skipS63, bool skipS57,
                                     bool onlyParenthesised)
{
    if (!position || !databases || !cells)
        return false;
    try {
        for (const TMapViewDatabase& entry : databases_) {
            const std::string& n = entry.name;
            if (skipS63 && n.size() > 3 && n.rfind("(S63", 0) == 0)
                continue;
            if (skipS57 && n.size() > 3 && n.rfind("(S57", 0) == 0)
                continue;
            if (onlyParenthesised && !n.empty() && n[0] != '(')
                continue;
            std::uint32_t limit = 100000000u;
            std::string cell;
            ForDatasetsAt(entry.database.Get(), *position, 0, 100000000u, [&](const GUID& key) {
                DatasetFields f;
                // Equal scales pass too, so the last one wins: with 50000, 12000 and 12000 the
                // third dataset gives the cell name.
                if (f.Read(entry.database.Get(), key) && f.scale <= limit) {
                    limit = f.scale;
                    cell = CellNameOf(key);
                }
                return true;
            });
            if (!cell.empty()) {
                databases->push_back(n);
                cells->push_back(cell);
            }
        }
    } catch (...) {
        return false;
    }
    return !cells->empty();
}

// Picks the dataset with the smallest scale number in each database and answers true as soon as
// one of these has the attribute that HasDangerAttribute looks for. A database with nothing at the
// position, or whose dataset does not open, is passed over.
bool MapView::IsBestDatasetOutdated(const GeoPoint* position)
{
    if (!position)
        return false;
    try {
        for (const TMapViewDatabase& entry : databases_) {
            std::uint32_t limit = 0xFFFFFFFFu;
            GUID best{};
            ForDatasetsAt(entry.database.Get(), *position, 0, 100000000u, [&](const GUID& key) {
                DatasetFields f;
                if (f.Read(entry.database.Get(), key) && f.scale <= limit) {
                    limit = f.scale;
                    best = key;
                }
                return true;
            });
            if (best.IsNull())
                continue;
            RefPtr<IGeoDataSet> ds;
            if (FAILED(entry.database->OpenDataSet(best, ds.Put())) || !ds)
                continue;
            if (HasDangerAttribute(ds.Get()))
                return true;
        }
    } catch (...) {
    }
    return false;
}

// Centres the view on the first area object of the dataset that carries a usable extent. S_FALSE
// means that nothing was moved, and it passes SUCCEEDED, so callers must compare with S_OK.
HRESULT MapView::CentreOnDataset(const std::string& name, const GUID* dataset)
{
    if (!manager_ || !manager_->IsInitialized())
        return S_FALSE;
    if (!dataset)
        return E_INVALIDARG;
    auto it = std::find_if(databases_.begin(), databases_.end(),
                           [&](const auto& d) { return d.name == name && d.database; });
    if (it == databases_.end())
        return S_FALSE;
    RefPtr<IGeoDataSet> ds;
    HRESULT hr = it->database->OpenDataSet(*dataset, ds.Put());
    if (FAILED(hr) || !ds)
        return FAILED(hr) ? hr : E_FAIL;
    RefPtr<IGeoObjectIterator> objects;
    if (FAILED(ds->GetObjectIterator(0, 0, objects.Put())) || !objects)
        return E_INVALIDARG;
    objects->Reset();
    bool found = false;
    std::int32_t box[4] = {};
    IGeoObject* raw = nullptr;
    while (!found && objects->Next(1, &raw, nullptr) == S_OK && raw) {
        // Takes over the reference that Next handed out, so each object is released at the end of
        // its turn, also after a continue.
        RefPtr<IGeoObject> object = RefPtr<IGeoObject>::Attach(raw);
        raw = nullptr;
        std::int32_t kind = 0;
        SAFEARRAY* extent = nullptr;
        if (FAILED(object->GetGeometryType(&kind)) || kind != 3 ||
            FAILED(object->GetGeometryDescription(&extent)) || !extent)
            continue;
        const auto& bytes = extent->data;
        // The box is four integers, starting at word 13 when the first word is 0 and at word 2
        // otherwise. The later position ends at word 17, hence the minimum size. A shorter
        // description is freed and the search goes on.
        if (bytes.size() >= 17 * 4) {
            std::int32_t first = 0;
            std::memcpy(&first, bytes.data(), 4);
            std::memcpy(box, bytes.data() + 4 * (first == 0 ? 13 : 2), sizeof box);
            found = true;
        }
        SafeArrayDestroy(extent);
    }
    if (!found)
        return S_FALSE;
    BeginUpdate();
    centre = {box[0] + (box[2] - box[0]) / 2,
              static_cast<std::int32_t>((static_cast<std::int64_t>(box[1]) + box[3]) / 2)};
    DatasetFields f;
    // The scale changes only if the dataset's fields can be read; otherwise the view just moves.
    // Both scale members are set so that they stay in step.
    if (f.Read(ds.Get())) {
        scale = static_cast<std::int32_t>(f.scale);
        scaleD_ = scale;
    }
    ApplyState(true);
    EndUpdate();
    return S_OK;
}
