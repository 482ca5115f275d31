// Whole chart pictures from imported cells, drawn as a chart view draws them: colours at known places of
// the demo harbour in day, dusk and night at harbour and approach scales, symbols of hazards and lights,
// viewing groups, real harbour and approach cells in day, dusk and night, the empty chart and two
// pictures drawn at once. Pictures go to the test output folder.
#include "engine/IGeoDataSet.h"
#include "engine/IGeoInfoOverlap.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/present/S57Codes.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"

#include "ChartDatabases.h"
#include "ChartPictures.h"
#include "EngineFakes.h"
#include "RealCellSamples.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <thread>

using namespace chartpic;
using present::S52Colour;
namespace dc = demochart;

namespace {

void Save(const ChartPicture& pic, const QString& name)
{
    const QString dir = testsupport::TestOutputDir();
    QDir().mkpath(dir);
    EXPECT_TRUE(pic.image.save(QDir(dir).filePath(name)));
}

ChartView DemoView(std::int32_t scale, std::int32_t scheme)
{
    ChartView v;
    v.scale = scale;
    v.lon = dc::kStartCentre.lon;
    v.lat = dc::kStartCentre.lat;
    v.scheme = scheme;
    return v;
}

// Every fill colour of areas, for telling symbols from the ground they stand on.
std::vector<QRgb> AreaColours(std::int32_t scheme)
{
    std::vector<QRgb> out;
    for (present::ColourToken t : {present::DEPIT, present::DEPVS, present::DEPMS, present::DEPMD,
                                   present::DEPDW, present::LANDA, present::NODTA, present::CHBRN})
        out.push_back(S52Colour(scheme, t));
    return out;
}

// The colours of the no-data backdrop: the fill and its hatching, with the mixes of both along the
// library's smoothed strokes.
std::vector<QRgb> NoDataColours(std::int32_t scheme)
{
    const QRgb a = S52Colour(scheme, present::NODTA), b = S52Colour(scheme, present::CHGRD);
    std::vector<QRgb> out;
    for (int i = 0; i <= 8; ++i) {
        const auto mix = [&](int x, int y) { return (x * (8 - i) + y * i) / 8; };
        out.push_back(qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b))));
    }
    return out;
}

