// The drawing thread survives a fault in a pass and draws on.
#include "ViewHarness.h"

#include "engine/IGeoPresentationSet.h"
#include "engine/render/Projection.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// A presentation set whose second drawer request throws (the first comes from PutInterface).
class FaultySet final : public ComObject<FaultySet, IGeoPresentationSet> {
public:
    HRESULT LoadLibrary(const GUID*, const char*, const std::int32_t*,
                        IGeoPresentationLibrary** library) override
    {
        *library = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetDrawer(IGeoDraw** drawer) override
    {
        *drawer = nullptr;
        // Only the second call throws. Later calls fail in the ordinary way with a null drawer, so
        // the restarted loop does not crash again.
        if (++calls == 2)
            throw std::runtime_error("drawer");
        return E_FAIL;
    }
    // Atomic because the first request comes from the test's thread through PutInterface, and
    // later ones come from the drawing thread.
    std::atomic<int> calls{0};
};

int Count(viewtest::ViewHarness& h, const std::string& text)
{
    int n = 0;
    for (const auto& e : h.Events())
        n += e.code == 3 && e.text == text ? 1 : 0;
    return n;
}

} // namespace

TEST(MapViewThreadFault, ACrashedPassRestartsTheLoop)
{
    viewtest::ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    RefPtr<FaultySet> set = MakeComObject<FaultySet>();
    ASSERT_EQ(h.view.PutInterface(MapView::kPresentationSet, set.Get()), S_OK);
    ASSERT_EQ(h.view.Command(MapView::kBackgroundDraw, 1), S_OK);
    const TMapViewInitialValues defaults;
    h.view.PutInitialValues(&defaults);
    h.view.SetAttached(true);
    h.view.EndUpdate();
    h.view.EndUpdate();
    // The second start message is the sign that the loop was entered again after the fault.
    // Waiting for it keeps the counts below from being read too early.
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return Count(h, "<MapView::BK_Execute> BK_Execute started") >= 2; }));
    h.WaitUntilIdle();
    // One throw gives one crash and one restart, so these two counts are exact.
    EXPECT_EQ(Count(h, "<MapView::BK_Execute> CRASHED!!"), 1);
    EXPECT_EQ(Count(h, "<MapView::BK_Execute> BK_Execute started"), 2);
    EXPECT_GE(Count(h, "<MapView::BK_Execute> Exited main loop"), 1);
    EXPECT_GE(Count(h, "<MapView::BK_Execute> Terminated"), 1);
    // Drawing goes on without a drawer.
    h.view.Refresh();
    h.WaitUntilIdle();
    EXPECT_GE(h.view.PublishedCount(), 1);
}

TEST(MapViewThreadFault, PatternAnchorStaysOnTheGroundUntilFarAway)
{
    viewtest::ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    h.view.SetAttached(true);
    h.view.EndUpdate();
    RefPtr<IGeoProjection> projection;
    ASSERT_EQ(CreateGeoProjection(IID_IGeoProjection, projection.PutVoid()), S_OK);
    GeoDrawContext context;
    context.projection = projection.Get();
    const GeoPoint start = viewtest::Deg(10.66, 58.9);
    h.view.PutState(20000, start.lon, start.lat, 0.0, 0); // a new scale anchors the pattern at the centre
    const auto origin = [&] {
        // The projection is set from the view's present state before each reading; with an older
        // state the anchor would be projected around the previous centre.
        TGeoProjectionInit init = h.view;
        EXPECT_EQ(projection->PutInit(&init), S_OK);
        TPoint p;
        EXPECT_EQ(h.view.GetPatternOrigin(&context, &p), 0);
        return p;
    };
    EXPECT_EQ(origin(), (TPoint{400, 300}));
    const GeoPoint east = viewtest::Deg(10.67, 58.9);
    h.view.PutState(20000, east.lon, east.lat, 0.0, 0);
    const TPoint moved = origin();
    // The anchor stays at 10.66 degrees while the centre moves east to 10.67, so on screen it
    // slides left. The latitude is the same, so y does not change.
    EXPECT_LT(moved.x, 400 - 10);
    EXPECT_EQ(moved.y, 300);
    // More than 10000 pixels away: the anchor moves to the centre.
    const GeoPoint far = viewtest::Deg(13.0, 58.9);
    // 2.34 degrees of longitude at this latitude are about 135 km, or some 6.7 m on screen at
    // 1:20000, which is well past the limit.
    h.view.PutState(20000, far.lon, far.lat, 0.0, 0);
    EXPECT_EQ(origin(), (TPoint{400, 300}));
    TPoint p;
    // Without a context there is no projection to place the anchor with, and the call says so by
    // its result.
    EXPECT_EQ(h.view.GetPatternOrigin(nullptr, &p), E_NOINTERFACE);
}
