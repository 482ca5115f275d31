/*
 * Drives a view through initialisation, painting and shutdown, and checks the states it passes
 * through by return codes, log lines and the interfaces it hands out. Init makes the projections
 * and undoes itself through UnInit when one of them fails; attaching and binding follow it, and
 * binding brings the drawing thread. The harness owns both view and window, so COM reference
 * counts don't decide how long the view lives.
 */
#include "ViewHarness.h"

#include "engine/render/Projection.h"

#include <QPainter>

#include <gtest/gtest.h>

using viewtest::ViewHarness;

TEST(MapViewLifecycle, InitTwiceCreatesNothingTheSecondTime)
{
    ViewHarness h;
    ASSERT_EQ(h.view.Init(&h.window, 27), 1);
    IUnknown* first = nullptr;
    ASSERT_EQ(h.view.GetInterface(MapView::kPictureProjection, &first), S_OK);
    EXPECT_EQ(h.view.Init(&h.window, 27), 1);
    EXPECT_TRUE(h.Logged("<MapView::Init> Already Initialized, completed"));
    IUnknown* second = nullptr;
    ASSERT_EQ(h.view.GetInterface(MapView::kPictureProjection, &second), S_OK);
    // The same pointer after the second Init shows that the picture projection was kept. Both
    // calls added a reference, so both must be released.
    EXPECT_EQ(first, second);
    first->Release();
    second->Release();
}

TEST(MapViewLifecycle, FailedLimitProjectionUndoesInitAndReturnsZero)
{
    RegisterChartEngineClasses();
    int made = 0;
    // The third projection of the view (the limit projection) cannot be made.
    RegisterClassFactory(CLSID_GeoProjection, [&made](REFIID iid, void** out) {
        // Counts creations and fails only the third; the first two go through to the real factory,
        // so Init has something to undo.
        if (++made == 3) {
            *out = nullptr;
            return E_OUTOFMEMORY;
        }
        return CreateGeoProjection(iid, out);
    });
    ViewHarness h;
    const int result = h.view.Init(&h.window, 27);
    // The replaced factory is global and captures the local counter by reference, so the real one
    // must be back before this test ends, and before an assertion could leave early.
    RegisterClassFactory(CLSID_GeoProjection, &CreateGeoProjection);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(h.Logged("<MapView::Init> Exception (GeoProjection2), starting UnInit"));
    EXPECT_TRUE(h.Logged("<MapView::UnInit> Completed"));
    EXPECT_FALSE(h.view.IsInitialized());
    IUnknown* projection = nullptr;
    // The picture projection was made before the failure, so its absence shows that the undo also
    // dropped what had succeeded.
    EXPECT_EQ(h.view.GetInterface(MapView::kPictureProjection, &projection), E_NOINTERFACE);
}

TEST(MapViewLifecycle, ZeroSizeWindowInitialisesButDrawsNoPicture)
{
    ViewHarness h(0, 0);
    ASSERT_TRUE(h.InitAndAttach());
    EXPECT_TRUE(h.Logged("<MapView::Init> Completed successfully"));
    h.Bind(nullptr);
    h.WaitUntilIdle();
    EXPECT_EQ(h.Pictures(), 0);
    EXPECT_EQ(h.view.PublishedCount(), 0);
    // Nothing to fit on an empty window.
    double scale = 0;
    h.view.GetState(&scale, nullptr, nullptr, nullptr, nullptr);
    // Success is reported although there is no area to fit the rectangle into; the unchanged scale
    // below tells that nothing was done.
    EXPECT_EQ(h.view.ZoomToRect(58.8, 10.5, 59.0, 10.8, true), S_OK);
    double after = 0;
    h.view.GetState(&after, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(after, scale);
}

TEST(MapViewLifecycle, QueryInterfaceAndReleaseNeverDeleteTheView)
{
    ViewHarness h;
    void* out = nullptr;
    ASSERT_EQ(h.view.QueryInterface(IID_IUnknown, &out), S_OK);
    // The identity pointer is the one of the query filter base, so callers comparing IUnknown
    // pointers must compare with this cast.
    EXPECT_EQ(out, static_cast<IGeoDatabaseQueryFilter*>(&h.view));
    ASSERT_EQ(h.view.QueryInterface(IID_IGeoDatabaseQueryFilter, &out), S_OK);
    EXPECT_EQ(h.view.Release(), 1u);
    // The two queries above left a count of 2, which falls to 0 here. The view lives on as a
    // member of the harness, and the next AddRef counts from 0 again.
    EXPECT_EQ(h.view.Release(), 0u);
    EXPECT_EQ(h.view.AddRef(), 1u);
    EXPECT_EQ(h.view.QueryInterface(IID_IGeoDraw, &out), E_NOINTERFACE);
    // A refused query also clears the output, which still held the pointer of the earlier query.
    EXPECT_EQ(out, nullptr);
}

TEST(MapViewLifecycle, DefaultStartValues)
{
    const TMapViewInitialValues v;
    EXPECT_EQ(v.scale, 35000.0);
    EXPECT_EQ(v.rotation, 0.0);
    EXPECT_EQ(v.presentation, "S52");
    EXPECT_EQ(v.displaySettings.reals[0], 2.0f);
    EXPECT_EQ(v.displaySettings.reals[5], 5.0f);
}

TEST(MapViewLifecycle, InitTakesTheDefaultStartState)
{
    ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    double scale = 0;
    std::int32_t lon = 0, lat = 0;
    h.view.GetState(&scale, &lon, &lat, nullptr, nullptr);
    EXPECT_EQ(scale, 35000.0);
    EXPECT_EQ(lon, 0x07919AEF);
    EXPECT_EQ(lat, 0x2A05F0D3);
}

TEST(MapViewLifecycle, UnInitStopsTheDrawingThreadAndCanRunTwice)
{
    ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    h.Bind(nullptr);
    EXPECT_TRUE(h.view.HasDrawingThread());
    h.view.UnInit();
    EXPECT_FALSE(h.view.HasDrawingThread());
    EXPECT_FALSE(h.view.IsInitialized());
    // The second run finds nothing left to stop or release and must still return normally.
    h.view.UnInit();
    EXPECT_TRUE(h.Logged("<MapView::UnInit> Completed"));
}

TEST(MapViewLifecycle, PaintBeforeTheViewCanDrawShowsTheBackground)
{
    ViewHarness h(200, 100);
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    EXPECT_EQ(h.view.Paint(&painter), 1); // no window yet
    EXPECT_EQ(h.view.Paint(nullptr), 1);
    ASSERT_EQ(h.view.Init(&h.window, 27), 1);
    // After Init the result changes from 1 to 0 and the background is filled, though nothing has
    // been attached or drawn yet.
    EXPECT_EQ(h.view.Paint(&painter), 0);
    // The painter must let go of the image before its pixels are read.
    painter.end();
    EXPECT_EQ(image.pixel(100, 50), qRgb(171, 192, 177));
}
