// The started program and the voyage-planning application: the Pelmora button writes the route library and
// starts the application (a stand-in), the one-second timer tells it the active routes once its window is
// up, and its answer brings its changed and new routes back as route 1 and route 2.
#include "scenarios/fixture/RouteBarFixture.h"

#include "platform/win/WindowMessages.h"
#include "routes/exchange/VeskelManager.h"
#include "routes/exchange/tests/PelmoraInstall.h"
#include "userdb/RoutePointStore.h"
#include "userdb/UserPointStore.h"

#include <json/json.h>

namespace {

class RouteExchangeTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        PrepareDemoHome();
    }
    void TearDown() override
    {
        // The stand-in ends on the close message; wait until its window is gone.
        if (Form1 && Form1->routeExchange && Form1->routeExchange->IsAppRunning()) {
            SendWindowMessage(VeskelManager::AppWindowName(), WindowMessage{16, 0, 0, {}}, false);
            EXPECT_TRUE(testsupport::WaitUntil([] { return !Form1->routeExchange->IsAppRunning(); }));
        }
        RouteBarFixture::TearDown();
    }
    static std::string Names(const Json::Value& active)
    {
        std::string text;
        for (const Json::Value& name : active)
            text += name.asString() + ";";
        return text;
    }
    static std::vector<std::string> RouteNames()
    {
        std::vector<std::string> names;
        for (const UserObjectRecord& r : ObjectsOfKind(kObjRoute))
            names.emplace_back(r.name);
        return names;
    }
};

TEST_F(RouteExchangeTest, RouteGoesOutToTheApplicationAndItsPlanComesBack)
{
    const PelmoraInstall install(home.path(), QStringLiteral(CORVI_PELMORA_STANDIN));
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NE(Form1->routeExchange, nullptr);
    ASSERT_TRUE(Form1->routeExchange->appPresent);
    EXPECT_EQ(f.sbPelmora->toolTip(), QStringLiteral("Switch to Pelmora"));

    // Route 1 is a stored route an hour old, picked on the chart.
    const LatLon start{58.9001333, 10.6617167};
    const LatLon wp1 = Along(start, 315.0, 1.0);
    const LatLon wp2 = Along(wp1, 0.0, 1.0);
    const std::int32_t id = StoreRoute("Approach", {start, wp1, wp2});
    const auto routeTime = static_cast<std::uint32_t>(tickClock.TickTime - 3600);
    ASSERT_TRUE(StampUserObject(kObjRoute, id, routeTime));
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(wp1, 0.0, 0.5), id));
    const std::string approach = "Approach (" + std::to_string(id) + ")";

    // The button writes the library and starts the application.
    boxes.clear();
    f.sbPelmora->click();
    for (const RecordedBox& box : boxes)
        ADD_FAILURE() << box.caption.toStdString() << ": " << box.text.toStdString();
    const QString written = install.LibraryFile(QString::fromStdString(VeskelManager::MakeRouteFileName(approach)));
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(QFileInfo(written).lastModified().toSecsSinceEpoch(), routeTime);
    EXPECT_EQ(Form1->routeExchange->statusCountdown, 1);

    // The one-second tick that finds its window sends the status once.
    const QString statusFile = home.file(QStringLiteral("pelmora-status.json"));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer3(nullptr);
        return QFileInfo::exists(statusFile);
    }));
    EXPECT_EQ(Form1->routeExchange->statusCountdown, 0);
    QFile status(statusFile);
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QByteArray sent = status.readAll();
    EXPECT_EQ(sent.toStdString(),
              R"({"format_name":"External app communication","format_version":1.0,"route_planning":{"active_routes":[")" +
                  approach + R"("]}})");

    // The application moved the route's last waypoint and made "Plan A"; it reports both as active. The
    // new route comes in under its new display name as route 1, the changed one as route 2, both loaded.
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return PrimaryRoute.id != 0 && PrimaryRoute.count == 3 && PrimaryRoute.mode == kRouteReady &&
               SecondaryRoute.id != 0;
    }));
    EXPECT_STREQ(PrimaryRoute.name, "Plan A");
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lat), 59.0, 1e-5);
    EXPECT_EQ(CurrentRoute, &PrimaryRoute);
    EXPECT_TRUE(f.RouteBar->isVisible());
    EXPECT_TRUE(f.btnR1->isChecked());
    // Route 2 is the changed route, loaded when the operator turns to it.
    Click(f.btnR2);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return SecondaryRoute.count == 3 && !SecondaryRoute.loadRequest;
    }));
    EXPECT_STREQ(SecondaryRoute.name, "Approach");
    EXPECT_NEAR(nrm2deg(SecondaryRoute.wp[2].lat), wp2.lat + 0.01, 1e-5);
    const std::string plan = "Plan A (" + std::to_string(PrimaryRoute.id) + ")";
    EXPECT_TRUE(QFileInfo::exists(install.LibraryFile(QString::fromStdString(VeskelManager::MakeRouteFileName(plan)))));
    EXPECT_FALSE(QFileInfo::exists(install.LibraryFile(QStringLiteral("Plan_A.route"))));
    std::vector<std::string> names = RouteNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Approach", "Plan A"}));
    for (const RecordedBox& box : boxes)
        ADD_FAILURE() << box.caption.toStdString() << ": " << box.text.toStdString();
    f.grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("RouteExchange.png")));

    // The next switch writes the changed route under its new display name and drops the old file.
    f.sbPelmora->click();
    const std::string changed = "Approach (" + std::to_string(SecondaryRoute.id) + ")";
    EXPECT_TRUE(QFileInfo::exists(install.LibraryFile(QString::fromStdString(VeskelManager::MakeRouteFileName(changed)))));
    if (changed != approach) {
        EXPECT_FALSE(QFileInfo::exists(written));
    }
}

TEST_F(RouteExchangeTest, WithoutTheProgramTheButtonDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    EXPECT_FALSE(Form1->routeExchange->appPresent);
    const std::size_t shown = boxes.size();
    Form1->sbPelmora->click();
    EXPECT_EQ(boxes.size(), shown);
    EXPECT_EQ(Form1->routeExchange->statusCountdown, 0);
    EXPECT_FALSE(Form1->routeExchange->ShowApp());
    EXPECT_EQ(Form1->routeExchange->TakeLastError(), "Pelmora is not present on the system");
}

TEST_F(RouteExchangeTest, WithoutTheLibraryTheSwitchStillHappens)
{
    const PelmoraInstall install(home.path(), QStringLiteral(CORVI_PELMORA_STANDIN), false);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(Form1->routeExchange->appPresent);
    boxes.clear();
    Form1->sbPelmora->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Cannot find the Pelmora route library"));
    EXPECT_EQ(Form1->routeExchange->statusCountdown, 1);
    EXPECT_TRUE(testsupport::WaitUntil([] { return Form1->routeExchange->IsAppRunning(); }));
}

} // namespace
