// The exit command while a chart view is deep in a slow drawing pass: every view's drawing thread has ended
// before any view or its pictures go.
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/testsupport/QtMessageCounter.h"
#include "platform/geodesy/cmgbase.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/ChartViews.h"

#include <optional>

namespace {

const QString kThreadEnded = QStringLiteral("<MapView::BK_Execute> Terminated");
const QString kPaintDeviceWarning = QStringLiteral("QPaintDevice: Cannot destroy paint device");

class ExitWhileDrawingTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
    }
};

TEST_F(ExitWhileDrawingTest, ExitWaitsForAPassLongerThanTheStopsWait)
{
    Form1 = new TForm1();
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_TRUE(mainWindowState.InitialsLoaded);
    ASSERT_TRUE(WaitForSettledChart());
    int threads = 0;
    for (MapView* view : {g_map, g_mini, g_serv})
        threads += view && view->HasDrawingThread() ? 1 : 0;
    ASSERT_EQ(threads, 3);

    std::optional<testsupport::QtMessageCounter> messages;
    messages.emplace(QStringList{kThreadEnded, kPaintDeviceWarning});
    // A chart so slow that one pass outlasts the stop's wait, as on a heavily loaded machine.
    g_map->SetDrawDelay(6000);
    GeoPoint moved = g_map->centre;
    moved.lon += deg2nrm(0.01);
    ASSERT_TRUE(g_map->SetCentre(&moved));
    QDeadlineTimer deadline(60000);
    while (!g_map->IsDrawing() && !deadline.hasExpired())
        QTest::qWait(10);
    ASSERT_TRUE(g_map->IsDrawing());

    Form1->ExitExecute(nullptr);
    delete Form1; // the main window's end closes the views
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(g_map, nullptr);
    EXPECT_EQ(messages->Count(kThreadEnded), threads);
    EXPECT_EQ(messages->Count(kPaintDeviceWarning), 0);
    messages.reset();
}

} // namespace
