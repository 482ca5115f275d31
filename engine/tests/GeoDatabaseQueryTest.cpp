// Dataset queries: selection by scales and by levels in coarse-to-fine order, restriction to named
// datasets, the object walk with finer data hiding coarser, the filter asked per object (stop ends the
// walk and the drawing), Stop, Reset and Close, the mode property and the viewing-group binding.
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabaseQuery.h"
#include "engine/IGeoDatabaseQueryFilter.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoProperties.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/present/S57Codes.h"
#include "engine/store/ObjectId.h"
#include "platform/com/ComObject.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include "ChartDatabases.h"
#include "EngineObjects.h"
#include "PresentationObjects.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace dc = demochart;
namespace s = present::s57;

namespace {

// Runs dataset queries against the demo cells, a coarser approach cell and a finer harbour cell,
// and checks which cells are selected, which objects are walked and how a walk or a drawing ends.
// A query is opened with a cover and a range of scales or levels, then executed, and after that it
// can be walked or drawn. SelectedCells reads the selection and Walk the objects, both in the
// query's own order. A filter or viewing groups can narrow the objects, and Stop or a filter's
// verdict can end the work early.
const std::string kApproach = dc::kApproachCellName;
const std::string kHarbour = dc::kHarbourCellName;

// Takes degrees and gives a cover in engine units. With the default of zero the rectangle shrinks
// to the point itself, which is enough to ask what covers that place.
GeoCover CoverAround(const dc::GeoPoint& p, double halfDegrees = 0.0)
{
    const GeoRect r{deg2nrm(p.lon - halfDegrees), deg2nrm(p.lat - halfDegrees), deg2nrm(p.lon + halfDegrees),
                    deg2nrm(p.lat + halfDegrees)};
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, &r);
    return cover;
}

// Keeps the order in which the query hands out its datasets, so comparing with a list also checks
// coarse before fine. A query that is not open gives an empty list.
std::vector<std::string> SelectedCells(IGeoDatabaseQuery* q)
{
    std::vector<std::string> cells;
    RefPtr<IGeoDataSetIterator> it;
    EXPECT_EQ(q->GetDataSetIterator(it.Put()), S_OK);
    it->Reset();
    GUID key;
    while (it->Next(1, &key, nullptr) == S_OK)
        cells.push_back(ce::CellNameOf(key));
    return cells;
}

// The cell shows which dataset the object came from. The name stays empty for an object without a
// readable OBJNAM.
struct WalkedObject {
    std::string cell;
    std::int32_t objl = 0;
    std::u16string name;
};

// The objects of an executed query; *result = the last Next result.
std::vector<WalkedObject> Walk(IGeoDatabaseQuery* q, HRESULT* result = nullptr)
{
    std::vector<WalkedObject> out;
    RefPtr<IGeoObjectIterator> it;
    EXPECT_EQ(q->GetObjectIterator(it.Put()), S_OK);
    // Without an iterator the caller's result is left as it was.
    if (!it)
        return out;
    HRESULT hr = S_OK;
    IGeoObject* o = nullptr;
    // The last result is kept because it tells a walk that ran out (S_FALSE) from one that was
    // stopped (E_ABORT).
    while ((hr = it->Next(1, &o, nullptr)) == S_OK) {
        WalkedObject w;
        GUID id;
        o->GetGuid(&id);
        w.cell = ce::CellNameOf(id);
        o->GetClassCode(&w.objl);
        RefPtr<IGeoAttribute> a;
        Variant v;
        if (SUCCEEDED(o->GetAttribute(s::OBJNAM, a.Put())) && SUCCEEDED(a->GetValue(&v)))
            w.name = v.bstrVal;
        out.push_back(w);
        // Next hands out a reference in a raw pointer, so it has to be released here once the
        // values are copied.
        o->Release();
    }
    if (result)
        *result = hr;
    return out;
}

