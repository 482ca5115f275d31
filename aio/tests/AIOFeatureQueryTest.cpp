// The notices of the drawn part of the chart, of the kinds switched on; what the overlay database holds
// against GDAL's own reading of the overlay cells; the overlay datasets' versions.
#include "aio/data/AIOFeatureQuery.h"
#include "aio/data/AIODatasetVersions.h"
#include "aio/tests/AIOTestKit.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "engine/import/S57Reader.h"
#include "engine/sdk/SdkGlue.h"
#include "engine/tests/EngineObjects.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <map>
#include <set>

namespace {

using aiotest::AIOFixture;
using ostrel::AIONoticeKind;
using sdk::SDKRefPtr;
using namespace sdk::gdb;

using FeatureList = std::vector<SDKRefPtr<IFeature>>;

// Any failing step leaves the text empty, so a feature without the attribute and one with an empty
// text look alike; the coverage objects therefore come out as "".
std::string TextOf(IFeature* f, std::int32_t code)
{
    SDKRefPtr<IAttributeCollection> attributes;
    SDKRefPtr<IAttribute> a;
    sdk::SDKAnyHandler value;
    std::string text;
    if (f->GetAttributes(attributes.Address()) == 0 &&
        attributes->GetAttributeByCode(code, a.Address()) == 0 && a->GetValue(value.Get()) == 0)
        value.GetString(text);
    return text;
}

std::set<std::string> Names(const FeatureList& features)
{
    std::set<std::string> out;
    // A set folds equal names together, so callers that care about repeats compare sizes as well.
    for (const auto& f : features)
        out.insert(TextOf(f.Get(), ostrel::kAttrOBJNAM));
    return out;
}

// Every feature of the workspace, in the order it gives them.
FeatureList AllFeatures(IWorkspace* w)
{
    FeatureList out;
    SDKRefPtr<IEnumDataset> datasets;
    EXPECT_EQ(w->GetDatasets(nullptr, nullptr, datasets.Address()), 0);
    for (;;) {
        // Declared inside the loop, so each Next gets an empty pointer; the loop ends at the first
        // result that is not 0 or at a null dataset.
        SDKRefPtr<IDataset> d;
        if (!datasets.Get() || datasets->Next(d.Address()) != 0 || !d.Get())
            break;
        auto fd = sdk::QueryAs<IFeatureDataset>(d);
        SDKRefPtr<IEnumFeature> features;
        EXPECT_EQ(fd->GetFeatures(nullptr, 0, 0, features.Address()), 0);
        // The comma operator drops the previous reference before Address hands out the slot again;
        // out keeps its own reference to the feature.
        for (SDKRefPtr<IFeature> f; features->Next((f.Reset(), f.Address())) == 0;)
            out.push_back(f);
    }
    return out;
}

// A view of the demo waters: centred projection, device pixels as projected units.
struct View {
    RefPtr<IGeoProjection2> projection = NewProjection();
    RefPtr<IMapViewport> viewport = NewViewport();
    View()
    {
        // The centre is that of the box named all in the first test: (10.55 + 10.77) / 2 = 10.66
        // and (58.84 + 58.96) / 2 = 58.90.
        const TGeoProjectionInit s = State(100000, 10.66, 58.9);
        EXPECT_EQ(projection->PutInit(&s), S_OK);
    }
    // The device rectangle of a box in degrees.
    TMSRect Rect(const demochart::GeoBox& b) const
    {
        const TMSPoint sw = Project(projection.Get(), {deg2nrm(b.west), deg2nrm(b.south)});
        const TMSPoint ne = Project(projection.Get(), {deg2nrm(b.east), deg2nrm(b.north)});
        // Left, top, right, bottom: two opposite corners are enough, south-west for left and
        // bottom, north-east for right and top.
        return {sw.x, ne.y, ne.x, sw.y};
    }
};

ostrel::AIONoticeKindShown Shown(std::set<AIONoticeKind> kinds)
{
    // The set is captured by copy because the returned function outlives this call's parameter; a
    // reference would dangle.
    return [kinds](AIONoticeKind k) { return kinds.count(k) > 0; };
}

using AIOFeatureQueryTest = AIOFixture;

// Runs one query per row, varying the rectangle or the kinds, and compares the names found. The
// kinds divide the seven notices without overlap: 4 T, 1 P, 1 EP and 1 NI. A preliminary notice
// for ENCs counts as EP only, so asking for P alone must leave out "P 8/26 (EP) Wreck reported".
TEST_F(AIOFeatureQueryTest, NoticesOfTheRectangleAndOfTheKindsShown)
{
    InstallOverlay();
    auto workspace = Workspace();
    ASSERT_TRUE(workspace.Get());
    const View view;
    const demochart::GeoBox all{10.55, 58.84, 10.77, 58.96};
    // Two small boxes inside all test the rectangle: this one holds a single notice, the next
    // none, with every kind switched on for both.
    const demochart::GeoBox firing{10.71, 58.865, 10.73, 58.875};
    const demochart::GeoBox empty{10.58, 58.93, 10.59, 58.94};
    using K = AIONoticeKind;
    const std::set<K> every{K::NI, K::T, K::P, K::EP};
    struct Case {
        const char* what;
        demochart::GeoBox box;
        std::set<K> kinds;
        std::set<std::string> names;
    } cases[] = {
        {"all kinds",
         all,
         every,
         {"T 12/26 Dredging works", "T 14/26 Firing exercise area", "T 15/26 Vessa Island light",
          "T 16/26 Cable laying", "No information", "P 7/26 New survey", "P 8/26 (EP) Wreck reported"}},
        {"temporary only",
         all,
         {K::T},
         {"T 12/26 Dredging works", "T 14/26 Firing exercise area", "T 15/26 Vessa Island light",
          "T 16/26 Cable laying"}},
        {"preliminary, not for ENCs", all, {K::P}, {"P 7/26 New survey"}},
        {"preliminary for ENCs", all, {K::EP}, {"P 8/26 (EP) Wreck reported"}},
        {"no information", all, {K::NI}, {"No information"}},
        {"nothing switched on", all, {}, {}},
        {"one notice's area", firing, every, {"T 14/26 Firing exercise area"}},
        {"open water without notices", empty, every, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FeatureList found{SDKRefPtr<IFeature>()}; // emptied by the query
        ASSERT_EQ(ostrel::QueryAIOFeaturesInView(workspace, view.projection.Get(), view.viewport.Get(),
                                                 view.Rect(c.box), Shown(c.kinds), &found),
                  0);
        // Names hides repeats: a notice found twice gives one name but a list of two, so the size
        // is compared as well.
        EXPECT_EQ(Names(found), c.names);
        EXPECT_EQ(found.size(), c.names.size()); // each once; coverage objects never
    }
}

// Leaves out workspace, projection and viewport in turn, each of which must give kNullPointer and
// no features, then checks how notices are sorted into kinds.
TEST_F(AIOFeatureQueryTest, MissingInputsAndKinds)
{
    InstallOverlay();
    auto workspace = Workspace();
    const View view;
    const TMSRect rect{-100, 100, 100, -100};
    FeatureList found;
    const auto all = Shown({AIONoticeKind::T});
    EXPECT_EQ(
        ostrel::QueryAIOFeaturesInView({}, view.projection.Get(), view.viewport.Get(), rect, all, &found),
        sdkr::kNullPointer);
    EXPECT_EQ(ostrel::QueryAIOFeaturesInView(workspace, nullptr, view.viewport.Get(), rect, all, &found),
              sdkr::kNullPointer);
    EXPECT_EQ(ostrel::QueryAIOFeaturesInView(workspace, view.projection.Get(), nullptr, rect, all, &found),
              sdkr::kNullPointer);
    EXPECT_TRUE(found.empty());

    // The kind of each notice, by its class and name.
    std::map<std::string, AIONoticeKind> kinds;
    // Features with the same name share one entry and the last one wins, so the nameless coverage
    // objects end together under the empty key.
    for (const auto& f : AllFeatures(workspace.Get()))
        kinds[TextOf(f.Get(), ostrel::kAttrOBJNAM)] = ostrel::NoticeKindOf(f.Get());
    EXPECT_EQ(kinds["P 8/26 (EP) Wreck reported"], AIONoticeKind::EP);
    EXPECT_EQ(kinds["P 7/26 New survey"], AIONoticeKind::P);
    EXPECT_EQ(kinds["No information"], AIONoticeKind::NI);
    EXPECT_EQ(kinds[""], AIONoticeKind::None); // the coverage objects
    EXPECT_EQ(ostrel::NoticeKindOf(nullptr), AIONoticeKind::None);
}

// SdkAngleOf has to return its input unchanged, because 2^30 units make 90 degrees on both sides:
// 0x20000000 is 2^29, hence 45 degrees. The last two rows lie just inside plus and minus 180
// degrees, where a conversion through a scale factor could round or overflow.
TEST(AIOSdkAngle, EngineUnitsToSdkAngles)
{
    struct Case {
        std::int32_t engine;
        std::int32_t sdk;
    } cases[] = {
        {0, 0},
        {0x40000000, 0x40000000},   // 90 degrees
        {-0x40000000, -0x40000000}, // -90 degrees
        {0x20000000, 0x20000000},   // 45 degrees
        {0x7FFFFFFF, 0x7FFFFFFF},   // both count 2^30 units to 90 degrees
        {static_cast<std::int32_t>(0x80000001u), -0x7FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ostrel::SdkAngleOf(c.engine), c.sdk) << c.engine;
}

// What the workspace gives for each notice is what GDAL reads from the overlay cell with the extended
// class list.
TEST_F(AIOFeatureQueryTest, AttributesReadBackWhatTheCellsHold)
{
    InstallOverlay();
    auto workspace = Workspace();
    ASSERT_TRUE(workspace.Get());
    struct Read {
        int objl = 0;
        std::map<std::int32_t, std::string> texts;
    };
    const std::map<std::int32_t, const char*> fields{
        {ostrel::kAttrINFORM, "INFORM"}, {ostrel::kAttrENCAFF, "ENCAFF"}, {ostrel::kAttrSORIND, "SORIND"}};
    std::map<std::string, Read> byGdal;
    ce::S57Reader::PrepareGdal();
    for (const char* cell : overlayset::kOverlayCells) {
        // arg fills both places of %1, so a cell X is read from source/ENC_ROOT/X/X.000.
        const QString path = home_.file(QString("source/ENC_ROOT/%1/%1.000").arg(cell));
        std::unique_ptr<GDALDataset> ds(GDALDataset::Open(path.toUtf8().constData(), GDAL_OF_VECTOR));
        ASSERT_TRUE(ds) << cell;
        for (OGRLayer* layer : ds->GetLayers()) {
            for (auto& f : *layer) {
                const int name = f->GetFieldIndex("OBJNAM");
                // GetFieldIndex gives -1 in layers without OBJNAM; these and unnamed objects are
                // skipped, as the name is the key for matching.
                if (name < 0 || !f->IsFieldSetAndNotNull(name))
                    continue;
                Read& r = byGdal[f->GetFieldAsString(name)];
                r.objl = f->GetFieldAsInteger("OBJL");
                for (const auto& [code, acronym] : fields) {
                    // Absent or unset fields get no entry, which the comparison below takes as an
                    // expected empty text.
                    const int i = f->GetFieldIndex(acronym);
                    if (i >= 0 && f->IsFieldSetAndNotNull(i))
                        r.texts[code] = f->GetFieldAsString(i);
                }
            }
        }
    }
    // The seven notices of the first test; a repeated name would merge two records and lower the
    // count.
    ASSERT_EQ(byGdal.size(), 7u);
    std::set<std::string> seen;
    std::set<std::pair<std::uint32_t, std::uint32_t>> ids;
    for (const auto& f : AllFeatures(workspace.Get())) {
        const std::string name = TextOf(f.Get(), ostrel::kAttrOBJNAM);
        if (name.empty())
            continue;
        SCOPED_TRACE(name);
        ASSERT_EQ(byGdal.count(name), 1u);
        const Read& expected = byGdal[name];
        std::int32_t objl = 0;
        ASSERT_EQ(f->GetClassCode(&objl), 0);
        EXPECT_EQ(objl, expected.objl);
        for (const auto& field : fields) {
            const std::int32_t code = field.first;
            const auto it = expected.texts.find(code);
            // TextOf gives an empty string for an attribute the feature lacks, so this also shows
            // that the workspace adds no text of its own.
            EXPECT_EQ(TextOf(f.Get(), code), it == expected.texts.end() ? "" : it->second) << code;
        }
        ObjectID id;
        ASSERT_EQ(f->GetObjectID(&id), 0);
        EXPECT_FALSE(id.IsNone());
        ids.insert({id.first, id.second});
        seen.insert(name);
    }
    // Each name seen was already found in byGdal, so equal sizes mean that no notice is missing.
    EXPECT_EQ(seen.size(), byGdal.size());
    EXPECT_EQ(ids.size(), seen.size()); // identifiers tell the notices apart
}

// Takes a point, an area and a line notice and checks their geometry types, the coordinates of the
// first two and the dataset the area belongs to. The expected positions are in degrees and are
// converted to engine units before comparing.
TEST_F(AIOFeatureQueryTest, GeometriesInEngineUnits)
{
    InstallOverlay();
    auto workspace = Workspace();
    std::map<std::string, SDKRefPtr<IFeature>> byName;
    for (const auto& f : AllFeatures(workspace.Get()))
        byName[TextOf(f.Get(), ostrel::kAttrOBJNAM)] = f;
    // At 2^30 units to 90 degrees, 200 units are about 0.000017 degrees, or some 2 metres of
    // latitude: enough for rounding, too little to hide a wrong corner.
    const auto near = [](std::int32_t a, double degrees) { return std::abs(a - deg2nrm(degrees)) < 200; };

    SDKRefPtr<sdk::geometry::IGeometry> g;
    ASSERT_EQ(byName["T 15/26 Vessa Island light"]->GetGeometry(g.Address()), 0);
    std::uint32_t type = 99;
    ASSERT_EQ(g->GetGeometryType(&type), 0);
    EXPECT_EQ(type, sdk::geometry::kGeometryPoint);
    auto point = sdk::QueryPoint(g);
    ASSERT_TRUE(point.Get());
    std::int32_t x = 0, y = 0;
    ASSERT_EQ(point->GetCoords(sdk::geometry::kCoordsEngineUnits, &x, &y), 0);
    EXPECT_TRUE(near(x, demochart::kIslandLight.lon) && near(y, demochart::kIslandLight.lat))
        << x << "," << y;

    // Emptied before reuse, since Address hands out the slot itself; the same is done before the
    // cable's line below.
    g.Reset();
    ASSERT_EQ(byName["P 7/26 New survey"]->GetGeometry(g.Address()), 0);
    ASSERT_EQ(g->GetGeometryType(&type), 0);
    EXPECT_EQ(type, sdk::geometry::kGeometryPolygon);
    auto rings = sdk::QueryGeometryCollection(g);
    ASSERT_TRUE(rings.Get());
    std::uint32_t count = 0;
    ASSERT_EQ(rings->GetGeometryCount(&count), 0);
    ASSERT_EQ(count, 1u);
    SDKRefPtr<sdk::geometry::IGeometry> ring;
    ASSERT_EQ(rings->GetGeometry(0, ring.Address()), 0);
    SDKRefPtr<sdk::geometry::IPointCollection> points;
    ASSERT_EQ(ring->GetPointCollection(0, points.Address()), 0);
    ASSERT_EQ(points->GetCount(&count), 0);
    ASSERT_EQ(count, 5u); // closed: the first corner again
    // GetPoints writes into the caller's buffer, which must hold count points of the
    // three-coordinate type asked for.
    std::vector<sdk::GeoIntPoint3D> corners(count);
    ASSERT_EQ(points->GetPoints(0, count, sdk::geometry::kPointsGeoInt3D, corners.data()), 0);
    EXPECT_EQ(corners.front().x, corners.back().x);
    // The start values lose against any coordinate, so the first corner replaces both.
    std::int32_t west = INT32_MAX, north = INT32_MIN;
    for (const auto& c : corners) {
        west = std::min(west, c.x);
        north = std::max(north, c.y);
    }
    EXPECT_TRUE(near(west, 10.670) && near(north, 58.912)) << west << "," << north;
    EXPECT_EQ(ring->GetPointCollection(0, nullptr), sdkr::kNullPointer);
    // Five points starting at index 1 would need a sixth, as 1 + 5 > 5, so the range is refused
    // instead of shortened.
    EXPECT_EQ(points->GetPoints(1, count, 0, corners.data()), sdkr::kOutOfRange);

    g.Reset();
    ASSERT_EQ(byName["T 16/26 Cable laying"]->GetGeometry(g.Address()), 0);
    ASSERT_EQ(g->GetGeometryType(&type), 0);
    EXPECT_EQ(type, sdk::geometry::kGeometryMultiLine);

    SDKRefPtr<IFeatureDataset> dataset;
    ASSERT_EQ(byName["P 7/26 New survey"]->GetDataset(dataset.Address()), 0);
    sdk::SDKAnyHandler cell;
    ASSERT_EQ(dataset->GetProperty(kDatasetName, cell.Get()), 0);
    std::string cellName;
    EXPECT_TRUE(cell.GetString(cellName));
    EXPECT_EQ(cellName, overlayset::kOverlayCells[1]);
    SDKRefPtr<sdk::geometry::IEnvelope> envelope;
    ASSERT_EQ(dataset->GetEnvelope(envelope.Address()), 0);
    std::int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    ASSERT_EQ(envelope->GetCoords(sdk::geometry::kCoordsEngineUnits, &xmin, &ymin, &xmax, &ymax), 0);
    EXPECT_TRUE(near(xmin, demochart::kHarbourCellBox.west) && near(ymax, demochart::kHarbourCellBox.north));
}

// Follows the version list through three states: no manager, a manager with nothing installed, and
// the installed overlay. The stale entry put in beforehand shows that the map is emptied in the
// first two, even when the call fails.
TEST_F(AIOFeatureQueryTest, DatasetVersionsOfTheOverlay)
{
    auto manager = ostrel::OstrelAIOManager::Instance();
    ASSERT_TRUE(manager.Get());
    std::map<std::string, S57_VerifyData> versions{{"stale", {}}};
    EXPECT_EQ(ostrel::GetAIODatasetVersions(nullptr, &versions), sdkr::kNotInitialized);
    EXPECT_TRUE(versions.empty());
    versions["stale"] = {};
    EXPECT_EQ(ostrel::GetAIODatasetVersions(manager.Get(), &versions), 0); // nothing installed
    EXPECT_TRUE(versions.empty());

    InstallOverlay();
    ASSERT_EQ(ostrel::GetAIODatasetVersions(manager.Get(), &versions), 0);
    ASSERT_EQ(versions.size(), 2u);
    for (const char* cell : overlayset::kOverlayCells) {
        SCOPED_TRACE(cell);
        ASSERT_EQ(versions.count(cell), 1u);
        // operator[] would add an empty record for a missing cell, so the count above has to be
        // asserted first.
        const S57_VerifyData& v = versions[cell];
        EXPECT_EQ(v.cellName, cell);
        EXPECT_EQ(v.fileExtension, "000");
        EXPECT_EQ(v.edition, 1);
        EXPECT_EQ(v.updateNumber, 0);
        EXPECT_EQ(v.baseEdition, -1);
        EXPECT_EQ(v.baseUpdate, -1);
        EXPECT_EQ(v.issueDate, 0.0);
        EXPECT_EQ(v.updateDate, 0.0);
    }
    // The entry readers: no entry, a property that is no number.
    std::string text;
    std::uint32_t number = 0;
    EXPECT_EQ(ostrel::GetEntryString({}, kDatasetName, &text), sdkr::kWrongArgument);
    EXPECT_EQ(ostrel::GetEntryNumber({}, kDatasetEdition, &number), sdkr::kWrongArgument);
    SDKRefPtr<ICatalog> catalog;
    ASSERT_EQ(Workspace()->GetCatalog(kCatalogDatasets, catalog.Address()), 0);
    SDKRefPtr<IEnumCatalogEntry> entries;
    ASSERT_EQ(catalog->GetEntries(1, entries.Address()), 0);
    SDKRefPtr<ICatalogEntry> entry;
    ASSERT_EQ(entries->Next(entry.Address()), 0);
    // The entry and the property both exist, but a name is text, so reading it as a number gives
    // kCannotPerform; a property code the entry does not know gives kOutOfRange.
    EXPECT_EQ(ostrel::GetEntryNumber(entry, kDatasetName, &number), sdkr::kCannotPerform);
    EXPECT_EQ(ostrel::GetEntryString(entry, 999, &text), sdkr::kOutOfRange);
}

} // namespace
