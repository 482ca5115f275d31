// The danger search on real cells: structures a ship strikes whatever the depth are reported, and where
// cells of several scales overlap each danger comes back once, from the finest cell that holds it.
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/ISafetyNavigation.h"
#include "engine/core/Catalogue.h"
#include "engine/present/S57Codes.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"

#include "ChartDatabases.h"
#include "devtools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace {

namespace s57 = present::s57;

// Runs the danger search over databases made from real cells and checks its answers against what
// the same databases say when read directly. Search drives the navigation objects and turns each
// result into a Found, ObjectsOf lists a cell's objects with one position each, and FinestCellAt
// works out which cell ought to answer for a position. The first test searches around known
// objects and looks for their ids; the second searches harbour areas and compares the cell of each
// point object with FinestCellAt. Positions are kept in the engine's own units, which deg2nrm and
// nrm2deg convert from and to degrees.
struct Found {
    GUID id;
    std::int32_t classCode = 0;
    std::optional<GeoPoint> at; // a point object's position
};

// A closed square of `half` degrees around a position.
TGeoPolygone Square(GeoPoint c, double half)
{
    const std::int32_t h = deg2nrm(half);
    TGeoPolygone area;
    // The first corner comes again at the end to close the ring. Both axes use the same number of
    // units, so near 60 degrees north the square is only about half as wide in metres as it is
    // high.
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}})
        area.points.push_back({c.lon + dx * h, c.lat + dy * h});
    return area;
}

// A closed rectangle between two longitudes and two latitudes (degrees).
TGeoPolygone Rectangle(double west, double east, double south, double north)
{
    TGeoPolygone area;
    for (auto [lon, lat] :
         {std::pair{west, south}, {east, south}, {east, north}, {west, north}, {west, south}})
        area.points.push_back({deg2nrm(lon), deg2nrm(lat)});
    return area;
}

// Returns every danger the search reports in the area for one safety contour. Filter, area and
// database are all set before the results are asked for. ASSERT macros need a function that
// returns nothing, so failures are recorded with EXPECT and a missing object ends the search with
// an empty list.
std::vector<Found> Search(IGeoDatabase* db, const TGeoPolygone& area, double contour)
{
    RegisterChartEngineClasses();
    RefPtr<ISafetyNavigation2> navigation;
    RefPtr<ISafetyContourCM93v3> safety;
    EXPECT_EQ(CoCreateInstance(CLSID_SafetyNavigation, &navigation), S_OK);
    EXPECT_EQ(CoCreateInstance(CLSID_SafetyContour, &safety), S_OK);
    if (!navigation || !safety)
        return {};
    // The object that holds the safety contour is also the query filter, reached through another
    // of its interfaces.
    RefPtr<IGeoDatabaseQueryFilter> filter = safety.As<IGeoDatabaseQueryFilter>();
    EXPECT_EQ(navigation->SetQueryFilter(filter.Get()), S_OK);
    safety->SetSafetyContour(contour);
    safety->SetContourParameter(kContourParamDepth, Variant::R8(contour));
    EXPECT_EQ(navigation->SetSearchArea(&area), S_OK);
    EXPECT_EQ(navigation->AttachDatabase(db), S_OK);
    RefPtr<IEnumSafetyResults> results;
    EXPECT_EQ(navigation->GetDangerResults(results.Put()), S_OK);
    std::vector<Found> found;
    ISafetyResult* raw = nullptr;
    while (results && results->Next(1, &raw, nullptr) == S_OK) {
        // Attach takes over the reference that Next handed out, so it is released with `r` and not
        // counted twice.
        RefPtr<ISafetyResult> r = RefPtr<ISafetyResult>::Attach(raw);
        RefPtr<IGeoObject> object;
        EXPECT_EQ(r->GetObject(object.Put()), S_OK);
        Found f;
        object->GetGuid(&f.id);
        object->GetClassCode(&f.classCode);
        SAFEARRAY* blob = nullptr;
        ce::MetricsGeometry g;
        // Lines and areas leave `at` empty, and the second test passes over them for that reason.
        if (object->GetMetricsBlob(&blob) == S_OK && blob &&
            ce::DecodeMetrics(blob->data.data(), blob->data.size(), &g) && g.type == kGeoMetricsNode)
            f.at = g.node.position;
        // The blob is freed here whether or not it could be decoded.
        if (blob)
            SafeArrayDestroy(blob);
        found.push_back(f);
    }
    navigation->ResetSearch();
    return found;
}

