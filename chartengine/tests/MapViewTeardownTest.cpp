// Closing a view while its thread draws: the thread has ended before anything it draws into or reads goes.
#include "ViewHarness.h"

#include "DemoDatabase.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include "devtools/testsupport/QtMessageCounter.h"

#include <memory>

using viewtest::Deg;
using viewtest::ViewHarness;

namespace {

// Qt's complaint about a picture freed while a painter is still on it.
const QString kPaintDeviceWarning = QStringLiteral("QPaintDevice: Cannot destroy paint device");

TMapViewInitialValues DemoStart()
{
    TMapViewInitialValues v;
    v.scale = 20000;
    v.centreLon = deg2nrm(demochart::kStartCentre.lon);
    v.centreLat = deg2nrm(demochart::kStartCentre.lat);
    return v;
}

// Serves the GUI thread until the drawing thread is inside a pass; false when none starts for a long while.
bool WaitUntilDrawing(MapView& view)
{
    for (int i = 0; i < 6000 && !view.IsDrawing(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return view.IsDrawing();
}

class ViewTeardown : public cetest::DemoDatabaseSuite {};

} // namespace

// A pass that outlasts the stop's wait (a slow chart on a busy machine): UnInit still returns only once the
// thread has ended, so the pictures it draws into are never freed under it.
TEST_F(ViewTeardown, UnInitWaitsForAPassLongerThanTheStopsWait)
{
    ASSERT_NE(Database(), nullptr);
    testsupport::QtMessageCounter messages({kPaintDeviceWarning});
    auto h = std::make_unique<ViewHarness>(800, 600);
    ASSERT_TRUE(h->InitAndAttach());
    h->Bind(Database(), DemoStart());
    ASSERT_TRUE(h->WaitForPictures(1));
    h->WaitUntilIdle();

    h->view.SetDrawDelay(6000);
    const GeoPoint moved = Deg(demochart::kStartCentre.lon + 0.01, demochart::kStartCentre.lat);
    ASSERT_TRUE(h->view.SetCentre(&moved));
    ASSERT_TRUE(WaitUntilDrawing(h->view));

    h->view.UnInit();
    EXPECT_FALSE(h->view.HasDrawingThread());
    EXPECT_FALSE(h->view.IsDrawing());
    QCoreApplication::processEvents(); // the thread's last log lines
    EXPECT_TRUE(h->Logged("<MapView::BK_Execute> Terminated"));
    EXPECT_TRUE(h->Logged("<MapView::UnInit> Waiting for the drawing thread to end"));
    h.reset();
    EXPECT_EQ(messages.Count(kPaintDeviceWarning), 0);
}

// Views made and closed over and over while their threads draw, as a busy exit does it.
TEST_F(ViewTeardown, ViewsClosedWhileTheirThreadsDrawLeaveNothingPainting)
{
    ASSERT_NE(Database(), nullptr);
    testsupport::QtMessageCounter messages({kPaintDeviceWarning});
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        auto h = std::make_unique<ViewHarness>(640 + 16 * round, 480, round % 2 == 0 ? 27 : 28);
        ASSERT_TRUE(h->InitAndAttach());
        // Every pass lasts a moment, so the close comes while one runs.
        h->view.SetDrawDelay(30);
        h->Bind(Database(), DemoStart());
        ASSERT_TRUE(WaitUntilDrawing(h->view));
        if (round % 3 == 1) {
            // Also the chart manager's detach first, as at exit.
            h->view.Command(MapView::kBackgroundDraw, 0);
            h->view.Command(MapView::kAntiGrounding, 0);
        }
        h->view.UnInit();
        EXPECT_FALSE(h->view.HasDrawingThread());
        QCoreApplication::processEvents();
        EXPECT_TRUE(h->Logged("<MapView::BK_Execute> Terminated"));
        h.reset();
    }
    EXPECT_EQ(messages.Count(kPaintDeviceWarning), 0);
}