// A filter with a verdict chosen per object.
class TestFilter final : public ComObject<TestFilter, IGeoDatabaseQueryFilter> {
public:
    // The function may hold references to a test's variables, so these must outlive the filter.
    explicit TestFilter(std::function<std::int32_t(IGeoObject*)> verdict) : verdict_(std::move(verdict)) {}
    HRESULT FilterObject(IGeoObject* object, std::int32_t* verdict) override
    {
        if (!object)
            return E_INVALIDARG;
        // Counted before the verdict is asked, so the object that gets a stop verdict is counted
        // too. A null object is refused without being counted.
        ++calls;
        *verdict = verdict_(object);
        return S_OK;
    }
    int calls = 0;

private:
    std::function<std::int32_t(IGeoObject*)> verdict_;
};

class GeoDatabaseQuery : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test opens its own database, so nothing set up in one test reaches another.
        db_ = std::make_unique<chartdb::TestDatabase>("Demo", chartdb::DemoCells());
        ASSERT_TRUE(db_->Get());
    }
    RefPtr<IGeoDatabaseQuery> NewQuery()
    {
        RefPtr<IGeoDatabaseQuery> q;
        EXPECT_EQ((*db_)->CreateQuery(q.Put()), S_OK);
        return q;
    }
    std::unique_ptr<chartdb::TestDatabase> db_;
};

