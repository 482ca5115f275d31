// The view's per-object query filter, the lower query scale and the small switches of a view.
#include "ViewHarness.h"

#include "EngineFakes.h"

#include "engine/IGeoAttribute.h"

#include <QDate>

#include <gtest/gtest.h>

#include <map>

namespace {

// Minimal attribute with a fixed code and value, created by FilterObject::GetAttribute so that the
// filter can read S-57 style values without a database. The value is copied in, so later edits of
// the object's map don't reach an attribute already handed out.
class ValueAttribute final : public ComObject<ValueAttribute, IGeoAttribute> {
public:
    ValueAttribute(std::int32_t code, Variant value) : code_(code), value_(std::move(value)) {}
    HRESULT GetCode(std::int32_t* code) override
    {
        *code = code_;
        return S_OK;
    }
    HRESULT GetValue(Variant* value) override
    {
        *value = value_;
        return S_OK;
    }

private:
    std::int32_t code_;
    Variant value_;
};

// A chart object of a class, geometry and attributes.
class FilterObject final : public StubGeoObject {
public:
    FilterObject(std::int32_t classCode, std::int32_t geometry)
        : StubGeoObject(classCode), geometry_(geometry)
    {
    }
    HRESULT GetGeometryType(std::int32_t* type) override
    {
        *type = geometry_;
        return S_OK;
    }
    // Hands out a new ValueAttribute on each call with one reference added, which the caller must
    // release. A code that isn't in the map gives a null pointer and E_FAIL, so an object with no
    // values has neither a date nor a type for the filter.
    HRESULT GetAttribute(std::int32_t code, IGeoAttribute** attribute) override
    {
        auto it = values.find(code);
        if (it == values.end()) {
            *attribute = nullptr;
            return E_FAIL;
        }
        *attribute = new ValueAttribute(code, it->second);
        (*attribute)->AddRef();
        return S_OK;
    }
    // Keyed by attribute code. Public so that a test can fill it between construction and the
    // query; it is read anew at each GetAttribute call.
    std::map<std::int32_t, Variant> values;

private:
    std::int32_t geometry_;
};

// Asks the view for its verdict on one object. The result starts at -1, so a returned -1 means
// that the filter succeeded without writing one.
std::int32_t Verdict(MapView& view, IGeoObject* object)
{
    std::int32_t verdict = -1;
    EXPECT_EQ(view.FilterObject(object, &verdict), S_OK);
    return verdict;
}

// Variant dates count days from 30 December 1899, so today's day number minus the given days is
// midnight of that past day.
double DaysAgo(int days)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate())) - days;
}

// A view with a window and finished updates but no database bound, so the filter can be called
// directly with hand-made objects.
class ReadyFilterView : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.InitAndAttach());
        h.view.SetAttached(true);
        h.view.EndUpdate();
    }
    viewtest::ViewHarness h;
};

} // namespace

TEST_F(ReadyFilterView, ObjectClassFilterHidesAndShows)
{
    TMapObjectClassFilter filter;
    filter.Clear();
    // The flags are indexed by class code minus one: class 38 sits at index 37 and class 42 at
    // index 41.
    filter.flags[38 - 1] = -1; // DAMCON hidden
    filter.flags[42 - 1] = 1;  // DEPARE shown
    ASSERT_TRUE(h.view.PutObjectClassFilter(&filter));
    RefPtr<FilterObject> damLine(new FilterObject(38, 2));
    RefPtr<FilterObject> damPoint(new FilterObject(38, 1));
    RefPtr<FilterObject> area(new FilterObject(42, 3));
    RefPtr<FilterObject> other(new FilterObject(43, 3));
    // Hiding the class takes effect by geometry: the object of type 2 is still drawn, while the
    // point of the same class is skipped.
    EXPECT_EQ(Verdict(h.view, damLine.Get()), kFilterDraw);
    EXPECT_EQ(Verdict(h.view, damPoint.Get()), kFilterSkip);
    EXPECT_EQ(Verdict(h.view, area.Get()), kFilterDraw);
    EXPECT_EQ(Verdict(h.view, other.Get()), -1); // no override: the verdict is left alone
}