// The most frequent colour in the square of half-size r around p.
QRgb CommonColour(const QImage& image, QPoint p, int r)
{
    std::map<QRgb, int> count;
    for (int y = p.y() - r; y <= p.y() + r; ++y)
        for (int x = p.x() - r; x <= p.x() + r; ++x)
            if (image.rect().contains(x, y))
                ++count[image.pixel(x, y) | 0xFF000000u];
    const auto best = std::max_element(count.begin(), count.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return best == count.end() ? 0u : best->first;
}

void ExpectLayersOfEveryPicture(const ChartPicture& pic)
{
    for (std::int32_t layer : {4100, 5100, 8100})
        EXPECT_NE(std::find(pic.layers.begin(), pic.layers.end(), layer), pic.layers.end()) << layer;
}

TEST(ChartPicture, DemoHarbourColoursAndSymbols)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());

    struct Case {
        std::int32_t scale;
        std::int32_t scheme;
        const char* file;
        bool harbourCellShown; // the 1:12,000 cell is drawn (over the approach cell)
    };
    const Case cases[] = {
        {20000, 0, "demo-20000-day.png", true},   {20000, 3, "demo-20000-dusk.png", true},
        {20000, 4, "demo-20000-night.png", true}, {60000, 0, "demo-60000-day.png", false},
        {60000, 3, "demo-60000-dusk.png", false}, {60000, 4, "demo-60000-night.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ChartPicture pic = DrawChart({db.Get()}, DemoView(c.scale, c.scheme));
        Save(pic, c.file);
        EXPECT_EQ(pic.queryDraw, S_OK);
        EXPECT_EQ(pic.play, S_OK);
        ExpectLayersOfEveryPicture(pic);

        const auto colour = [&](present::ColourToken t) { return S52Colour(c.scheme, t) | 0xFF000000u; };
        struct Place {
            dc::GeoPoint at;
            present::ColourToken expected;
            const char* what;
            bool approachScale; // checked at 1:60,000 too (the town's name covers the town there)
        };
        const Place places[] = {
            {dc::kIslandLand, present::LANDA, "island", true},
            {dc::kTownLand, present::CHBRN, "built-up area of the town", false},
            {dc::kHarbourDeepWater, present::DEPDW, "deep water in the harbour cell", true},
            {dc::kShallowWater, present::DEPMS, "bank inside the safety contour", true},
            {dc::kStartCentre, present::DEPMD, "fairway between safety and deep contour", true},
        };
        for (const Place& p : places) {
            const QPoint px = pic.Pixel(p.at.lon, p.at.lat);
            if (!pic.image.rect().contains(px) || (c.scale == 60000 && !p.approachScale))
                continue;
            // (names stand in the middle of their areas: the colour around the place)
            const QRgb found = CommonColour(pic.image, px, 8);
            EXPECT_TRUE(SameColour(found, colour(p.expected)))
                << p.what << " at " << px.x() << "," << px.y() << ": " << std::hex << found << " expected "
                << colour(p.expected);
        }
        if (c.scale == 60000) {
            EXPECT_TRUE(SameColour(pic.At(dc::kApproachDeepWater.lon, dc::kApproachDeepWater.lat),
                                   colour(present::DEPDW)));
        }

        // The wreck and the lights leave marks that are no area colour around their positions.
        const std::vector<QRgb> ground = AreaColours(c.scheme);
        for (const dc::GeoPoint& at : {dc::kWreck, dc::kIslandLight, dc::kSectorLight}) {
            const QPoint px = pic.Pixel(at.lon, at.lat);
            EXPECT_GE(OtherPixels(pic.image, px, 12, ground), 10) << at.lon << " " << at.lat;
        }

        // The picture record: the datasets drawn, the one shown at the centre, no overlapping data.
        std::int32_t count = 0;
        IUnknown* identity = nullptr;
        ASSERT_EQ(db->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
        EXPECT_EQ(pic.info->GetDataSetCount(identity, &count), S_OK);
        EXPECT_EQ(count, c.harbourCellShown ? 2 : 1);
        GUID at;
        EXPECT_EQ(pic.info->GetDataSetAt(identity, 960, 540, &at), S_OK);
        EXPECT_EQ(ce::CellNameOf(at), c.harbourCellShown ? dc::kHarbourCellName : dc::kApproachCellName);
        const QPoint approachOnly = pic.Pixel(dc::kApproachDeepWater.lon, dc::kApproachDeepWater.lat);
        if (pic.image.rect().contains(approachOnly)) {
            EXPECT_EQ(pic.info->GetDataSetAt(identity, approachOnly.x(), approachOnly.y(), &at), S_OK);
            EXPECT_EQ(ce::CellNameOf(at), dc::kApproachCellName);
        }
        std::int32_t overlap = -1;
        RefPtr<IGeoInfoOverlap> overlapIface = pic.info.As<IGeoInfoOverlap>();
        ASSERT_TRUE(overlapIface);
        EXPECT_EQ(overlapIface->GetOverlap(&overlap), S_OK);
        EXPECT_EQ(overlap, 0);
        Variant contour;
        EXPECT_EQ(pic.info->GetValue(identity, ce::MakeDatasetKey(dc::kApproachCellName),
                                     kGeoInfoSafetyContour, &contour),
                  S_OK);
        EXPECT_EQ(contour.ToDouble(), 10.0);
        identity->Release();
    }
}

TEST(ChartPicture, SwitchedOffViewingGroupsAreNotDrawn)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    const std::vector<QRgb> ground = AreaColours(0);
    ChartView v = DemoView(20000, 0);
    const ChartPicture all = DrawChart({db.Get()}, v);
    v.groupsOff = {27070}; // lights
    const ChartPicture noLights = DrawChart({db.Get()}, v);
    const QPoint light = all.Pixel(dc::kIslandLight.lon, dc::kIslandLight.lat);
    EXPECT_GE(OtherPixels(all.image, light, 12, ground), 10);
    EXPECT_LT(OtherPixels(noLights.image, light, 12, ground), OtherPixels(all.image, light, 12, ground));

    // Every group off: the coverage is still recorded, nothing else is drawn over the backdrop.
    v.groupsOff.clear();
    v.allGroupsOff = true;
    const ChartPicture none = DrawChart({db.Get()}, v);
    Save(none, "demo-groups-off.png");
    EXPECT_EQ(OtherPixels(none.image, none.image.rect().center(), 1000, NoDataColours(0)), 0);
    std::int32_t count = 0;
    EXPECT_EQ(none.info->GetDatabaseCount(&count), S_OK);
    EXPECT_EQ(count, 1);
}

