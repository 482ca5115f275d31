// The objects a library would draw in a small square (object search), and an object's projected geometry
// within a rectangle.
#include "engine/ChartEngineClasses.h"
#include "engine/IEnumVisibleObjects.h"
#include "engine/IGeoDatabaseQuery.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/present/S57Codes.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/MapMetrics.h"
#include "platform/geodesy/cmgbase.h"

#include "ChartDatabases.h"
#include "EngineObjects.h"
#include "PresentationObjects.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace dc = demochart;
namespace s = present::s57;

namespace {

// Fixture for searching what is drawn at a place: a projection centred on the shoal, the S52
// library, and ClassesAt, which runs a database query over a small square and lets the library
// enumerate the objects visible in it. The database is shared by the suite; library and projection
// are new for each test.
class VisibleObjectsOf : public testing::Test {
protected:
    // Built once for the suite and shared by its tests, which just read from it.
    static void SetUpTestSuite() { db_ = new chartdb::TestDatabase("Demo", chartdb::DemoCells()); }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }
    void SetUp() override
    {
        // Checked here because a failure while the suite was being set up would otherwise appear
        // as a null dereference in a test.
        ASSERT_TRUE(db_ && db_->Get());
        // Needed before CoCreateInstance can find CLSID_GeoViewingGroups in the viewing-group
        // test.
        RegisterChartEngineClasses();
        RefPtr<IGeoPresentationSet> set = testpresentation::NewPresentationSet();
        ASSERT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library_.Put()), S_OK);
        projection_ = NewProjection();
        // The 12000 and the centre fix how far a projected unit reaches on the ground, so the
        // square sizes used in the tests depend on them.
        const TGeoProjectionInit init = State(12000, dc::kShoal.lon, dc::kShoal.lat);
        ASSERT_EQ(projection_->PutInit(&init), S_OK);
    }
    TMSPoint Projected(const dc::GeoPoint& p)
    {
        const GeoPoint g{deg2nrm(p.lon), deg2nrm(p.lat)};
        TMSPoint out{};
        EXPECT_EQ(projection_->GeoToProj(&g, &out, 1), S_OK);
        return out;
    }
    // Classes of the objects shown in the square of `r` around a place, in enumeration order.
    std::vector<std::int32_t> ClassesAt(const dc::GeoPoint& p, int r, IGeoViewingGroups* groups = nullptr,
                                        std::vector<RefPtr<IGeoObject>>* objects = nullptr)
    {
        const TMSPoint c = Projected(p);
        // `r` is the half side in projected units: 10 gives a square of 20 by 20 around the place.
        const TMSRect square{c.x - r, c.y - r, c.x + r, c.y + r};
        GeoRect area;
        projection_->ProjRectToGeo(&square, &area, 1);
        GeoCover cover;
        GeoCover__asn_GeoRect(&cover, &area);
        RefPtr<IGeoDatabaseQuery> q;
        EXPECT_EQ((*db_)->CreateQuery(q.Put()), S_OK);
        // Viewing groups are handed to the query before it is opened. Without them Prepare is not
        // called at all.
        if (groups) {
            EXPECT_EQ(q->Prepare(groups), S_OK);
        }
        EXPECT_EQ(q->OpenByScales(&cover, 10000, 12000, kQueryNoUpperScale), S_OK);
        EXPECT_EQ(q->Execute(0), S_OK);
        GeoDrawContext context;
        // The same square as the query area. The query supplies the candidates from the database,
        // and the library decides which of them would be drawn inside the square.
        context.left = square.left;
        context.top = square.top;
        context.right = square.right;
        context.bottom = square.bottom;
        context.projection = projection_.Get();
        IGeoDatabaseQuery* queries[] = {q.Get()};
        RefPtr<IEnumVisibleObjects> e;
        EXPECT_EQ(library_->GetVisibleObjectsExt(queries, 1, &context, nullptr, e.Put()), S_OK);
        std::vector<std::int32_t> classes;
        if (!e)
            return classes;
        // Starts non-null so that the check sees Next clear it. Next has to be refused until Open
        // is called.
        IGeoObject* none = reinterpret_cast<IGeoObject*>(1);
        EXPECT_EQ(e->Next(&none), E_UNEXPECTED); // not open yet
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(e->Open(), S_OK);
        RefPtr<IGeoObject> object;
        // Codes and objects are appended in the same turn, so index i in `objects` is the object
        // whose class is at index i in the result; ScreenMetricsWithinARectangle depends on that.
        while (e->Next(object.Put()) == S_OK) {
            std::int32_t code = 0;
            object->GetClassCode(&code);
            classes.push_back(code);
            if (objects)
                objects->push_back(object);
        }
        // Asking again past the end must repeat S_FALSE, not fail or start over.
        EXPECT_EQ(e->Next(object.Put()), S_FALSE);
        EXPECT_EQ(e->Close(), S_OK);
        return classes;
    }
    static bool Has(const std::vector<std::int32_t>& v, std::int32_t code)
    {
        return std::find(v.begin(), v.end(), code) != v.end();
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static inline chartdb::TestDatabase* db_ = nullptr;
    RefPtr<IGeoPresentationLibrary> library_;
    RefPtr<IGeoProjection2> projection_;
};

} // namespace

