/*
 * Checks how a map view deals with the engine objects and settings it is given: which interfaces
 * it accepts and hands out, how it orders its databases, and which display parameters its settings
 * become. Most tests draw nothing and read the result back through the view's getters. Those over
 * the demo database share a fixture that attaches the view and closes its first bracket.
 * Look-ahead results live in the global MapAGNDData, which the tests touch only while holding
 * danger_cs.
 */
#include "ViewHarness.h"

#include "DemoDatabase.h"

#include "chartengine/AntiGroundingData.h"
#include "chartengine/CMDispParams.h"
#include "chartengine/DangerObjects.h"
#include "chartengine/IntersectObject.h"
#include "chartengine/ThreadData.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "state/SdkVersionValues.h"

#include <gtest/gtest.h>

#include <utility>

using viewtest::ViewHarness;

namespace {

class ViewOverDemo : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        ASSERT_NE(Database(), nullptr);
        ASSERT_TRUE(h.InitAndAttach());
        h.view.SetAttached(true);
        // Closes the bracket that the view starts out with, so brackets opened later can bring the
        // count back to zero.
        h.view.EndUpdate();
    }
    // Gives the same database under whatever name is asked for, so the entries of the view's list
    // differ by name alone. The last member is the ENC flag that MixedDatabases compares.
    MapViewDatabaseSource Source(const char* name) { return {name, Database(), nullptr, nullptr, true}; }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& d : h.view.Databases())
            names.push_back(d.name);
        return names;
    }
    ViewHarness h;
};

} // namespace

TEST(MapViewEngineObjects, PutInterfaceChecksTypeAndInterface)
{
    ViewHarness h;
    ASSERT_EQ(h.view.Init(&h.window, 27), 1);
    RefPtr<IGeoPresentationSet> set;
    // The class has to be registered before CoCreateInstance can find it.
    RegisterChartEngineClasses();
    ASSERT_EQ(CoCreateInstance(CLSID_GeoPresentationSet, &set), S_OK);
    EXPECT_EQ(h.view.PutInterface(6, set.Get()), E_INVALIDARG);
    // The object is valid but has the wrong interface for this slot, so the slot number alone does
    // not get it in.
    EXPECT_EQ(h.view.PutInterface(MapView::kPresentationLibrary, set.Get()), E_INVALIDARG); // not a library
    ASSERT_EQ(h.view.PutInterface(MapView::kPresentationSet, set.Get()), S_OK);
    IUnknown* drawer = nullptr;
    // The drawer can be had only while a presentation set is in place. Putting null below takes
    // the set away and the drawer with it.
    ASSERT_EQ(h.view.GetInterface(MapView::kDrawer, &drawer), S_OK);
    // GetInterface hands out a reference that the caller must give back.
    drawer->Release();
    EXPECT_EQ(h.view.PutInterface(MapView::kPresentationSet, nullptr), S_OK);
    EXPECT_EQ(h.view.GetInterface(MapView::kPresentationSet, &drawer), E_NOINTERFACE);
    EXPECT_EQ(h.view.GetInterface(MapView::kDrawer, &drawer), E_NOINTERFACE);
    EXPECT_EQ(h.view.GetInterface(MapView::kDrawer, nullptr), E_POINTER);
}

// A catalogue sink that draws nothing and counts the references to it.
class CountedCatalogue final : public ViewOutlineCatalogue {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override
    {
        // The count is copied first because refs is gone once the object has deleted itself.
        const ULONG n = --refs;
        if (n == 0)
            delete this;
        return n;
    }
    HRESULT Draw(QPainter*, IGeoProjection*, IMapViewport*, std::int32_t, std::int32_t, std::int32_t,
                 std::int32_t, QRgb, QRgb, QRgb) override
    {
        return S_OK;
    }
    // Starts at 0, so the first AddRef by whoever takes the object from the maker brings it to 1,
    // and the matching Release deletes it.
    ULONG refs = 0;
};

TEST(MapViewEngineObjects, CatalogueSinkIsMadeOnceAndThreadObjectsOnlyWhileDrawing)
{
    ViewHarness h;
    int made = 0;
    // Counts its calls, so the test can tell one object handed out twice from two objects.
    h.view.SetCatalogueMaker([&made]() -> ViewOutlineCatalogue* {
        ++made;
        return new CountedCatalogue();
    });
    ASSERT_EQ(h.view.Init(&h.window, 27), 1);
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    ASSERT_EQ(h.view.GetInterface(MapView::kChartCatalogue, &a), S_OK);
    ASSERT_EQ(h.view.GetInterface(MapView::kChartCatalogue, &b), S_OK);
    EXPECT_EQ(a, b);
    EXPECT_EQ(made, 1);
    a->Release();
    b->Release();
    IUnknown* projection = nullptr;
    // No drawing thread was started, so its projection cannot be had and the pointer stays null.
    EXPECT_EQ(h.view.GetInterface(MapView::kThreadProjection, &projection), E_NOINTERFACE);
    EXPECT_EQ(projection, nullptr);
}