// Objects of one class of a cell with a point of their geometry (a node's position, else the first point
// of the first edge), those whose attribute `code` has `value` when a code is given.
std::vector<std::pair<GUID, GeoPoint>> ObjectsOf(IGeoDatabase2* db, const char* cell, std::int32_t objl,
                                                 std::int32_t code, std::int32_t value)
{
    std::vector<std::pair<GUID, GeoPoint>> out;
    RefPtr<IGeoDataSet> ds;
    EXPECT_EQ(db->OpenDataSet(ce::MakeDatasetKey(cell), ds.Put()), S_OK) << cell;
    RefPtr<IGeoObjectIterator> it;
    // A cell that does not open, or has no iterator for the class, gives an empty list, which the
    // caller's ASSERT_FALSE then reports.
    if (!ds || FAILED(ds->GetObjectIterator(objl, 0, it.Put())))
        return out;
    RefPtr<IGeoObject> o;
    while (it->Next(1, o.Put(), nullptr) == S_OK) {
        // With code 0 no attribute is tested. Otherwise an object without the attribute, or with
        // another value, is passed over. The -1 given to ToInt64 equals none of the values asked
        // for here, which are 2, 3 and 4.
        if (code) {
            RefPtr<IGeoAttribute> a;
            Variant v;
            if (FAILED(o->GetAttribute(code, a.Put())) || !a || FAILED(a->GetValue(&v)) ||
                v.ToInt64(-1) != value)
                continue;
        }
        SAFEARRAY* blob = nullptr;
        if (o->GetMetricsBlob(&blob) != S_OK || !blob)
            continue;
        ce::MetricsGeometry g;
        const bool ok = ce::DecodeMetrics(blob->data.data(), blob->data.size(), &g);
        // The geometry is still used after the blob is gone, which relies on `g` holding its own
        // copy of the points.
        SafeArrayDestroy(blob);
        GUID id;
        o->GetGuid(&id);
        // An area's points lie under its faces, rings and edges, so they are tried last. Each
        // level is tested for being empty before its first element is taken, and an object without
        // a point is left out.
        if (ok && g.type == kGeoMetricsNode)
            out.push_back({id, g.node.position});
        else if (ok && !g.edges.empty() && !g.edges[0].points.empty())
            out.push_back({id, g.edges[0].points[0]});
        else if (ok && !g.faces.empty() && !g.faces[0].rings.empty() && !g.faces[0].rings[0].edges.empty() &&
                 !g.faces[0].rings[0].edges[0].points.empty())
            out.push_back({id, g.faces[0].rings[0].edges[0].points[0]});
    }
    return out;
}

