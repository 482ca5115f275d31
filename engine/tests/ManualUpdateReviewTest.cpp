// The update review's view of manual updates: what the updates of a period added or changed, once each and
// marked when changed again, and each changed or deleted object as it was before the period.
#include "engine/core/ManualUpdateReview.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IManualUpdate.h"
#include "engine/core/GeoObject.h"
#include "engine/present/S57Codes.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"
#include "platform/geodesy/cmgbase.h"

#include "ChartDatabases.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace dc = demochart;
namespace s = present::s57;

namespace {

// Records a small history of dated manual updates in a demo database, commits it, and then checks
// the review of several periods over that one history. The helpers read identifiers and positions
// back through the database interfaces, so expected and actual results compare as plain GUID and
// GeoPoint values. The original positions have to be read before the first update is made, because
// the objects as they were before are checked against them. The review is asked for only after the
// commit.
const GUID kApproachDatasetKey = ce::MakeDatasetKey(dc::kApproachCellName);
// A whole number is midnight of a day and the fraction is the time of day, so kDay + 0.1 is 02:24
// on the same day.
constexpr double kDay = 46000.0; // the day the updates were made, an OLE date

// Collects in the iterator's order and stops at the first object that cannot be fetched or gives
// no identifier.
std::vector<GUID> ObjectIdsOf(IGeoDatabase* db, std::int32_t objl)
{
    std::vector<GUID> out;
    RefPtr<IGeoDataSet> ds;
    EXPECT_EQ(db->OpenDataSet(kApproachDatasetKey, ds.Put()), S_OK);
    RefPtr<IGeoObjectIterator> it;
    EXPECT_EQ(ds->GetObjectIterator(objl, 0, it.Put()), S_OK);
    RefPtr<IGeoObject> o;
    GUID id;
    while (it->Next(1, o.Put(), nullptr) == S_OK && o->GetGuid(&id) == S_OK)
        out.push_back(id);
    return out;
}

// The caller owns the returned array and destroys it once UpdateObject has returned.
SAFEARRAY* PointMetrics(GeoPoint at)
{
    ce::MetricsGeometry g;
    g.type = kGeoMetricsNode;
    g.node.position = at;
    const ce::Bytes bytes = ce::EncodeMetrics(g);
    SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), a->data.begin());
    return a;
}

// Where an object of this engine lies as it is drawn.
GeoPoint DrawnAt(IGeoObject* object)
{
    // Asks for the engine's own implementation behind the interface, since the drawn points are
    // read from its feature and not from the metrics blob.
    RefPtr<ce::GeoObject> ours =
        RefPtr<IGeoObject>(object).As<ce::GeoObject>(ce::IID_GeoObjectImplementation);
    EXPECT_TRUE(ours && !ours->Feature().points.empty());
    // A failed EXPECT does not end the function, so the condition is tested again before front()
    // is called.
    return ours && !ours->Feature().points.empty() ? ours->Feature().points.front() : GeoPoint{};
}

GUID IdOf(IGeoObject* object)
{
    GUID id{};
    EXPECT_EQ(object->GetGuid(&id), S_OK);
    return id;
}