TEST(ChartPicture, EmptyDatabaseDrawsTheBackdropAndEveryLayer)
{
    chartdb::TestDatabase db("Empty", {});
    ASSERT_TRUE(db.Get());
    const ChartPicture pic = DrawChart({db.Get()}, DemoView(20000, 0));
    Save(pic, "empty-chart.png");
    EXPECT_EQ(pic.queryDraw, S_OK);
    EXPECT_EQ(pic.play, S_OK);
    ExpectLayersOfEveryPicture(pic);
    // Nothing but the no-data colour and its hatching.
    EXPECT_EQ(OtherPixels(pic.image, pic.image.rect().center(), 1000, NoDataColours(0)), 0);
    std::int32_t count = -1;
    EXPECT_EQ(pic.info->GetDatabaseCount(&count), S_OK);
    EXPECT_EQ(count, 0);
}

TEST(ChartPicture, NoDatabaseStillReportsEveryLayer)
{
    const ChartPicture pic = DrawChart({}, DemoView(20000, 0));
    EXPECT_EQ(pic.queries, 0);
    EXPECT_EQ(pic.play, S_OK);
    ExpectLayersOfEveryPicture(pic);
}

TEST(ChartPicture, TwoPicturesAtOnceEqualTheSameDrawnAlone)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    const ChartView a = DemoView(20000, 0);
    ChartView b = DemoView(60000, 4);
    b.rotation = 30.0;
    const ChartPicture aloneA = DrawChart({db.Get()}, a);
    const ChartPicture aloneB = DrawChart({db.Get()}, b);
    Save(aloneB, "demo-60000-night-rotated.png");
    for (int round = 0; round < 3; ++round) {
        ChartPicture together[2];
        std::thread first([&] { together[0] = DrawChart({db.Get()}, a); });
        std::thread second([&] { together[1] = DrawChart({db.Get()}, b); });
        first.join();
        second.join();
        EXPECT_EQ(together[0].image, aloneA.image);
        EXPECT_EQ(together[1].image, aloneB.image);
    }
}

// A chart view's library keeps what it projected for the next picture: moved, zoomed, resized, turned
// and back again, each picture is the one a new library draws.
TEST(ChartPicture, AKeptLibraryDrawsEachViewAsANewOne)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    KeptDrawing view;

    const ChartView harbour = DemoView(20000, 0);
    ChartView moved = harbour;
    moved.lon += 0.01;
    moved.lat -= 0.005;
    ChartView resized = harbour;
    resized.width = 800;
    resized.height = 600;
    ChartView turned = harbour;
    turned.rotation = 30.0;
    ChartView denser = harbour;
    denser.pixelsPerMetre = 5000;
    const ChartView views[] = {harbour, moved,  harbour, DemoView(60000, 0), resized, turned,
                               turned,  denser, harbour};
    for (std::size_t i = 0; i < std::size(views); ++i) {
        SCOPED_TRACE(i);
        const ChartPicture kept = DrawChart({db.Get()}, views[i], &view);
        const ChartPicture fresh = DrawChart({db.Get()}, views[i]);
        EXPECT_EQ(kept.queryDraw, S_OK);
        EXPECT_EQ(kept.image, fresh.image);
    }
}

TEST(ChartPicture, DrawObjectPaintsOneObject)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    RefPtr<IGeoObject> wreck;
    {
        RefPtr<IGeoDataSet> ds;
        ASSERT_EQ(db->OpenDataSet(ce::MakeDatasetKey(dc::kHarbourCellName), ds.Put()), S_OK);
        RefPtr<IGeoObjectIterator> it;
        ASSERT_EQ(ds->GetObjectIterator(present::s57::WRECKS, 0, it.Put()), S_OK);
        ASSERT_EQ(it->Next(1, wreck.Put(), nullptr), S_OK);
    }
    RefPtr<IGeoPresentationSet> set = testpresentation::NewPresentationSet();
    RefPtr<IGeoPresentationLibrary> library;
    RefPtr<IGeoDraw> drawer;
    ASSERT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    ASSERT_EQ(set->GetDrawer(drawer.Put()), S_OK);
    RefPtr<IGeoProjection2> projection = NewProjection();
    const TGeoProjectionInit init = State(20000, dc::kWreck.lon, dc::kWreck.lat);
    ASSERT_EQ(projection->PutInit(&init), S_OK);
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    GeoDrawContext context;
    context.device = &painter;
    context.image = &image;
    context.left = -100;
    context.top = 60;
    context.right = 100;
    context.bottom = -60;
    context.drawer = drawer.Get();
    context.projection = projection.Get();

    EXPECT_EQ(library->DrawObject(wreck.Get(), &context, nullptr), S_OK);
    RefPtr<StubGeoObject> stub = MakeComObject<StubGeoObject>(present::s57::WRECKS);
    EXPECT_EQ(library->DrawObject(stub.Get(), &context, nullptr), E_INVALIDARG); // no geometry
    EXPECT_EQ(library->DrawObject(nullptr, &context, nullptr), E_INVALIDARG);
    EXPECT_EQ(library->DrawObject(wreck.Get(), nullptr, nullptr), E_POINTER);
    ASSERT_EQ(drawer->Play(&context, nullptr), S_OK);
    drawer->End();
    painter.end();
    // The wreck's symbol at the centre, nothing else anywhere.
    const std::vector<QRgb> white = {qRgb(255, 255, 255)};
    EXPECT_GE(OtherPixels(image, QPoint(100, 60), 12, white), 10);
    EXPECT_EQ(OtherPixels(image, QPoint(20, 20), 15, white), 0);
}