TEST_F(GeoDatabaseQuery, SelectsByScalesCoarserFirst)
{
    struct Case {
        const char* what;
        dc::GeoPoint at;
        std::uint32_t lower, query, upper;
        std::vector<std::string> expected;
    };
    // The first case has a lower limit of 12000, the harbour cell's own scale, and still selects
    // that cell: the limit is inclusive. In the third case the upper limit of 20000 shuts out the
    // approach cell, although it covers the place.
    const Case cases[] = {
        {"harbour at 1:20,000 with the next finer scale",
         dc::kHarbourDeepWater,
         12000,
         20000,
         kQueryNoUpperScale,
         {kApproach, kHarbour}},
        {"harbour at 1:60,000", dc::kHarbourDeepWater, 45000, 60000, kQueryNoUpperScale, {kApproach}},
        {"fine charts only", dc::kHarbourDeepWater, 0, 20000, 20000, {kHarbour}},
        {"approach area", dc::kApproachDeepWater, 12000, 20000, kQueryNoUpperScale, {kApproach}},
        // Where nothing of the scales asked for covers the area, the next finer data does (the finest only
        // where that leaves a gap), rather than a blank picture.
        {"nothing coarse enough", dc::kHarbourDeepWater, 50000, 60000, kQueryNoUpperScale, {kApproach}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<IGeoDatabaseQuery> q = NewQuery();
        const GeoCover cover = CoverAround(c.at);
        ASSERT_EQ(q->OpenByScales(&cover, c.lower, c.query, c.upper), S_OK);
        EXPECT_EQ(SelectedCells(q.Get()), c.expected);
        // The selection exists as soon as the query is open. Executing must neither add to it nor
        // reorder it.
        EXPECT_EQ(q->Execute(0), S_OK);
        EXPECT_EQ(SelectedCells(q.Get()), c.expected);
    }
}

TEST_F(GeoDatabaseQuery, FinerDataShowsWhereNothingOfTheScalesCovers)
{
    // The harbour cell (1:12,000) alone, zoomed out beyond the scales chosen for it (the view's rule asks
    // for 1:25,000 and coarser at 1:30,000), and from far off at 1:20,000,000; and both demo cells there:
    // the approach cell covers the harbour's area, so the harbour cell is not needed.
    chartdb::TestDatabase harbourOnly("Harbour", {QDir(chartdb::DemoChartsDir()).filePath(kHarbour.c_str())});
    ASSERT_TRUE(harbourOnly.Get());
    // The place lies 5 degrees east of the harbour. A half width of 20 degrees reaches from 15
    // degrees west of the harbour to 25 east and takes it in; a half width of 0.1 starts 4.9
    // degrees east of it and finds nothing.
    const dc::GeoPoint farOff{dc::kHarbourDeepWater.lon + 5.0, dc::kHarbourDeepWater.lat};
    struct Case {
        const char* what;
        IGeoDatabase2* db;
        dc::GeoPoint at;
        double half;
        std::uint32_t lower, query;
        std::vector<std::string> expected;
    };
    // Every lower limit here is above 12000, so the harbour cell can be selected only as finer
    // data that fills a gap. The last case shows that this rule doesn't bring in cells from
    // outside the cover.
    const Case cases[] = {
        {"harbour alone at 1:30,000", harbourOnly.Get(), dc::kHarbourDeepWater, 0.02, 25000, 30000, {kHarbour}},
        {"harbour alone at 1:48,000", harbourOnly.Get(), dc::kHarbourDeepWater, 0.03, 40000, 48000, {kHarbour}},
        {"harbour alone at 1:20,000,000", harbourOnly.Get(), farOff, 20.0, 16666666, 20000000, {kHarbour}},
        {"both cells at 1:20,000,000", db_->Get(), farOff, 20.0, 16666666, 20000000, {kApproach}},
        {"nothing in the area", harbourOnly.Get(), farOff, 0.1, 25000, 30000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<IGeoDatabaseQuery> q;
        ASSERT_EQ(c.db->CreateQuery(q.Put()), S_OK);
        const GeoCover cover = CoverAround(c.at, c.half);
        ASSERT_EQ(q->OpenByScales(&cover, c.lower, c.query, kQueryNoUpperScale), S_OK);
        EXPECT_EQ(q->Execute(0), S_OK);
        EXPECT_EQ(SelectedCells(q.Get()), c.expected);
    }
}

TEST_F(GeoDatabaseQuery, SelectsByLevels)
{
    // The approach cell has usage band 5 (level 4), the harbour cell band 6 (level 5).
    struct Case {
        std::int32_t level, minLevel, maxLevel;
        std::vector<std::string> expected;
    };
    // Levels have no fallback to finer data: asking for level 3 selects nothing, although levels 4
    // and 5 cover the place. The limits are inclusive, so 4..5 takes both cells and 5..5 the
    // harbour cell alone.
    const Case cases[] = {
        {5, 4, 5, {kApproach, kHarbour}},
        {5, 5, 5, {kHarbour}},
        {4, 4, 4, {kApproach}},
        {3, 3, 3, {}},
        {7, 7, 8, {}},
        {1, 1, 6, {kApproach, kHarbour}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minLevel << ".." << c.maxLevel);
        RefPtr<IGeoDatabaseQuery> q = NewQuery();
        const GeoCover cover = CoverAround(dc::kHarbourDeepWater);
        ASSERT_EQ(q->OpenByLevels(&cover, c.level, c.minLevel, c.maxLevel), S_OK);
        EXPECT_EQ(SelectedCells(q.Get()), c.expected);
    }
    RefPtr<IGeoDatabaseQuery> q = NewQuery();
    const GeoCover cover = CoverAround(dc::kHarbourDeepWater);
    // A range that starts at 9 is refused as invalid, while 7..8 above opens and is merely empty.
    EXPECT_EQ(q->OpenByLevels(&cover, 9, 9, 12), E_INVALIDARG);
}

TEST_F(GeoDatabaseQuery, RestrictedToNamedDatasets)
{
    const std::u16string harbourKey =
        QString::fromStdString(ce::MakeDatasetKey(kHarbour).ToString()).toStdU16String();
    struct Case {
        std::vector<std::u16string> names;
        std::vector<std::int32_t> flags;
        HRESULT expected;
        std::vector<std::string> selected;
    };
    // A dataset may be named by its cell name, by its file name or by its key as text. An empty
    // list means no restriction. A name that can't be read is refused and leaves the query
    // unrestricted, so both cells are still selected.
    const Case cases[] = {
        {{u"XX4DEMO1"}, {1}, S_OK, {kApproach}},
        {{u"XX5DEMO1.000"}, {1}, S_OK, {kHarbour}},
        {{harbourKey}, {1}, S_OK, {kHarbour}},
        {{u"XX4DEMO1", u"XX5DEMO1"}, {1, 1}, S_OK, {kApproach, kHarbour}},
        {{}, {}, S_OK, {kApproach, kHarbour}},
        {{u"{not a key}"}, {1}, E_INVALIDARG, {kApproach, kHarbour}},
    };
    for (const Case& c : cases) {
        RefPtr<IGeoDatabaseQuery> q = NewQuery();
        std::vector<Variant> values;
        for (const auto& n : c.names)
            values.push_back(Variant::Bstr(n));
        EXPECT_EQ(q->SetParams(values.data(), c.flags.data(), static_cast<std::int32_t>(values.size()),
                               static_cast<std::int32_t>(c.flags.size())),
                  c.expected);
        const GeoCover cover = CoverAround(dc::kHarbourDeepWater);
        ASSERT_EQ(q->OpenByScales(&cover, 0, 20000, kQueryNoUpperScale), S_OK);
        EXPECT_EQ(SelectedCells(q.Get()), c.selected);
    }
    RefPtr<IGeoDatabaseQuery> q = NewQuery();
    const Variant number = Variant::I4(4);
    const std::int32_t one = 1;
    // Names must be texts; a number is refused.
    EXPECT_EQ(q->SetParams(&number, &one, 1, 1), E_INVALIDARG);
    EXPECT_EQ(q->SetParams(&number, &one, 1, 2), E_INVALIDARG);

    // The restriction outlives Reset (a regrouped query is reset before it is set up) but not Close.
    const Variant harbour = Variant::Bstr(u"XX5DEMO1");
    ASSERT_EQ(q->SetParams(&harbour, &one, 1, 1), S_OK);
    EXPECT_EQ(q->Reset(0, 0), S_OK);
    const GeoCover cover = CoverAround(dc::kHarbourDeepWater);
    ASSERT_EQ(q->OpenByScales(&cover, 0, 20000, kQueryNoUpperScale), S_OK);
    EXPECT_EQ(SelectedCells(q.Get()), std::vector<std::string>{kHarbour});
    EXPECT_EQ(q->Close(), S_OK);
    // A closed query can be opened again without being created anew.
    ASSERT_EQ(q->OpenByScales(&cover, 0, 20000, kQueryNoUpperScale), S_OK);
    EXPECT_EQ(SelectedCells(q.Get()), (std::vector<std::string>{kApproach, kHarbour}));
}

TEST_F(GeoDatabaseQuery, FinerDataHidesCoarserInTheWalk)
{
    RefPtr<IGeoDatabaseQuery> q = NewQuery();
    // The whole approach cell at approach and harbour scales.
    const GeoCover cover = CoverAround({10.66, 58.90}, 0.2);
    ASSERT_EQ(q->OpenByScales(&cover, 12000, 20000, kQueryNoUpperScale), S_OK);
    ASSERT_EQ(q->Execute(kQueryExecuteNow), S_OK);
    const std::vector<WalkedObject> objects = Walk(q.Get());
    // The checks of the first and last object below need a list that isn't empty.
    ASSERT_FALSE(objects.empty());
    // Coarser data first; buoys inside the harbour cell come from it alone, buoys 1 and 2 from the approach
    // cell.
    EXPECT_EQ(objects.front().cell, kApproach);
    EXPECT_EQ(objects.back().cell, kHarbour);
    struct Buoy {
        const char16_t* name;
        std::string cell;
    };
    for (const Buoy& b : {Buoy{u"Merrow No. 1", kApproach}, Buoy{u"Merrow No. 3", kHarbour},
                          Buoy{u"Merrow No. 6", kHarbour}}) {
        std::vector<std::string> cells;
        // Collects every match instead of stopping at the first. The comparison with a list of one
        // cell then fails if the buoy is missing, and also if the coarser cell's copy was walked
        // as well.
        for (const WalkedObject& o : objects)
            if (o.objl == s::BOYLAT && o.name == b.name)
                cells.push_back(o.cell);
        EXPECT_EQ(cells, std::vector<std::string>{b.cell}) << QString::fromStdU16String(b.name).toStdString();
    }
}

TEST_F(GeoDatabaseQuery, FilterIsAskedPerObjectAndStopEndsTheWalk)
{
    const GeoCover cover = CoverAround(dc::kHarbourDeepWater, 0.05);
    struct Case {
        const char* what;
        std::function<std::int32_t(IGeoObject*)> verdict;
        HRESULT end;
    };
    const auto onlyLights = [](IGeoObject* o) {
        std::int32_t objl = 0;
        o->GetClassCode(&objl);
        return objl == s::LIGHTS ? kFilterDraw : kFilterSkip;
    };
    int seen = 0;
    // The first ten calls give draw and the eleventh gives stop, so ten objects come out after
    // eleven calls. The counter is shared by all copies of the function and isn't set back, so
    // this verdict serves for one walk only.
    const auto stopAtTen = [&seen](IGeoObject*) { return ++seen > 10 ? kFilterStop : kFilterDraw; };
    const Case cases[] = {
        {"lights only", onlyLights, S_FALSE},
        {"stop after ten", stopAtTen, E_ABORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<IGeoDatabaseQuery> q = NewQuery();
        RefPtr<TestFilter> filter = MakeComObject<TestFilter>(c.verdict);
        EXPECT_EQ(q->SetFilter(filter.Get()), S_OK);
        ASSERT_EQ(q->OpenByScales(&cover, 12000, 20000, kQueryNoUpperScale), S_OK);
        ASSERT_EQ(q->Execute(0), S_OK);
        // Starts with a value that neither case expects, so a walk that reports no result is
        // noticed.
        HRESULT end = S_OK;
        const std::vector<WalkedObject> objects = Walk(q.Get(), &end);
        EXPECT_EQ(end, c.end);
        if (c.end == E_ABORT) {
            EXPECT_EQ(objects.size(), 10u);
            EXPECT_EQ(filter->calls, 11);
        } else {
            ASSERT_FALSE(objects.empty());
            for (const WalkedObject& o : objects)
                EXPECT_EQ(o.objl, s::LIGHTS);
            // More calls than objects shows that objects other than lights were offered to the
            // filter and skipped by it, not left out beforehand.
            EXPECT_GT(filter->calls, static_cast<int>(objects.size()));
        }
    }
    // Stop from outside ends a walk too.
    RefPtr<IGeoDatabaseQuery> q = NewQuery();
    ASSERT_EQ(q->OpenByScales(&cover, 12000, 20000, kQueryNoUpperScale), S_OK);
    ASSERT_EQ(q->Execute(0), S_OK);
    RefPtr<IGeoObjectIterator> it;
    ASSERT_EQ(q->GetObjectIterator(it.Put()), S_OK);
    IGeoObject* o = nullptr;
    ASSERT_EQ(it->Next(1, &o, nullptr), S_OK);
    o->Release();
    EXPECT_EQ(q->Stop(), S_OK);
    // The same area and scales gave more than ten objects above, so the walk ends here because of
    // Stop and not because it ran out.
    EXPECT_EQ(it->Next(1, &o, nullptr), E_ABORT);
}

TEST_F(GeoDatabaseQuery, DrawingAsksTheFilterAndStops)
{
    RefPtr<IGeoPresentationSet> set = testpresentation::NewPresentationSet();
    RefPtr<IGeoPresentationLibrary> library;
    RefPtr<IGeoDraw> drawer;
    ASSERT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    ASSERT_EQ(set->GetDrawer(drawer.Put()), S_OK);
    RefPtr<IGeoProjection2> projection = NewProjection();
    const TGeoProjectionInit init = State(20000, dc::kStartCentre.lon, dc::kStartCentre.lat);
    ASSERT_EQ(projection->PutInit(&init), S_OK);
    // The picture isn't filled first because its pixels are not looked at; the test checks results
    // and filter calls.
    QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    GeoDrawContext context;
    context.device = &painter;
    context.image = &image;
    // The drawing area reaches 10 pixels beyond the picture on each side: 340 by 220 against 320
    // by 200.
    context.left = -170;
    context.top = 110;
    context.right = 170;
    context.bottom = -110;
    context.drawer = drawer.Get();
    context.projection = projection.Get();

    const GeoCover cover = CoverAround(dc::kStartCentre, 0.02);
    struct Case {
        std::int32_t verdict;
        HRESULT expected;
    };
    // One verdict is given for every object. Skipping them all is still a successful drawing; only
    // a stop is reported as an abort.
    for (const Case& c : {Case{kFilterDraw, S_OK}, Case{kFilterSkip, S_OK}, Case{kFilterStop, E_ABORT}}) {
        RefPtr<IGeoDatabaseQuery> q = NewQuery();
        RefPtr<TestFilter> filter = MakeComObject<TestFilter>([&](IGeoObject*) { return c.verdict; });
        q->SetFilter(filter.Get());
        ASSERT_EQ(q->OpenByScales(&cover, 12000, 20000, kQueryNoUpperScale), S_OK);
        ASSERT_EQ(q->Execute(0), S_OK);
        IGeoDatabaseQuery* queries[] = {q.Get()};
        EXPECT_EQ(library->QueryDrawExt(queries, 1, &context, nullptr), c.expected) << c.verdict;
        // A stop takes effect at once, so no second object is asked about. The other verdicts let
        // the drawing go on through the area.
        if (c.verdict == kFilterStop)
            EXPECT_EQ(filter->calls, 1);
        else
            EXPECT_GT(filter->calls, 10);
        // The drawer is shared by all the rounds, so each one is ended before the next begins,
        // also after an abort.
        drawer->End();
    }
    // A query stopped before the drawing draws nothing.
    RefPtr<IGeoDatabaseQuery> q = NewQuery();
    ASSERT_EQ(q->OpenByScales(&cover, 12000, 20000, kQueryNoUpperScale), S_OK);
    ASSERT_EQ(q->Execute(0), S_OK);
    q->Stop();
    IGeoDatabaseQuery* queries[] = {q.Get()};
    EXPECT_EQ(library->QueryDrawExt(queries, 1, &context, nullptr), E_ABORT);
    painter.end();
}

TEST_F(GeoDatabaseQuery, LifecycleAndProperties)
{
    RefPtr<IGeoDatabaseQuery> q = NewQuery();
    // Before an Open: nothing selected, nothing to execute or walk.
    EXPECT_TRUE(SelectedCells(q.Get()).empty());
    // Executing needs an open query, and walking needs an executed one. Both refusals are
    // E_UNEXPECTED, and the steps below lift them one after the other.
    EXPECT_EQ(q->Execute(0), E_UNEXPECTED);
    RefPtr<IGeoObjectIterator> it;
    EXPECT_EQ(q->GetObjectIterator(it.Put()), E_UNEXPECTED);
    const GeoCover cover = CoverAround(dc::kHarbourDeepWater);
    ASSERT_EQ(q->OpenByScales(&cover, 0, 20000, kQueryNoUpperScale), S_OK);
    EXPECT_EQ(q->GetObjectIterator(it.Put()), E_UNEXPECTED); // not executed yet
    ASSERT_EQ(q->Execute(0), S_OK);
    EXPECT_EQ(q->GetObjectIterator(it.Put()), S_OK);
    EXPECT_EQ(q->Close(), S_OK);
    EXPECT_TRUE(SelectedCells(q.Get()).empty());
    // Closing twice is allowed and does no harm.
    EXPECT_EQ(q->Close(), S_OK);

    RefPtr<IGeoDatabase> database;
    // The query still knows its database after Close.
    ASSERT_EQ(q->GetDatabase(database.Put()), S_OK);
    // The two pointers are of different interfaces, and COM promises a comparable identity only
    // for IUnknown, so both are converted before they are compared.
    EXPECT_EQ(database.As<IUnknown>().Get(), RefPtr<IGeoDatabase2>(db_->Get()).As<IUnknown>().Get());

    RefPtr<IGeoProperties> props = q.As<IGeoProperties>();
    ASSERT_TRUE(props);
    Variant mode;
    // Until a mode is put, reading it succeeds with S_FALSE; afterwards the value comes back with
    // its type unchanged.
    EXPECT_EQ(props->GetProperty(kQueryPropertyMode, &mode), S_FALSE);
    EXPECT_EQ(props->PutProperty(kQueryPropertyMode, Variant::UI4(kQueryModeOther)), S_OK);
    EXPECT_EQ(props->GetProperty(kQueryPropertyMode, &mode), S_OK);
    EXPECT_EQ(mode.vt, VT_UI4);
    EXPECT_EQ(mode.ulVal, kQueryModeOther);
    EXPECT_EQ(props->PutProperty(1, Variant::UI4(1)), E_INVALIDARG);
}

TEST_F(GeoDatabaseQuery, PreparedWithViewingGroups)
{
    RefPtr<IGeoViewingGroups> groups;
    ASSERT_EQ(CoCreateInstance(CLSID_GeoViewingGroups, &groups), S_OK);
    ASSERT_EQ(groups->Bind(db_->Get()), S_OK);
    ASSERT_EQ(groups->Init(), S_OK);
    RefPtr<IGeoDatabaseQuery> q = NewQuery();
    EXPECT_EQ(q->Prepare(nullptr), E_INVALIDARG);
    // Prepare also registers the query with the groups, which is why the first Unregister below
    // finds it and the second doesn't.
    ASSERT_EQ(q->Prepare(groups.Get()), S_OK);
    RefPtr<IGeoViewingGroups> back;
    EXPECT_EQ(q->GetViewingGroups(back.Put()), S_OK);
    EXPECT_EQ(back.Get(), groups.Get());
    EXPECT_EQ(groups->Unregister(q.Get()), S_OK);
    EXPECT_EQ(groups->Unregister(q.Get()), S_FALSE);

    // Objects of groups switched off take no part in the walk: lights are in 27070.
    const GeoCover cover = CoverAround(dc::kHarbourDeepWater, 0.05);
    // Opens and executes the same query anew on each call, so a change of the groups made in
    // between shows in the count.
    const auto lights = [&] {
        EXPECT_EQ(q->OpenByScales(&cover, 12000, 20000, kQueryNoUpperScale), S_OK);
        EXPECT_EQ(q->Execute(0), S_OK);
        int n = 0;
        for (const WalkedObject& o : Walk(q.Get()))
            n += o.objl == s::LIGHTS ? 1 : 0;
        return n;
    };
    // This first count proves that the area has lights, without which the zero below would mean
    // nothing. The query was already unregistered by then, yet it still follows the groups:
    // unregistering doesn't undo the binding.
    EXPECT_GT(lights(), 0);
    ASSERT_EQ(groups->Switch(0, 27070, 0), S_OK);
    EXPECT_EQ(lights(), 0);

    // Reset drops the binding.
    EXPECT_EQ(q->Reset(0, 0), S_OK);
    // The variable held the groups from before, so the call must also clear it and not just report
    // S_FALSE.
    EXPECT_EQ(q->GetViewingGroups(back.Put()), S_FALSE);
    EXPECT_FALSE(back);
    EXPECT_EQ(groups->Unregister(q.Get()), S_FALSE);
}

} // namespace
