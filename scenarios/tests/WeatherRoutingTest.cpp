// The weather-routing client through the started program: the routing button opens the request page for
// the edited route, "Send Request" leaves the request in the exchange folder, the stand-in routing service
// answers it, the ten-second poll turns the answer into a stored route that the operator takes as the
// secondary route, whose answer then fills the route slot the routing window shows. Answers that are
// malformed, still running, failed or filed under another request are refused with their reason and
// change no route.
#include "devtools/routingservice/StandInRoutingService.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"
#include "scenarios/fixture/RouteBarFixture.h"
#include "userdb/StoredRouteLoad.h"
#include "windows/weather/WeatherDlg2.h"
#include "weatherdl/WeatherDLFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

class WeatherRoutingTest : public RouteBarFixture {
protected:
    void TearDown() override
    {
        delete SWRoutingDlg;
        RouteBarFixture::TearDown();
    }
    // The client switched on, talking to the exchange folder of the test's program folder.
    void StartClient()
    {
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_NO_FATAL_FAILURE(PlaceShip(10.6617167, 58.9001333));
        exchange = home.file(QStringLiteral("exchange"));
        ASSERT_TRUE(QDir().mkpath(exchange));
        IniFile ini(home.file(QStringLiteral("SWRouting.ini")));
        ini.WriteBool("Settings", "Enabled", true);
        ini.WriteString("Settings", "BrenvikDir", exchange.toStdString());
        ASSERT_NO_FATAL_FAILURE(StartUp());
        new TSWRoutingDlg(); // after the main window, as the program creates its windows
        ASSERT_TRUE(SWRoutingDlg && RoutingManager());
        EXPECT_TRUE(SWRoutingDlg->IsEnabled());
        EXPECT_FALSE(SWRoutingDlg->demoMode);
        EXPECT_EQ(SWRoutingDlg->exchangeFolder, exchange + QLatin1Char('/'));
    }
    static QString PanelLine(int line)
    {
        return (line == 1 ? Form1->PanelMessageLine1 : Form1->PanelMessageLine2)->text();
    }
    static void ClosePanel()
    {
        ASSERT_TRUE(Form1->IsMessagePanelVisible());
        Click(Form1->PanelMessageButton1);
        ASSERT_FALSE(Form1->IsMessagePanelVisible());
    }
    static void Poll() { Form1->iTimers1Timer4(nullptr); }
    QStringList Exchange(const char* pattern) const
    {
        return QDir(exchange).entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
    }
    static QStringList Received() { return QDir(ReceivedAnswersFolder()).entryList(QDir::Files, QDir::Name); }
    static int StoredRoutes()
    {
        int n = 0;
        UserObjectRecord r{};
        for (std::int32_t id = 1; id < 200; ++id)
            n += DbObj.ReadObject(kObjRoute, id, &r) ? 1 : 0;
        return n;
    }

    QString exchange;
};