// ---- real cells ----

using chartdb::ForEachObject;

using namespace cellsamples;

// The Homer harbour cell (1:12,000) inside its approach cell (1:90,000), each shown at a scale that
// selects it, in day, dusk and night.
TEST(ChartPicture, RealHarbourCell)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT");
    CORVI_REQUIRE_SHARED(approach, "enc/US4AK4PH_ENC_ROOT");
    chartdb::TestDatabase db("Homer", {harbour, approach});
    ASSERT_TRUE(db.Get());

    struct View {
        const char* cell; // the cell drawn at the centre, whose objects are checked
        std::int32_t scale;
        double lon;
        double lat;
    };
    const View views[] = {
        {"US5AK5SI", 20000, -151.43, 59.595}, // the harbour and the spit
        {"US4AK4PH", 60000, -151.45, 59.58},  // Kachemak Bay off Homer
    };
    const std::pair<std::int32_t, const char*> schemes[] = {{0, "day"}, {3, "dusk"}, {4, "night"}};
    const double shallow = 2.0, safety = 10.0;

    for (const View& view : views)
        for (const auto& [scheme, schemeName] : schemes) {
            const std::string name =
                std::string(view.cell) + "-" + std::to_string(view.scale) + "-" + schemeName + ".png";
            SCOPED_TRACE(name);
            ChartView v;
            v.scale = view.scale;
            v.lon = view.lon;
            v.lat = view.lat;
            v.scheme = scheme;
            v.shallow = shallow;
            v.safety = safety;
            v.deep = safety;
            // The data-quality patterns lie over whole cells: switched off.
            v.groupsOff = {31010};
            const ChartPicture pic = DrawChart({db.Get()}, v);
            // The areas' colours are sampled in the same view without the symbols of rocks, wrecks and
            // obstructions, which the library draws over several millimetres, and without the soundings,
            // whose figures stand thick on the shallow banks.
            ChartView bare = v;
            bare.groupsOff.push_back(34050);
            bare.groupsOff.push_back(33010);
            bare.textGroups = 0x1; // texts move a short way about the symbols, onto the places sampled
            const ChartPicture areasOnly = DrawChart({db.Get()}, bare);
            Save(pic, QString::fromStdString(name));
            EXPECT_EQ(pic.queryDraw, S_OK);
            EXPECT_EQ(pic.play, S_OK);
            ExpectLayersOfEveryPicture(pic);

            IUnknown* identity = nullptr;
            ASSERT_EQ(db->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
            GUID at;
            EXPECT_EQ(pic.info->GetDataSetAt(identity, 960, 540, &at), S_OK);
            EXPECT_EQ(ce::CellNameOf(at), view.cell);
            identity->Release();

            GeoRect window;
            TMSRect inner{-900, 500, 900, -500};
            ASSERT_EQ(pic.projection->ProjRectToGeo(&inner, &window, 1), S_OK);
            // Places sampled lie four pixels inside their area (measured along the parallel).
            const double metresPerPixel = view.scale / 3780.0;
            const std::int32_t margin =
                deg2nrm(4 * metresPerPixel / (111320.0 * std::cos(view.lat * 3.14159265358979 / 180.0)));

            // Land, deep water and the water inside the safety contour, in the shade of its depth
            // (four shades: very shallow down to the shallow contour, medium shallow below).
            using Expect = std::function<std::optional<present::ColourToken>(IGeoObject*)>;
            const Expect land = [](IGeoObject*) { return present::LANDA; };
            const Expect deep = [&](IGeoObject* o) -> std::optional<present::ColourToken> {
                if (Number(o, present::s57::DRVAL1).value_or(-1.0) >= safety)
                    return present::DEPDW;
                return std::nullopt;
            };
            const Expect shallowWater = [&](IGeoObject* o) -> std::optional<present::ColourToken> {
                const auto d1 = Number(o, present::s57::DRVAL1), d2 = Number(o, present::s57::DRVAL2);
                if (!d1 || !d2 || *d1 < 0.0 || *d2 <= 0.0 || *d2 > safety)
                    return std::nullopt;
                return *d1 >= shallow && *d2 > shallow ? present::DEPMS : present::DEPVS;
            };
            const struct {
                const char* what;
                std::int32_t objl;
                Expect expected;
            } areas[] = {
                {"land", present::s57::LNDARE, land},
                {"deep water", present::s57::DEPARE, deep},
                {"shallow water", present::s57::DEPARE, shallowWater},
            };
            for (const auto& area : areas) {
                const std::vector<ExpectedColour> places =
                    InsidePoints(db.Get(), view.cell, area.objl, area.expected, window, margin);
                ASSERT_GE(places.size(), 5u) << area.what;
                int matching = 0;
                for (const ExpectedColour& p : places)
                    matching += SameColour(areasOnly.At(nrm2deg(p.at.lon), nrm2deg(p.at.lat)),
                                           S52Colour(scheme, p.colour))
                                    ? 1
                                    : 0;
                // Soundings, texts, symbols and patterns stand on some of the places.
                EXPECT_GE(matching * 10, static_cast<int>(places.size()) * 7)
                    << area.what << ": " << matching << " of " << places.size();
            }

            // Lights and a wreck (or, where the window has none, an obstruction or rock) leave marks
            // that are no area colour around their positions.
            const std::vector<QRgb> ground = AreaColours(scheme);
            std::vector<GeoPoint> hazards =
                PointsShown(db.Get(), view.cell, present::s57::WRECKS, v.scale, window);
            for (std::int32_t objl : {present::s57::OBSTRN, present::s57::UWTROC})
                if (hazards.empty())
                    hazards = PointsShown(db.Get(), view.cell, objl, v.scale, window);
            const std::vector<GeoPoint> lights =
                PointsShown(db.Get(), view.cell, present::s57::LIGHTS, v.scale, window);
            EXPECT_FALSE(hazards.empty());
            EXPECT_FALSE(lights.empty());
            std::vector<GeoPoint> marked = hazards;
            marked.insert(marked.end(), lights.begin(), lights.end());
            for (const GeoPoint& p : marked) {
                const QPoint px = pic.Pixel(nrm2deg(p.lon), nrm2deg(p.lat));
                EXPECT_GE(OtherPixels(pic.image, px, 12, ground), 10)
                    << nrm2deg(p.lon) << " " << nrm2deg(p.lat);
            }
        }
}

