// The viewing-group object: binding, switching single groups and categories, the state a picture sees, and
// its filter on chart objects.
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabaseQueryFilter.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/present/S57Codes.h"
#include "engine/store/ObjectId.h"

#include "ChartDatabases.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <gtest/gtest.h>

#include <functional>

namespace s = present::s57;

namespace {

// Exercises a viewing-group object made through CoCreateInstance: its setup calls, then its
// switches, and last its effect as a query filter. Each test makes an object of its own with
// NewGroups and binds it to a test database, since Init is expected to fail on an unbound object.
// StateOf reads one group back after a switch. The filter test reaches the same object through a
// second interface, so switches made on one side must show in the verdicts given on the other.
RefPtr<IGeoViewingGroups> NewGroups()
{
    // Has to come before CoCreateInstance, which finds the class by its registration. It runs
    // again for each object made, so repeated calls must be harmless.
    RegisterChartEngineClasses();
    RefPtr<IGeoViewingGroups> groups;
    EXPECT_EQ(CoCreateInstance(CLSID_GeoViewingGroups, &groups), S_OK);
    return groups;
}

std::int32_t StateOf(IGeoViewingGroups* groups, std::int32_t group)
{
    // Starts as neither on nor off, so a GetState that succeeds without writing a result cannot
    // pass for state 0.
    std::int32_t state = -1;
    EXPECT_EQ(groups->GetState(group, &state), S_OK);
    return state;
}

TEST(GeoViewingGroups, BindBeforeInit)
{
    RefPtr<IGeoViewingGroups> groups = NewGroups();
    // The two failures come first on purpose: the same object must still accept a database and
    // initialise afterwards.
    EXPECT_EQ(groups->Init(), E_UNEXPECTED);
    EXPECT_EQ(groups->Bind(nullptr), E_INVALIDARG);
    chartdb::TestDatabase db("Demo", {});
    ASSERT_EQ(groups->Bind(db.Get()), S_OK);
    EXPECT_EQ(groups->Init(), S_OK);
}

TEST(GeoViewingGroups, SwitchesGroupsAndCategories)
{
    chartdb::TestDatabase db("Demo", {});
    RefPtr<IGeoViewingGroups> groups = NewGroups();
    ASSERT_EQ(groups->Bind(db.Get()), S_OK);

    using Step = std::function<HRESULT(IGeoViewingGroups*)>;
    struct Case {
        const char* what;
        Step step;
        HRESULT result;
        std::vector<std::pair<std::int32_t, std::int32_t>> states; // group, expected state afterwards
    };
    // The steps run in this order on one object, and each starts from the states the previous one
    // left. Group 27080, for example, is off after the single switch, on after the category
    // switch, and off again after its own switch. Moving or removing a row changes what later rows
    // should expect.
    const Case cases[] = {
        {"init: every group on",
         [](IGeoViewingGroups* g) { return g->Init(); },
         S_OK,
         {{13030, 1}, {27070, 1}, {33010, 1}, {1100, 1}}},
        {"reset: every group off",
         [](IGeoViewingGroups* g) { return g->Reset(); },
         S_OK,
         {{13030, 0}, {27070, 0}, {33010, 0}, {1100, 0}}},
        {"one group on",
         [](IGeoViewingGroups* g) { return g->Switch(1, 27070, kViewingGroupSingle); },
         S_OK,
         {{27070, 1}, {27080, 0}, {13030, 0}}},
        {"the standard category on",
         [](IGeoViewingGroups* g) { return g->Switch(1, 20000, kViewingGroupCategory); },
         S_OK,
         {{27070, 1}, {27080, 1}, {21010, 1}, {13030, 0}, {33010, 0}}},
        {"one group of it off",
         [](IGeoViewingGroups* g) { return g->Switch(0, 27080, kViewingGroupSingle); },
         S_OK,
         {{27070, 1}, {27080, 0}}},
        {"the category off again overrides single groups",
         [](IGeoViewingGroups* g) { return g->Switch(0, 20000, kViewingGroupCategory); },
         S_OK,
         {{27070, 0}, {27080, 0}}},
        {"a number that is no group",
         [](IGeoViewingGroups* g) { return g->Switch(1, 0, kViewingGroupSingle); },
         E_INVALIDARG,
         {{27070, 0}}},
        {"nor beyond the last",
         [](IGeoViewingGroups* g) { return g->Switch(1, 100000, kViewingGroupSingle); },
         E_INVALIDARG,
         {{27070, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.step(groups.Get()), c.result);
        // Only the groups a row lists are checked. The two rejected switches list 27070 as still
        // off, so a refused call must not alter the states.
        for (const auto& [group, state] : c.states)
            EXPECT_EQ(StateOf(groups.Get(), group), state) << group;
    }
    // Groups imply no display parameters of their own.
    SAFEARRAY* values = reinterpret_cast<SAFEARRAY*>(1);
    // The dummy pointers and the counts of -1 make sure that the nulls and zeros expected below
    // were written by the call.
    SAFEARRAY* ids = reinterpret_cast<SAFEARRAY*>(1);
    std::int32_t valueCount = -1, idCount = -1;
    EXPECT_EQ(groups->GetDisplayParams(&values, &ids, &valueCount, &idCount), S_OK);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(valueCount, 0);
    EXPECT_EQ(idCount, 0);
    EXPECT_EQ(groups->GetDisplayParams(nullptr, &ids, &valueCount, &idCount), E_POINTER);
}

TEST(GeoViewingGroups, FilterSkipsObjectsOfGroupsSwitchedOff)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    RefPtr<IGeoViewingGroups> groups = NewGroups();
    ASSERT_EQ(groups->Bind(db.Get()), S_OK);
    ASSERT_EQ(groups->Init(), S_OK);
    // Another interface of the same object, not a copy: the switches made through groups below
    // decide what this filter answers.
    RefPtr<IGeoDatabaseQueryFilter> filter = groups.As<IGeoDatabaseQueryFilter>();
    ASSERT_TRUE(filter);

    // A light (27070) and a land area (12010, display base).
    RefPtr<IGeoObject> light, land;
    {
        // The data set and iterator are released at the end of this block, while light and land
        // keep their own references and stay usable.
        RefPtr<IGeoDataSet> ds;
        ASSERT_EQ(db->OpenDataSet(ce::MakeDatasetKey(demochart::kHarbourCellName), ds.Put()), S_OK);
        RefPtr<IGeoObjectIterator> it;
        ASSERT_EQ(ds->GetObjectIterator(s::LIGHTS, 0, it.Put()), S_OK);
        ASSERT_EQ(it->Next(1, light.Put(), nullptr), S_OK);
        ASSERT_EQ(ds->GetObjectIterator(s::LNDARE, 0, it.Put()), S_OK);
        ASSERT_EQ(it->Next(1, land.Put(), nullptr), S_OK);
    }
    const auto verdict = [&](IGeoObject* o) {
        std::int32_t v = -1;
        EXPECT_EQ(filter->FilterObject(o, &v), S_OK);
        return v;
    };
    EXPECT_EQ(verdict(light.Get()), kFilterDraw);
    EXPECT_EQ(verdict(land.Get()), kFilterDraw);
    ASSERT_EQ(groups->Switch(0, 27070, kViewingGroupSingle), S_OK);
    EXPECT_EQ(verdict(light.Get()), kFilterSkip);
    EXPECT_EQ(verdict(land.Get()), kFilterDraw);
    // Reset also turns off the display base, so the land area that survived the single switch is
    // now skipped too.
    ASSERT_EQ(groups->Reset(), S_OK);
    EXPECT_EQ(verdict(land.Get()), kFilterSkip);

    std::int32_t v = 0;
    EXPECT_EQ(filter->FilterObject(nullptr, &v), E_INVALIDARG);
    EXPECT_EQ(filter->FilterObject(light.Get(), nullptr), E_POINTER);
}

} // namespace