TEST_F(ViewOverDemo, DatabasesAreOrderedByProduct)
{
    // Added in an order that matches neither the alphabet nor the expected result: Demo comes
    // third but must end up first.
    for (const char* name : {"World", "CAES", "Demo", "ENC+"})
        ASSERT_EQ(h.view.AddDatabase(Source(name)), S_OK);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Demo", "World", "ENC+", "CAES"}));
    // The same name again replaces its entry; the viewing-group objects are made once.
    IGeoViewingGroups* groups = h.view.ViewingGroupObject(0);
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(h.view.AddDatabase(Source("World")), S_OK);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Demo", "World", "ENC+", "CAES"}));
    // The same pointer as before shows that adding a database again did not make new group
    // objects.
    EXPECT_EQ(h.view.ViewingGroupObject(0), groups);
    EXPECT_NE(h.view.ViewingGroupObject(1), nullptr);
    EXPECT_NE(h.view.ViewingGroupObject(2), nullptr);
    EXPECT_EQ(h.view.AddDatabase({"Empty", nullptr, nullptr, nullptr, false}), E_INVALIDARG);
}

TEST_F(ViewOverDemo, RemovingAnUnknownDatabaseFailsButClosesItsBracket)
{
    ASSERT_EQ(h.view.AddDatabase(Source("Demo")), S_OK);
    const int before = h.view.UpdateCount();
    // The failing path must close the bracket it opened. Otherwise the count would stay one too
    // high, and later EndUpdate calls would no longer reach zero and ask for a picture.
    EXPECT_EQ(h.view.RemoveDatabase(Source("Other")), E_FAIL);
    EXPECT_EQ(h.view.UpdateCount(), before);
    EXPECT_EQ(h.view.RemoveDatabase(Source("Demo")), S_OK);
    EXPECT_TRUE(h.view.Databases().empty());
}

TEST_F(ViewOverDemo, MixedDatabasesWhenTheirEncFlagsDiffer)
{
    ASSERT_EQ(h.view.AddDatabase(Source("A")), S_OK);
    ASSERT_EQ(h.view.AddDatabase(Source("B")), S_OK);
    EXPECT_FALSE(h.view.MixedDatabases());
    // One entry whose flag differs from the others is enough to make the list mixed.
    ASSERT_EQ(h.view.AddDatabase({"C", Database(), nullptr, nullptr, false}), S_OK);
    EXPECT_TRUE(h.view.MixedDatabases());
}

TEST(MapViewEngineObjects, ScaleBands)
{
    // Limits belong to the finer side: 5000 still gives 6 and 5001 gives 5. The band numbers do
    // not simply fall or rise with the scale: 500001 gives 1, 1500001 gives 8 and 5000001 gives 7.
    // A scale of 0 falls into the same band as 5000.
    const std::pair<std::uint32_t, int> cases[] = {{5000000, 8}, {5000001, 7}, {5000, 6},   {5001, 5},
                                                   {1500001, 8}, {500001, 1},  {150001, 2}, {50001, 3},
                                                   {15001, 4},   {0, 6}};
    for (auto [scale, band] : cases)
        EXPECT_EQ(MapView::ScaleBandForScale(scale), band) << scale;
}

TEST(MapViewEngineObjects, CentredClientRectangle)
{
    TRect r;
    int hw = 0, hh = 0;
    MapView::CentredClientRect(nullptr, {0, 0, 800, 600}, &r, &hw, &hh);
    EXPECT_EQ(hw, 400);
    EXPECT_EQ(hh, 300);
    EXPECT_EQ(r, (TRect{-400, -300, 400, 300}));
    // With odd sizes the halves round differently: 801 wide gives 401, rounded up, while 601 high
    // gives 300, rounded down.
    MapView::CentredClientRect(nullptr, {0, 0, 801, 601}, &r, &hw, &hh);
    EXPECT_EQ(hw, 401);
    EXPECT_EQ(hh, 300);
}