TEST_F(WeatherRoutingTest, RequestAnswerAndReceivedRouteThroughTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartClient());
    TForm1& f = *Form1;
    Tick();

    const LatLon start{58.9001333, 10.6617167};
    const LatLon wp1 = Along(start, 0.0, 1.0);
    const std::int32_t id = StoreRoute("Approach", {start, wp1, Along(wp1, 45.0, 1.0)});
    // The stored route selected as the primary route, as the route selection list does.
    std::strncpy(PrimaryRoute.name, "Approach", sizeof PrimaryRoute.name - 1);
    RequestStoredRoute(PrimaryRoute, id, false, "Approach");
    ASSERT_TRUE(TickUntil([] { return PrimaryRoute.count == 3 && !PrimaryRoute.loadRequest; }));
    ASSERT_EQ(CurrentRoute, &PrimaryRoute);
    if (!f.RouteBar->isVisible())
        Click(f.RouteBtn);
    Tick();
    EXPECT_TRUE(f.btnSWRouting->isVisible());
    EXPECT_EQ(f.btnSWRouting->property("glyph").toInt(), 20);

    // The button opens the request page with the edited route's name and the settings' defaults.
    Click(f.btnSWRouting);
    TSWRoutingDlg& dlg = *SWRoutingDlg;
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_TRUE(f.btnSWRouting->isChecked());
    // The weather window and the routing window are never shown together, whichever opens last.
    Click(MainIniValues.UseToolBar2 ? f.WeatherBtn2 : f.WeatherBtn);
    ASSERT_TRUE(f.WeatherWindow->isVisible());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(f.btnSWRouting->isChecked());
    Click(f.btnSWRouting);
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_FALSE(f.WeatherWindow->isVisible());
    EXPECT_TRUE(dlg.IsRequestPageActive());
    EXPECT_EQ(dlg.edtReqRtName->text(), QStringLiteral("Approach"));
    EXPECT_EQ(dlg.cmbReqPriority->currentText(), QStringLiteral("Evaluate existing route"));
    EXPECT_EQ(dlg.edtReqSpeedMax->text(), QStringLiteral("19.0 kn"));
    SavePicture(&dlg, "weather-routing-request.png");

    Click(dlg.btnReqSend);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(f.btnSWRouting->isChecked());
    EXPECT_EQ(PanelLine(1), QStringLiteral("Request has been created and sent to SeaWare."));
    EXPECT_EQ(PanelLine(2), QStringLiteral("You will receive the response in a few minutes."));
    const QStringList requests = Exchange("*.req");
    ASSERT_EQ(requests.size(), 1);
    QFile file(QDir(exchange).filePath(requests[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    auto decode = QStringDecoder(QStringDecoder::Utf16LE);
    const QString text = decode(bytes.mid(2));
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Request xmlns:xsi=")))
        << qPrintable(text.left(120));
    EXPECT_TRUE(text.contains(QStringLiteral("<requestType>EvaluateRoute</requestType>")));
    EXPECT_EQ(text.count(QStringLiteral("<Waypoint>")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("<Displacement>40594.0</Displacement>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<RouteId>Approach</RouteId>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Time xsi:nil=\"true\"></Time>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Trim>0.0</Trim>"))) << "the binding writes every member";
    EXPECT_FALSE(text.contains(QStringLiteral("<optSettings>")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << "only after the prolog";
    const QString requestId = QFileInfo(requests[0]).completeBaseName();
    ASSERT_NO_FATAL_FAILURE(ClosePanel());

    // Nothing is taken while the service has not answered, nor while a message is shown.
    Poll();
    EXPECT_TRUE(Received().isEmpty());
    EXPECT_EQ(standin::AnswerRoutingRequests(exchange), QStringList{requestId});
    f.ShowMessagePanel("Busy", "", "OK", "", 0, false, 60, 0);
    Poll();
    EXPECT_EQ(Exchange("*.rsp").size(), 1);
    ASSERT_NO_FATAL_FAILURE(ClosePanel());

    const int routesBefore = StoredRoutes();
    Poll();
    EXPECT_TRUE(Exchange("*.rsp").isEmpty());
    EXPECT_TRUE(Exchange("*.prc").isEmpty());
    EXPECT_EQ(Exchange("*.req").size(), 1) << "the request stays";
    EXPECT_EQ(Received(),
              (QStringList{requestId + QStringLiteral(".prc"), requestId + QStringLiteral(".rsp")}));
    EXPECT_EQ(StoredRoutes(), routesBefore + 1);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(id)) << "the edited route keeps its number";
    EXPECT_EQ(dlg.receivedRouteName, "Approach (evaluated)");
    EXPECT_FALSE(dlg.IsImportingResponse());
    EXPECT_EQ(PanelLine(1), QStringLiteral("Route 'Approach (evaluated)'"));
    EXPECT_EQ(PanelLine(2), QStringLiteral("received from SeaWare. Select this route as secondary now?"));
    EXPECT_EQ(f.PanelMessageButton1->text(), QStringLiteral("Yes"));
    const std::string notes = DbObj.ReadObjectNotes(dlg.receivedRouteNumber, 1);
    EXPECT_NE(notes.find("{SW}" + requestId.toStdString()), std::string::npos) << notes;
    EXPECT_NE(notes.find("{TG}SeaWare,Evaluated"), std::string::npos) << notes;

    // "Yes": the received route becomes the secondary and edited route; its answer fills slot 2.
    ASSERT_NO_FATAL_FAILURE(ClosePanel());
    EXPECT_EQ(SecondaryRoute.id, static_cast<std::uint32_t>(dlg.receivedRouteNumber));
    EXPECT_EQ(CurrentRoute, &SecondaryRoute);
    EXPECT_TRUE(f.btnR2->isChecked());
    ASSERT_TRUE(TickUntil([] {
        Form1->iTimers1Timer3(nullptr);
        return SecondaryRoute.count == 3 && RoutingManager()->HasRoute(2);
    })) << RoutingManager()->GetLastError();
    EXPECT_FALSE(f.IsMessagePanelVisible()) << qPrintable(PanelLine(2));
    EXPECT_EQ(RoutingManager()->GetActiveSlot(), 2);
    EXPECT_EQ(RoutingManager()->GetRouteName(), "Approach (evaluated)");
    EXPECT_EQ(RoutingManager()->GetRoutePoints(2)->size(), 2u);
    Tick();
    EXPECT_EQ(f.btnSWRouting->property("glyph").toInt(), 19);

    // The routing button now opens the tables of the answer.
    Click(f.btnSWRouting);
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.PageControlMain->currentWidget(), dlg.TabSheetTable);
    SavePicture(&dlg, "weather-routing-tables.png");
    // The primary route has no answer: choosing it hides the window.
    Click(f.btnR1);
    EXPECT_EQ(RoutingManager()->GetActiveSlot(), 1);
    EXPECT_FALSE(dlg.isVisible());

    // The secondary route goes: its answer goes with it.
    SecondaryRoute.id = 0;
    Tick();
    EXPECT_FALSE(RoutingManager()->HasRoute(2));
}

TEST_F(WeatherRoutingTest, RefusedAnswersChangeNoRoute)
{
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const auto put = [this](const QString& name, const std::string& text) {
        ASSERT_TRUE(SaveTextFileUtf16(QDir(exchange).filePath(name), text));
    };
    const std::string request =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Request><requestID>q</requestID>"
        "<requestType>EvaluateRoute</requestType><route><ETD>2026-03-05T12:00:00</ETD>"
        "<RouteSpeedSetting>12.0</RouteSpeedSetting></route></Request>";
    const auto response = [](const std::string& id, const std::string& status, const std::string& message) {
        return "<Response><responseID>r</responseID><requestID>" + id +
               "</requestID><requestType>EvaluateRoute</requestType><status>" + status +
               "</status><ticketID>t</ticketID>" + message + "</Response>";
    };
    // A processed request alone waits for its response.
    put(QStringLiteral("lone.prc"), request);
    const int routes = StoredRoutes();
    const struct {
        const char* name;
        std::string response;
        QString message;
    } cases[] = {
        {"malformed", "<Response><responseID>r</responseID><status>",
         QStringLiteral("XML parser failed to accept response file. ")},
        {"running", response("running", "Running", ""),
         QStringLiteral("The routing service did not complete the calculation (status 2).")},
        {"failed",
         response("failed", "CompletedWithError", "<errorMessage>Route crosses land</errorMessage>"),
         QStringLiteral("Route crosses land")},
        {"foreign", response("another-request", "CompletedWithSuccess", ""),
         QStringLiteral("The response does not answer request foreign.")},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        put(name + QStringLiteral(".prc"), request);
        put(name + QStringLiteral(".rsp"), c.response);
        Poll();
        ASSERT_TRUE(Form1->IsMessagePanelVisible()) << c.name;
        EXPECT_TRUE(PanelLine(1).startsWith(c.message)) << c.name << ": " << qPrintable(PanelLine(1));
        EXPECT_TRUE(Exchange((std::string(c.name) + ".*").c_str()).isEmpty()) << c.name;
        EXPECT_TRUE(Received().isEmpty()) << c.name << " " << qPrintable(Received().join(QLatin1Char(' ')));
        EXPECT_EQ(StoredRoutes(), routes) << c.name;
        EXPECT_EQ(SWRoutingDlg->receivedRouteNumber, 0) << c.name;
        ASSERT_NO_FATAL_FAILURE(ClosePanel());
    }
    Poll();
    EXPECT_FALSE(Form1->IsMessagePanelVisible());
    EXPECT_EQ(Exchange("*.prc"), QStringList{QStringLiteral("lone.prc")});
}

// Files of an answer are never read or written through links: an answer in the exchange folder that is a
// link to a file elsewhere is passed over, and a link planted where the route file of an answer is written
// refuses the answer and keeps the file it points to.
TEST_F(WeatherRoutingTest, AnswersAreNeverReadOrWrittenThroughLinks)
{
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const auto request = [this](const QString& id) {
        ASSERT_TRUE(SaveTextFileUtf16(
            QDir(exchange).filePath(id + QStringLiteral(".req")),
            "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Request><requestID>" + id.toStdString() +
                "</requestID><requestType>EvaluateRoute</requestType><route><ETD>2026-03-05T12:00:00</ETD>"
                "<RouteSpeedSetting>12.0</RouteSpeedSetting><RouteId>Linked</RouteId><Waypoints>"
                "<Waypoint><Lat>58.9</Lat><Lon>10.66</Lon></Waypoint>"
                "<Waypoint><Lat>58.95</Lat><Lon>10.7</Lon></Waypoint></Waypoints></route></Request>"));
        ASSERT_EQ(standin::AnswerRoutingRequests(exchange), QStringList{id});
    };
    const int routes = StoredRoutes();
    QTemporaryDir elsewhere;

    // The answer itself is a link to a good answer outside the exchange folder.
    ASSERT_NO_FATAL_FAILURE(request(QStringLiteral("linked-answer")));
    const QString outside = elsewhere.filePath(QStringLiteral("answer.rsp"));
    const QString rsp = QDir(exchange).filePath(QStringLiteral("linked-answer.rsp"));
    ASSERT_TRUE(QFile::rename(rsp, outside));
    ASSERT_TRUE(QFile::link(outside, rsp));
    Poll();
    EXPECT_TRUE(Received().isEmpty()) << qPrintable(Received().join(QLatin1Char(' ')));
    EXPECT_EQ(StoredRoutes(), routes);
    EXPECT_TRUE(QFileInfo(rsp).isSymLink()) << "left where it is";
    QFile::remove(rsp);
    QFile::remove(QDir(exchange).filePath(QStringLiteral("linked-answer.prc")));

    // A link where the route file of a good answer goes.
    const QString precious = elsewhere.filePath(QStringLiteral("precious.txt"));
    {
        QFile file(precious);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    ASSERT_TRUE(QDir().mkpath(ReceivedAnswersFolder()));
    ASSERT_TRUE(QFile::link(precious, ReceivedAnswersFolder() + QStringLiteral("planted.lst")));
    ASSERT_NO_FATAL_FAILURE(request(QStringLiteral("planted")));
    Poll();
    QFile file(precious);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "precious");
    EXPECT_EQ(StoredRoutes(), routes);
    EXPECT_EQ(SWRoutingDlg->receivedRouteNumber, 0);
    if (Form1->IsMessagePanelVisible()) {
        ASSERT_NO_FATAL_FAILURE(ClosePanel());
    }
}

} // namespace