TEST_F(ReadyFilterView, PiracyIncidentsByTypeAndDate)
{
    h.view.SetPiracyDisplay(true);
    const auto verdictOf = [&](std::map<std::int32_t, Variant> values) {
        RefPtr<FilterObject> incident(new FilterObject(58600, 1));
        incident->values = std::move(values);
        // Starts at draw, unlike in Verdict, so an incident that the filter leaves alone also
        // reads as drawn here.
        std::int32_t verdict = kFilterDraw;
        EXPECT_EQ(h.view.FilterObject(incident.Get(), &verdict), S_OK);
        return verdict;
    };
    EXPECT_EQ(verdictOf({}), kFilterDraw); // no date, no type
    // Type 3 stays while 0 and 9 are skipped, so values at both ends are rejected rather than
    // treated like a missing type.
    EXPECT_EQ(verdictOf({{58603, Variant::I2(3)}}), kFilterDraw);
    EXPECT_EQ(verdictOf({{58603, Variant::I2(0)}}), kFilterSkip);
    EXPECT_EQ(verdictOf({{58603, Variant::I2(9)}}), kFilterSkip);
    // Age decides next: 85 days old is skipped, 10 days old is kept.
    EXPECT_EQ(verdictOf({{86, Variant::Date(DaysAgo(85))}}), kFilterSkip);
    EXPECT_EQ(verdictOf({{86, Variant::Date(DaysAgo(10))}}), kFilterDraw);
    // Three of the six queries above ended in a drawn incident: the one without values, the one of
    // type 3 and the one 10 days old. The skipped ones don't count.
    EXPECT_EQ(h.view.ShownIncidentCount(), 3);
    h.view.Refresh(); // the outermost bracket closing resets the count
    EXPECT_EQ(h.view.ShownIncidentCount(), 0);
}

TEST(MapViewFilter, NullObjectAndStoppingThread)
{
    MapView view;
    std::int32_t verdict = -1;
    // This view was never initialised, yet the null object is reported as a bad argument.
    EXPECT_EQ(view.FilterObject(nullptr, &verdict), E_INVALIDARG);
    // While the drawing thread is being stopped every query is told to stop.
    viewtest::ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    ASSERT_TRUE(h.view.StartBKDraw());
    // The stop outlasts this call: the query below runs after it has returned and still gets the
    // stop verdict, although nothing filters class 42.
    ASSERT_TRUE(h.view.StopBKDraw());
    RefPtr<FilterObject> any(new FilterObject(42, 3));
    EXPECT_EQ(Verdict(h.view, any.Get()), kFilterStop);
}

TEST(MapViewQueryScale, LowerScaleFollowsTheNearerChartScale)
{
    const auto level = [](std::uint32_t scale, bool enc) {
        TMapViewScaleLevel l;
        l.scale = scale;
        l.enc = enc ? 1 : 0;
        return l;
    };
    std::uint32_t minScale = 0;
    // With ENC levels on both sides of 90000 the result is the finer neighbour, 50000. The second
    // output is then 25000, half of that level.
    EXPECT_EQ(MapView::LowerQueryScale(90000, 90000, {level(50000, true), level(180000, true)}, &minScale),
              50000u);
    EXPECT_EQ(minScale, 25000u);
    EXPECT_EQ(MapView::LowerQueryScale(90000, 90000, {level(30000, false), level(180000, false)}, &minScale),
              75000u);
    EXPECT_EQ(minScale, 0x7FFFFFFFu); // no ENC level
    // An empty list gives the same 75000 as the two levels without ENC above, so this value comes
    // from the given scale (90000 / 1.2) and not from a level.
    EXPECT_EQ(MapView::LowerQueryScale(90000, 90000, {}, &minScale), 75000u);
}

TEST(MapViewSwitches, MiniViewBlinksWithoutZoneHighlight)
{
    // Only id 28 has blinking on and zone highlight off; its neighbours on both sides have the
    // reverse. The alarm objects switch is off for the three of them.
    for (int id : {27, 28, 29}) {
        viewtest::ViewHarness h(800, 600, id);
        ASSERT_TRUE(h.InitAndAttach());
        EXPECT_EQ(h.view.BlinkSwitch(), id == 28 ? 1 : 0) << id;
        EXPECT_EQ(h.view.AlarmObjectsSwitch(), 0) << id;
        EXPECT_EQ(h.view.ZoneHighlightSwitch(), id == 28 ? 0 : 1) << id;
    }
}

TEST_F(ReadyFilterView, UpdateStateTwoWithTheOwnShipInViewAsksForNothing)
{
    std::int32_t lon, lat;
    // Outputs that aren't wanted may be null. The centre read here becomes the ship's position,
    // which puts the ship in view for certain.
    h.view.GetState(nullptr, &lon, &lat, nullptr, nullptr);
    ASSERT_EQ(h.view.SetOwnShip(lon, lat, 0.0, 0.0, 1, 0.0), 0);
    ASSERT_TRUE(h.view.StartBKDraw());
    h.manager.updateState = 2;
    h.view.BeginUpdate();
    // Closing the bracket returns 0 and leaves no picture pending, even with a running drawing
    // thread and the manager in state 2. The state must still be 2 afterwards, so the view hasn't
    // consumed it.
    EXPECT_EQ(h.view.EndUpdate(), 0);
    EXPECT_FALSE(h.view.DrawPending());
    EXPECT_EQ(h.manager.updateState, 2);
    h.view.StopBKDraw();
}