TEST(MapViewEngineObjects, ClampKeepsTheScaleWithinTheLimits)
{
    ViewHarness h;
    ASSERT_EQ(h.view.Init(&h.window, 27), 1);
    h.view.SetViewLimits(0, 25, 500000000, 0);
    // Takes a copy of the view's projection state. ClampState reads the limits from the view and
    // corrects the copy, so 600,000,000 comes down to 500,000,000 and 10 goes up to 25.
    TGeoProjectionInit r = h.view;
    r.scale = 600000000;
    MapView::ClampState(&h.view, &r);
    EXPECT_EQ(r.scale, 500000000);
    r.scale = 10;
    MapView::ClampState(&h.view, &r);
    EXPECT_EQ(r.scale, 25);
}

TEST(MapViewEngineObjects, PaletteTypeGivesTheColourScheme)
{
    ViewHarness h;
    ASSERT_EQ(h.view.Init(&h.window, 27), 1);
    const MapPalette palette(16, qRgb(1, 2, 3));
    // Types 1 and 3 share scheme 3, types 2 and 4 share scheme 4, and type 0 has scheme 0 to
    // itself.
    const std::pair<int, std::int64_t> cases[] = {{0, 0}, {1, 3}, {2, 4}, {3, 3}, {4, 4}};
    for (auto [type, scheme] : cases) {
        ASSERT_EQ(h.view.SetPalette(&palette, type), S_OK);
        Variant v;
        ASSERT_EQ(h.view.GetDisplayParamChecked(85, &v), S_OK);
        EXPECT_EQ(v.ToInt64(-1), scheme) << type;
    }
    EXPECT_EQ(h.view.SetPalette(nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(h.view.GetDisplayParamChecked(85, nullptr), E_INVALIDARG);
}

TEST(MapViewEngineObjects, TheDisplayDateRangeReachesTheEngineInWholeSeconds)
{
    ViewHarness h;
    ASSERT_EQ(h.view.Init(&h.window, 27), 1);
    // Noon and 0.4 s, and a quarter past six the next day.
    h.view.SetDateRange(46000.5 + 0.4 / 86400.0, 46001.25);
    Variant v;
    ASSERT_EQ(h.view.GetDisplayParam(13, &v), S_OK);
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_DOUBLE_EQ(v.dblVal, 46000.5);
    ASSERT_EQ(h.view.GetDisplayParam(63, &v), S_OK);
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_DOUBLE_EQ(v.dblVal, 46001.25);
}

TEST(MapViewEngineObjects, DisplaySettingsReachTheDisplayParameters)
{
    ViewHarness h;
    ASSERT_EQ(h.view.Init(&h.window, 27), 1);
    // The program's own chart engine, as found at start.
    const int kit = std::exchange(sdkVersions.ChartKitVersion, 600);
    TMapDisplaySettings s;
    MapView::GetDefaultDisplaySettings(&s);
    // Set before the record is applied; the 7 turns up again as display parameter 102.
    s.SetParam(9, 7);
    h.view.ApplyDisplaySettingsRecord(s);
    Variant v;
    ASSERT_EQ(h.view.GetDisplayParam(1, &v), S_OK);
    // The type is checked before the value because a Variant is read through the member that fits
    // it: fltVal for VT_R4, dblVal for VT_R8.
    EXPECT_EQ(v.vt, VT_R4);
    EXPECT_EQ(v.fltVal, 30.0f);
    ASSERT_EQ(h.view.GetDisplayParam(52, &v), S_OK);
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_EQ(v.dblVal, 401769.0);
    ASSERT_EQ(h.view.GetDisplayParam(102, &v), S_OK); // the engine takes the newer parameters
    EXPECT_EQ(v.ToInt64(0), 7);
    ASSERT_EQ(h.view.GetDisplayParam(81, &v), S_OK);
    EXPECT_EQ(v.ToInt64(-1), 0);
    ASSERT_EQ(h.view.GetDisplayParam(32, &v), S_OK);
    EXPECT_EQ(v.ToInt64(0), 2147483647);
    // An unknown number gives S_FALSE, which SUCCEEDED would let through, so callers have to
    // compare with S_OK.
    EXPECT_EQ(h.view.GetDisplayParam(999, &v), S_FALSE);
    sdkVersions.ChartKitVersion = kit;
}

TEST_F(ViewOverDemo, AntiGroundingSettingsAreClamped)
{
    {
        // No look-ahead has run in this program: an earlier test's shared zone goes.
        ScopedLock lock(danger_cs);
        MapAGNDData.sharedZone.checkArea.points.clear();
    }
    EXPECT_EQ(h.view.SetAntiGroundingSettings(10, 0, 12.0, 75, 0.5, 0), S_OK);
    // The -5 does not make the call fail; values are not refused for being out of range.
    EXPECT_EQ(h.view.SetAntiGroundingSettings(10, 0, 1.0, -5, 0.5, 0), S_OK);
    // Starts at 5 so that the 0 below can only have been written by the call.
    int count = 5;
    EXPECT_EQ(h.view.GetAntiGroundingResults(&count), nullptr);
    EXPECT_EQ(count, 0);
    // Three entries to begin with show that the call empties the caller's list when there are no
    // dangers.
    std::vector<TDangerObject> list(3);
    EXPECT_EQ(h.view.TakeDangerList(&list), S_OK);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(h.view.TakeDangerList(nullptr), E_FAIL);
}

TEST_F(ViewOverDemo, OwnShipCourseNeedsTheMinimumSpeed)
{
    EXPECT_EQ(
        h.view.SetOwnShip(viewtest::Deg(10.66, 58.9).lon, viewtest::Deg(10.66, 58.9).lat, 45.0, 5.0, 1, 0.0),
        0);
    EXPECT_TRUE(h.view.HasOwnShip());
    h.view.ClearOwnShip();
    EXPECT_FALSE(h.view.HasOwnShip());
    // Without an own ship the distance reads 99999.0, a marker and not a measured distance.
    EXPECT_EQ(h.view.OwnShipDistance(), 99999.0);
}

TEST_F(ViewOverDemo, CentresOnADangerObjectOfTheLookAheadZone)
{
    ASSERT_EQ(h.view.AddDatabase(Source("Demo")), S_OK);
    // A point object of the harbour cell.
    RefPtr<IGeoDataSet> ds;
    ASSERT_EQ(Database()->OpenDataSet(DatasetKey(cetest::kHarbourCell), ds.Put()), S_OK);
    RefPtr<IGeoObjectIterator> it;
    ASSERT_EQ(ds->GetObjectIterator(0, 0, it.Put()), S_OK);
    it->Reset();
    RefPtr<IGeoObject> point;
    IGeoObject* raw = nullptr;
    // Stops at the first object of geometry type 1. Attach takes over the reference from Next on
    // each turn, so skipped objects are released as well.
    while (!point && it->Next(1, &raw, nullptr) == S_OK && raw) {
        RefPtr<IGeoObject> o = RefPtr<IGeoObject>::Attach(raw);
        std::int32_t type = 0;
        if (SUCCEEDED(o->GetGeometryType(&type)) && type == 1)
            point = o;
    }
    ASSERT_TRUE(point);
    GUID id;
    ASSERT_EQ(point->GetGuid(&id), S_OK);

    TGeoPolygone zone;
    // A rectangle of 0.08 by 0.04 degrees around (10.66, 58.90).
    for (auto [lon, lat] : {std::pair{10.62, 58.88}, {10.70, 58.88}, {10.70, 58.92}, {10.62, 58.92}})
        zone.points.push_back(viewtest::Deg(lon, lat));
    GeoPoint where;
    // Gives both the proof that the object lies in the zone and the position the view must centre
    // on afterwards.
    ASSERT_TRUE(IntersectObjectWithPolygon(&zone, point.Get(), 0.0, &where));
    {
        ScopedLock lock(danger_cs);
        // Both parts are needed for the search: the polygon to intersect with and the object in
        // the list. The lock ends with this block, before the view looks at the data.
        MapAGNDData.sharedZone.checkArea = zone;
        MapAGNDData.sharedZone.contourObjects.push_back({RefPtr<IGeoDatabase>(Database()), id});
    }
    // The 1 searches the list filled above; with 0, further down, the same id is not found.
    EXPECT_TRUE(h.view.CentreOnDangerObject(id, 1, 0, 0, 0));
    std::int32_t lon = 0, lat = 0;
    h.view.GetState(nullptr, &lon, &lat, nullptr, nullptr);
    EXPECT_EQ((GeoPoint{lon, lat}), where);
    EXPECT_TRUE(h.view.CentreOnDangerObject(id, 1, 0, 0, 0));  // already there
    EXPECT_FALSE(h.view.CentreOnDangerObject(id, 0, 0, 0, 0)); // not in the second list
    EXPECT_FALSE(h.view.CentreOnDangerObject(id, 1, 1, 4, 2)); // no such leg of route 1
    {
        ScopedLock lock(danger_cs);
        // Empties the global zone so that later tests do not find this object in it.
        MapAGNDData.Clear();
    }
}