// The cell of the finest compilation scale whose coverage holds the position.
std::string FinestCellAt(IGeoDatabase2* db, GeoPoint at)
{
    // The query takes a cover, so the position is passed as a rectangle whose corners coincide.
    GeoRect point{at.lon, at.lat, at.lon, at.lat};
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, &point);
    RefPtr<IGeoDataSetIterator> it;
    if (FAILED(db->SelectDataSets(&cover, 0, kChartScaleLimit, it.Put())) || !it)
        return {};
    it->Reset();
    GUID key;
    std::string best;
    // The scale is the number below the fraction bar, so smaller means finer: 90,000 wins over
    // 200,000. Starting from the largest value lets the first cell win, and on a tie the earlier
    // cell stays.
    std::uint32_t bestScale = std::numeric_limits<std::uint32_t>::max();
    while (it->Next(1, &key, nullptr) == S_OK) {
        Variant coverage;
        if (SUCCEEDED(db->GetDataSetProperty(key, 13, &coverage)) && coverage.IsArray()) {
            const auto* words = reinterpret_cast<const std::int32_t*>(coverage.parray->data.data());
            const auto polygons = ce::ParseCoverageWords(
                std::vector<std::int32_t>(words, words + coverage.parray->data.size() / 4));
            // A cell with coverage polygons counts only if one of them contains the position. A
            // cell without polygons is not ruled out, as the query has already selected it.
            if (!polygons.empty() && std::none_of(polygons.begin(), polygons.end(),
                                                  [&](const auto& p) { return ce::PolygonContains(p, at); }))
                continue;
        }
        SAFEARRAY* info = nullptr;
        if (SUCCEEDED(db->GetDataSetInfo(key, &info)) && info) {
            std::uint32_t scale = 0;
            // The scale is read from the four bytes at offset 16 of the info block. This must
            // follow the block's layout, or the choice of the finest cell goes wrong.
            std::memcpy(&scale, info->data.data() + 16, 4);
            SafeArrayDestroy(info);
            if (scale < bestScale) {
                bestScale = scale;
                best = ce::CellNameOf(key);
            }
        }
    }
    // Stays empty when no cell holds the position.
    return best;
}

// Treats the earth as flat, which is close enough over short distances. Degrees of longitude
// shrink with the cosine of the latitude, taken at `a`: at 60 degrees north, 0.001 degrees of
// longitude is 111.32 * 0.5, or about 56 m.
double MetresBetween(GeoPoint a, GeoPoint b)
{
    const double lat = nrm2deg(a.lat) * 3.14159265358979 / 180.0;
    const double dx = (nrm2deg(b.lon) - nrm2deg(a.lon)) * 111320.0 * std::cos(lat);
    const double dy = (nrm2deg(b.lat) - nrm2deg(a.lat)) * 110574.0;
    return std::hypot(dx, dy);
}

} // namespace

// Piles, shoreline constructions (dry, always submerged, covering and uncovering) and overhead cables of
// real cells: a small search area at each object finds it, whatever the safety contour.
TEST(SafetyNavigationRealCells, StructuresAreDangersWhateverTheDepth)
{
    CORVI_REQUIRE_SHARED(homer, "enc/US5AK5SI_ENC_ROOT");
    CORVI_REQUIRE_SHARED(homerApproach, "enc/US5AK5SJ_ENC_ROOT");
    CORVI_REQUIRE_SHARED(chesapeake, "enc/US4MD81M");
    chartdb::TestDatabase db("Real", {homer, homerApproach, chesapeake});
    ASSERT_TRUE(db.Get());

    // The first is an attribute code, the other two are object classes.
    constexpr std::int32_t kWatlev = 187, kPilpnt = 90, kCblohd = 21;
    const struct {
        const char* cell;
        std::int32_t objl;
        std::int32_t watlev; // 0: any
        const char* what;
    } cases[] = {
        {"US4MD81M", kPilpnt, 0, "pile"},
        {"US5AK5SJ", kPilpnt, 0, "pile"},
        {"US5AK5SI", s57::SLCONS, 2, "shoreline construction, dry"},
        {"US5AK5SI", s57::SLCONS, 3, "shoreline construction, always submerged"},
        {"US5AK5SI", s57::SLCONS, 4, "shoreline construction, covers and uncovers"},
        {"US4MD81M", s57::SLCONS, 3, "shoreline construction, always submerged"},
        {"US4MD81M", kCblohd, 0, "overhead cable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.what);
        // A row with watlev 0 must pass 0 as the attribute code as well. With kWatlev and 0,
        // ObjectsOf would look for objects whose value is 0.
        std::vector<std::pair<GUID, GeoPoint>> objects =
            ObjectsOf(db.Get(), c.cell, c.objl, c.watlev ? kWatlev : 0, c.watlev);
        // Without objects the loops below would run no search and the row would pass untested.
        ASSERT_FALSE(objects.empty());
        // At most four objects are tried for each row, each with two contours, so a row costs no
        // more than eight searches.
        if (objects.size() > 4)
            objects.resize(4);
        for (const auto& object : objects) {
            const GUID id = object.first;
            const GeoPoint at = object.second;
            for (double contour : {2.0, 30.0}) {
                // The square reaches about 33 m north and south of the object. Other dangers may
                // lie in it too, so the object's id is looked for and the number of results is
                // left open.
                const std::vector<Found> found = Search(db.Get(), Square(at, 0.0003), contour);
                EXPECT_TRUE(
                    std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.id == id; }))
                    << nrm2deg(at.lon) << " " << nrm2deg(at.lat) << " safety contour " << contour;
            }
        }
    }
}