TEST(ManualUpdateReview, TheUpdatesOfThePeriodGiveTheObjectsNowAndAsTheyWereBefore)
{
    chartdb::TestDatabase demo("Demo", chartdb::DemoCells());
    ASSERT_TRUE(demo.Get());
    const std::vector<GUID> lights = ObjectIdsOf(demo.Get(), s::LIGHTS);
    const std::vector<GUID> wrecks = ObjectIdsOf(demo.Get(), s::WRECKS);
    // Two lights are needed: one is moved within the day, the other ten days earlier.
    ASSERT_GE(lights.size(), 2u);
    ASSERT_FALSE(wrecks.empty());
    const GUID light = lights[0], other = lights[1], wreck = wrecks[0];
    std::map<GUID, GeoPoint> original;
    for (const GUID& id : {light, other, wreck}) {
        RefPtr<IGeoObject> o;
        ASSERT_EQ(demo.Get()->GetObject(id, o.Put()), S_OK);
        original[id] = DrawnAt(o.Get());
    }
    RefPtr<IManualUpdate> updates;
    ASSERT_EQ(demo.Get()->QueryInterface(IID_IManualUpdate, updates.PutVoid()), S_OK);
    // Ten days before: the other light moved. On the day: a buoy added, the light moved twice, the wreck
    // deleted.
    const auto dated = [](double day) {
        // Static because the returned struct refers to these arrays after the lambda has ended.
        // Each call overwrites the same date, so a result must be used before dated() is called
        // again.
        static std::int32_t code[] = {45001};
        static Variant value[1];
        value[0] = Variant::Date(day);
        return GeoAttributeArrays{value, code, 1, 0};
    };
    const auto move = [&](const GUID& id, GeoPoint to, double day) {
        SAFEARRAY* at = PointMetrics(to);
        const GeoAttributeArrays a = dated(day);
        EXPECT_EQ(updates->UpdateObject(nullptr, &id, kUpdateGeometry, 0, &a, 1, at, nullptr), S_OK);
        SafeArrayDestroy(at);
    };
    const GeoPoint step{2000, 2000};
    const auto beside = [&](const GUID& id, int n) {
        // Counted from the original position, not the present one: n = 2 gives the original plus
        // 4000 in each direction, however often the object has moved since.
        return GeoPoint{original[id].lon + n * step.lon, original[id].lat + n * step.lat};
    };
    move(other, beside(other, 1), kDay - 10);
    GUID buoy{};
    {
        // The identifier handed back in buoy is also the one the review reports for the new
        // object.
        SAFEARRAY* at = PointMetrics(GeoPoint{deg2nrm(dc::kBuoy1.lon + 0.002), deg2nrm(dc::kBuoy1.lat)});
        const GeoAttributeArrays a = dated(kDay);
        EXPECT_EQ(
            updates->UpdateObject(&kApproachDatasetKey, nullptr, kUpdateAdd, s::BOYLAT, &a, 1, at, &buoy),
            S_OK);
        SafeArrayDestroy(at);
    }
    move(light, beside(light, 1), kDay + 0.1);
    move(light, beside(light, 2), kDay + 0.2);
    {
        const GeoAttributeArrays a = dated(kDay + 0.3);
        EXPECT_EQ(updates->UpdateObject(nullptr, &wreck, kUpdateDelete, 0, &a, 0, nullptr, nullptr), S_OK);
    }
    ASSERT_EQ(updates->CommitUpdates(nullptr), S_OK);

    // superseded is expected for an object changed again after its first update in the list, as
    // the light is; it still gives one entry, at its last position.
    struct Expected {
        GUID id;
        GeoPoint at;
        bool superseded;
    };
    // An added object appears only under updated, a deleted one only under previous, a moved one
    // under both. The period from kDay - 20 to kDay - 5 holds just the move at kDay - 10; the one
    // starting at kDay - 1 leaves that move out and takes the rest.
    const struct {
        const char* period;
        double from;
        std::optional<double> end;
        std::vector<Expected> updated;  // in the order of the updates
        std::vector<Expected> previous; // superseded unused
    } cases[] = {
        {"the day",
         kDay,
         kDay + 1,
         {{buoy, {}, false}, {light, beside(light, 2), true}},
         {{light, original[light], false}, {wreck, original[wreck], false}}},
        {"days before",
         kDay - 20,
         kDay - 5,
         {{other, beside(other, 1), false}},
         {{other, original[other], false}}},
        {"a day before, open",
         kDay - 1,
         std::nullopt,
         {{buoy, {}, false}, {light, beside(light, 2), true}},
         {{light, original[light], false}, {wreck, original[wreck], false}}},
        {"from long ago",
         kDay - 100,
         std::nullopt,
         {{other, beside(other, 1), false}, {buoy, {}, false}, {light, beside(light, 2), true}},
         {{other, original[other], false}, {light, original[light], false}, {wreck, original[wreck], false}}},
        {"after", kDay + 1, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        const ce::ManualUpdateReview review = ce::ReviewManualUpdates(demo.Get(), c.from, c.end);
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(review.updated.size(), c.updated.size());
        for (std::size_t i = 0; i < c.updated.size(); ++i) {
            EXPECT_EQ(IdOf(review.updated[i].object.Get()), c.updated[i].id) << i;
            EXPECT_EQ(review.updated[i].superseded, c.updated[i].superseded) << i;
            // The table leaves the buoy's position empty, so only its identifier and mark are
            // compared.
            if (!(c.updated[i].id == buoy)) {
                EXPECT_EQ(DrawnAt(review.updated[i].object.Get()), c.updated[i].at) << i;
            }
        }
        ASSERT_EQ(review.previous.size(), c.previous.size());
        for (std::size_t i = 0; i < c.previous.size(); ++i) {
            EXPECT_EQ(IdOf(review.previous[i].Get()), c.previous[i].id) << i;
            EXPECT_EQ(DrawnAt(review.previous[i].Get()), c.previous[i].at) << i;
        }
    }
    // Not a database of this engine, or none: nothing.
    EXPECT_TRUE(ce::ReviewManualUpdates(nullptr, 0.0, std::nullopt).updated.empty());
}

} // namespace