TEST_F(VisibleObjectsOf, TheMarksInTheSquare)
{
    const std::vector<std::int32_t> buoy = ClassesAt(dc::kCardinalBuoy, 10);
    // The buoy, its light and the depth area beneath are found together: the search returns each
    // object drawn there, not just the topmost.
    EXPECT_TRUE(Has(buoy, s::BOYCAR));
    EXPECT_TRUE(Has(buoy, s::LIGHTS));
    EXPECT_TRUE(Has(buoy, s::DEPARE));
    EXPECT_FALSE(Has(buoy, s::OBSTRN));
    EXPECT_TRUE(Has(ClassesAt(dc::kWreck, 10), s::WRECKS));
    EXPECT_TRUE(Has(ClassesAt(dc::kObstruction, 10), s::OBSTRN));
    // 160 m from the sounding and the contour on the bank: only the depth area and the data-quality area
    // (whose pattern covers it).
    std::vector<std::int32_t> water = ClassesAt(dc::kShallowWater, 3);
    // The order of enumeration is not part of this check, so the codes are sorted. The expected
    // list has to stay in ascending code order too.
    std::sort(water.begin(), water.end());
    EXPECT_EQ(water, (std::vector<std::int32_t>{s::DEPARE, s::M_QUAL}));
    // A square that takes in the bank top takes its sounding as well.
    EXPECT_TRUE(Has(ClassesAt(dc::kShoal, 10), s::SOUNDG));
}

TEST_F(VisibleObjectsOf, WhatTheViewingGroupsHideIsNotFound)
{
    RefPtr<IGeoViewingGroups> groups;
    ASSERT_EQ(CoCreateInstance(CLSID_GeoViewingGroups, &groups), S_OK);
    ASSERT_EQ(groups->Bind(db_->Get()), S_OK);
    ASSERT_EQ(groups->Init(), S_OK);
    // Switches off the group 27010, which takes the cardinal buoy out of the result. Its light is
    // still found below, so the switch does not reach the other objects at the same place.
    ASSERT_EQ(groups->Switch(0, 27010, 0), S_OK);
    const std::vector<std::int32_t> buoy = ClassesAt(dc::kCardinalBuoy, 10, groups.Get());
    EXPECT_FALSE(Has(buoy, s::BOYCAR));
    EXPECT_TRUE(Has(buoy, s::LIGHTS));
}

TEST_F(VisibleObjectsOf, BadArguments)
{
    RefPtr<IEnumVisibleObjects> e;
    GeoDrawContext context;
    // The context is valid here, so the null output alone is at fault. The next call turns that
    // round.
    EXPECT_EQ(library_->GetVisibleObjectsExt(nullptr, 0, &context, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(library_->GetVisibleObjectsExt(nullptr, 0, nullptr, nullptr, e.Put()), E_POINTER);
    EXPECT_EQ(library_->GetVisibleObjectsExt(nullptr, 0, &context, nullptr, e.Put()),
              E_INVALIDARG); // no projection
    // With a projection set, a null query list with a count of zero is valid and gives an
    // enumeration that opens and ends at once.
    context.projection = projection_.Get();
    EXPECT_EQ(library_->GetVisibleObjectsExt(nullptr, 0, &context, nullptr, e.Put()), S_OK);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Open(), S_OK);
    RefPtr<IGeoObject> object;
    EXPECT_EQ(e->Next(object.Put()), S_FALSE);
}

TEST_F(VisibleObjectsOf, ScreenMetricsWithinARectangle)
{
    std::vector<RefPtr<IGeoObject>> objects;
    const std::vector<std::int32_t> classes = ClassesAt(dc::kCardinalBuoy, 10, nullptr, &objects);
    RefPtr<IGeoObject> buoy, area;
    // Objects are picked by the index shared with `classes`. If a class occurs more than once, the
    // last one is used.
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (classes[i] == s::BOYCAR)
            buoy = objects[i];
        if (classes[i] == s::DEPARE)
            area = objects[i];
    }
    ASSERT_TRUE(buoy && area);
    const TMSPoint c = Projected(dc::kCardinalBuoy);
    // A GeoRect holding projected coordinates, not degrees: west and east are x, south and north
    // are y.
    const GeoRect around{c.x - 50, c.y - 50, c.x + 50, c.y + 50};
    TMapMetrics m;
    ASSERT_EQ(buoy->GetScreenMetrics(projection_.Get(), &around, &m), S_OK);
    EXPECT_EQ(m.type, kMetricsPoint);
    ASSERT_EQ(m.points.size(), 1u);
    EXPECT_EQ(m.points[0], c);
    // Starts 100 units from the buoy, so the point lies outside. `m` still holds the earlier
    // result, and the check on its type shows that a miss resets it.
    const GeoRect elsewhere{c.x + 100, c.y + 100, c.x + 200, c.y + 200};
    EXPECT_EQ(buoy->GetScreenMetrics(projection_.Get(), &elsewhere, &m), S_FALSE);
    EXPECT_EQ(m.type, kMetricsNone);
    // The area is cut to the rectangle.
    ASSERT_EQ(area->GetScreenMetrics(projection_.Get(), &around, &m), S_OK);
    EXPECT_EQ(m.type, kMetricsArea);
    ASSERT_FALSE(m.polylines.empty());
    // Edges are allowed, since cutting the area places new points exactly on the rectangle's
    // sides.
    for (const TMSPoint& p : m.points) {
        EXPECT_GE(p.x, around.west);
        EXPECT_LE(p.x, around.east);
        EXPECT_GE(p.y, around.south);
        EXPECT_LE(p.y, around.north);
    }
    EXPECT_EQ(buoy->GetScreenMetrics(nullptr, &around, &m), E_POINTER);
}