// Real cells of every kind at scales that show them, in the standard display (the full display is what the
// other pictures draw): no object falls to the unknown-object marks, so each picture is the same with them
// switched off.
TEST(ChartPicture, RealCellsShowNoUnknownObjects)
{
    CORVI_REQUIRE_SHARED(homer, "enc/US5AK5SI_ENC_ROOT");
    CORVI_REQUIRE_SHARED(homerApproach, "enc/US4AK4PH_ENC_ROOT");
    CORVI_REQUIRE_SHARED(portGraham, "enc/US5AK5PF_ENC_ROOT");
    CORVI_REQUIRE_SHARED(cookInlet, "enc/US3AK12M_ENC_ROOT");
    CORVI_REQUIRE_SHARED(chesapeake, "enc/US4MD81M");
    chartdb::TestDatabase db("Real", {homer, homerApproach, portGraham, cookInlet, chesapeake});
    ASSERT_TRUE(db.Get());

    struct View {
        const char* file;
        std::int32_t scale;
        double lon;
        double lat;
        bool standardOnly; // the "other" category switched off
    };
    const View views[] = {
        {"real-homer-harbour-12000.png", 12000, -151.415, 59.605, false},
        {"real-homer-harbour-12000-standard.png", 12000, -151.415, 59.605, true},
        {"real-homer-approach-60000.png", 60000, -151.45, 59.58, false},
        {"real-port-graham-20000.png", 20000, -151.87, 59.36, false},
        {"real-cook-inlet-250000.png", 250000, -152.2, 59.6, false},
        {"real-chesapeake-60000.png", 60000, -76.45, 38.65, false},
        {"real-chesapeake-60000-standard.png", 60000, -76.45, 38.65, true},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.file);
        ChartView v;
        v.scale = view.scale;
        v.lon = view.lon;
        v.lat = view.lat;
        if (view.standardOnly)
            v.categoriesOff = {30000};
        const ChartPicture shown = DrawChart({db.Get()}, v);
        Save(shown, view.file);
        EXPECT_EQ(shown.queryDraw, S_OK);
        v.showUnknown = false;
        const ChartPicture hidden = DrawChart({db.Get()}, v);
        EXPECT_EQ(shown.image, hidden.image);
    }
}

} // namespace