// Homer harbour inside the approach (1:90,000) and coastal (1:200,000) cells: every danger found in an area
// of the harbour comes from the finest cell whose coverage holds it, and no rock, wreck or obstruction is
// found twice (the coarser cells hold the same ones some metres apart).
TEST(SafetyNavigationRealCells, OverlappingCellsReportEachDangerOnceFromTheFinestCell)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT");
    CORVI_REQUIRE_SHARED(approach, "enc/US4AK4PH_ENC_ROOT");
    CORVI_REQUIRE_SHARED(coastal, "enc/US3AK12M_ENC_ROOT");
    chartdb::TestDatabase db("Homer", {harbour, approach, coastal});
    ASSERT_TRUE(db.Get());

    // The third area runs 0.05 degrees past the harbour cell's eastern bound of -151.35, so the
    // finest cell can change within one search.
    const struct {
        double west, east, south, north;
        const char* what;
    } areas[] = {
        {-151.50, -151.35, 59.55, 59.625, "the harbour cell's bounds"},
        {-151.44, -151.38, 59.59, 59.62, "harbour and spit"},
        {-151.40, -151.30, 59.56, 59.62, "across the harbour cell's eastern edge"},
    };
    for (const auto& a : areas) {
        SCOPED_TRACE(a.what);
        const std::vector<Found> found = Search(db.Get(), Rectangle(a.west, a.east, a.south, a.north), 10.0);
        std::vector<const Found*> hazards;
        for (const Found& f : found) {
            if (!f.at)
                continue;
            // CellNameOf takes the name from an object's id here and from a dataset key in
            // FinestCellAt, so the two can be compared.
            EXPECT_EQ(ce::CellNameOf(f.id), FinestCellAt(db.Get(), *f.at))
                << "class " << f.classCode << " at " << nrm2deg(f.at->lon) << " " << nrm2deg(f.at->lat);
            // The pointers stay valid because `found` is const and outlives the list.
            if (f.classCode == s57::UWTROC || f.classCode == s57::WRECKS || f.classCode == s57::OBSTRN)
                hazards.push_back(&f);
        }
        // With fewer than two hazards the loops below would compare nothing, and the test for
        // duplicates would pass without having looked.
        EXPECT_GE(hazards.size(), 3u);
        for (std::size_t i = 0; i < hazards.size(); ++i)
            for (std::size_t j = i + 1; j < hazards.size(); ++j)
                if (hazards[i]->classCode == hazards[j]->classCode &&
                    ce::CellNameOf(hazards[i]->id) != ce::CellNameOf(hazards[j]->id)) {
                    // Two hazards of one class from different cells must lie more than 30 m apart,
                    // or they count as one danger reported twice. Neighbours from the same cell
                    // are not compared, since one cell may well chart two rocks close together.
                    EXPECT_GT(MetresBetween(*hazards[i]->at, *hazards[j]->at), 30.0)
                        << "class " << hazards[i]->classCode << " from " << ce::CellNameOf(hazards[i]->id)
                        << " and " << ce::CellNameOf(hazards[j]->id);
                }
    }
}
