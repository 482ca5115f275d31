// The download manager against the stand-in data centre on loopback: a data request polled to the end
// stores its forecast and information file; every kind of failure leaves no file in the weather folder and
// says what went wrong; the result codes of requests that cannot be made; a pending request stored at exit
// is taken up by the next manager.
#include "devtools/datacentre/StandInDataCentre.h"
#include "devtools/testsupport/TestSupport.h"
#include "weather/WeatherFolder.h"
#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDLManager.h"
#include "weatherdl/tests/SystemIdRecord.h"
#include "weatherdl/tests/WeatherConfigDocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a real WeatherDLManager over HTTP against a local data centre, whose options each test sets
// to bring about an outcome. Started() gives a manager that is bound and configured, a request
// call makes one request pending, and PollToEnd() drives it through TimerMethod until nothing more
// is wanted. Outcomes are read from the result code, LastError and the folders on disk. The
// program folder lasts for a whole test, so a second manager started in it finds the files and the
// stored request that the first one left.
constexpr const char* kSmallGrib = "grib/pygrib/regular_latlon_surface.grib2";

class WeatherDLManagerTest : public testing::Test {
protected:
    // A failed ASSERT here ends the set-up, and gtest then does not run the test body, so tests
    // can count on a listening centre.
    void SetUp() override
    {
        ASSERT_TRUE(centre.listen());
        ASSERT_TRUE(QDir().mkpath(WeatherSubscriptionFolder()));
        QFile sub(WeatherSubscriptionFolder() + QStringLiteral("/Subscription.xml"));
        ASSERT_TRUE(sub.open(QIODevice::WriteOnly));
        // The file is closed, and so flushed, when `sub` goes out of scope at the end of the
        // set-up, before a test starts its manager.
        sub.write(StandInDataCentre::DefaultSubscription());
    }
    // Uses EXPECT throughout because ASSERT cannot be used in a function that returns a value.
    // After a failed check the caller still gets the manager.
    std::unique_ptr<WeatherDLManager> Started()
    {
        auto m = std::make_unique<WeatherDLManager>();
        // The identifier must be on record before Init(), which otherwise fails, as the test of
        // the result codes shows.
        EXPECT_TRUE(weatherdltest::RecordSystemId("test-system"));
        EXPECT_EQ(m->Init(), dcam::kOk) << m->LastError;
        EXPECT_EQ(m->SystemId, "test-system") << "the installation's identifier binds the client";
        // The centre's port is known only at run time, so the host is put in after Init().
        // SetConfig() must follow, and it answers kNotReady on a manager that has not been through
        // Init().
        m->Config.HttpHost = QStringLiteral("http://127.0.0.1:%1").arg(centre.port()).toStdString();
        EXPECT_EQ(m->SetConfig(), dcam::kOk) << m->LastError;
        return m;
    }
    static WeatherRequest Request()
    {
        WeatherRequest r;
        // The first three numbers are period, time step and product id; the newer documents show
        // them as Period="5" TimeStep="6" id="7". The list {1} asks for a single parameter, which
        // comes back as WIND.
        r.products.push_back({5, 6, 7, 60, 50, -30, -10, {1}});
        return r;
    }
    // Polls as the weather window's timer does until the manager stops asking for more.
    static int32_t PollToEnd(WeatherDLManager& m)
    {
        int32_t result = dcam::kOk;
        bool more = true;
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            // TimerMethod reports through `more` whether to poll again. Failed requests end this
            // way too, so the result of the last poll is the outcome of the request.
            result = m.TimerMethod(more);
            return !more;
        }));
        // Both marks are cleared by hand, so a test can make its next request on the same manager,
        // or destroy it without a request still marked as pending.
        m.RequestPending = m.PendingIsSubscription = false;
        return result;
    }
    static QStringList WeatherFiles()
    {
        // Lists plain files only, so subfolders of the weather folder do not count as leftovers.
        return QDir(WeatherFolder()).entryList(QDir::Files);
    }
    static QStringList Received()
    {
        // Unlike WeatherFiles(), this counts folders too, so an empty folder left behind by a
        // download would also show.
        return QDir(WeatherReceivedFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Declared before the centre, so it exists first and is destroyed last. Managers are locals of
    // the test bodies and are gone before either.
    testsupport::TempProgramFolder folder;
    StandInDataCentre centre;
};

TEST_F(WeatherDLManagerTest, DataRequestStoresTheForecastAndItsInformation)
{
    // The macro itself declares `grib`, the path of the sample forecast, so it has to come before
    // the centre is told which file to serve.
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    auto m = Started();
    ASSERT_EQ(m->RequestData(Request()), dcam::kOk) << m->LastError;
    EXPECT_EQ(m->RequestData(Request()), dcam::kBusy) << "one request at a time";
    const std::string sentId = m->SentRequest.id;
    ASSERT_EQ(PollToEnd(*m), dcam::kOk) << m->LastError;
    EXPECT_EQ(m->CurrentRequest.id, sentId);
    EXPECT_EQ(m->CurrentRequest.Percentage, 100);

    ASSERT_EQ(m->DownloadedInfoFiles.size(), 1u);
    // A copy, not a reference: the manager that owns the list is destroyed before the name is
    // compared again at the end.
    const WeatherFileInfo info = m->DownloadedInfoFiles[0];
    EXPECT_EQ(info.Name, "GFS");
    EXPECT_EQ(info.Period, 5);
    EXPECT_EQ(info.TimeStep, 6);
    ASSERT_EQ(info.Objects.size(), 1u) << "only the requested parameter";
    EXPECT_EQ(info.Objects[0].Name, "WIND");
    // The stored name may use the platform's own separators, while Qt's paths use forward slashes.
    const QString data = QDir::fromNativeSeparators(QString::fromStdString(info.FileName));
    EXPECT_EQ(QFileInfo(data).absolutePath(), QFileInfo(WeatherFolder()).absoluteFilePath());
    QFile delivered(data), source(grib);
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(delivered.readAll(), source.readAll());
    EXPECT_TRUE(QFileInfo::exists(WeatherInfoFileFor(data)));
    EXPECT_TRUE(Received().isEmpty()) << "nothing is left where the files were fetched to";

    // The next manager lists the downloaded file from its information file.
    m.reset();
    auto next = Started();
    ASSERT_EQ(next->InfoFiles.size(), 1u);
    EXPECT_EQ(next->InfoFiles[0].FileName, info.FileName);
}

TEST_F(WeatherDLManagerTest, FailuresLeaveNoFileAndSayWhy)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    // A port where nothing listens: the server is gone.
    quint16 deadPort = 0;
    {
        StandInDataCentre gone;
        ASSERT_TRUE(gone.listen());
        // Must be read inside the block, since the listener is destroyed at its end and the port
        // is then closed.
        deadPort = gone.port();
    }
    // Each row gives a value for every option, so nothing carries over from the row before. A
    // failStatus of 0 means that the centre forces no error status.
    const struct {
        const char* name;
        int failStatus;
        bool truncate, wrongContent, serverDown;
        const char* text;
    } cases[] = {
        {"server error", 500, false, false, false, "HTTP 500"},
        {"cut download", 0, true, false, false, "was cut short"},
        {"web page instead of data", 0, false, true, false, "is not weather data"},
        {"server down", 0, false, false, true, "Connection refused"},
    };
    auto m = Started();
    for (const auto& c : cases) {
        centre.options.failStatus = c.failStatus;
        centre.options.truncate = c.truncate;
        centre.options.wrongContent = c.wrongContent;
        // The host is set anew in each round, because the last row points to the dead port and the
        // others to the living centre.
        m->Config.HttpHost =
            QStringLiteral("http://127.0.0.1:%1").arg(c.serverDown ? deadPort : centre.port()).toStdString();
        ASSERT_EQ(m->SetConfig(), dcam::kOk);
        // The request is accepted even when the server is down. The failure comes out only while
        // polling, so a caller cannot take kOk here as a sign that the centre was reached.
        ASSERT_EQ(m->RequestData(Request()), dcam::kOk) << c.name;
        EXPECT_LT(PollToEnd(*m), 0) << c.name;
        EXPECT_NE(m->LastError.find(c.text), std::string::npos) << c.name << ": " << m->LastError;
        // All four causes carry the same general failure code, so only the text tells them apart.
        EXPECT_NE(m->LastError.find("(HR=0x80004005)"), std::string::npos) << c.name;
        EXPECT_TRUE(WeatherFiles().isEmpty()) << c.name << ": " << qPrintable(WeatherFiles().join(' '));
        EXPECT_TRUE(Received().isEmpty()) << c.name;
        EXPECT_TRUE(m->DownloadedInfoFiles.empty()) << c.name;
        // Without this, the search in the next round could match text left over from this one.
        m->LastError.clear();
    }
}

// A data centre that sends more than it listed is stopped at the listed size; one that trickles is given
// up after a time-out without progress, even though a byte comes before each silence would count.
TEST_F(WeatherDLManagerTest, ADownloadThatRunsOverOrTricklesIsStopped)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    // The first row sends 64 << 20 = 67108864 bytes too many and has a 60-second time-out, so that
    // the size check strikes first. The second sends a piece every 50 ms against a time-out of 1
    // second, about 20 pieces in that time, so a clock restarted by each piece would never run
    // out.
    const struct {
        const char* name;
        int trickleMs;
        qint64 oversize;
        int timeoutSeconds; // the time-out without progress
        const char* text;
    } cases[] = {
        {"larger than listed", 0, qint64(64) << 20, 60, "was larger than announced"},
        {"trickling", 50, 0, 1, "came too slowly"},
    };
    auto m = Started();
    for (const auto& c : cases) {
        m->Config.Timeout = c.timeoutSeconds;
        // Applied before the request is made, so that the download runs with the time-out of its
        // own row.
        ASSERT_EQ(m->SetConfig(), dcam::kOk);
        centre.options.trickleMs = c.trickleMs;
        centre.options.oversize = c.oversize;
        ASSERT_EQ(m->RequestData(Request()), dcam::kOk) << c.name;
        EXPECT_LT(PollToEnd(*m), 0) << c.name;
        EXPECT_NE(m->LastError.find(c.text), std::string::npos) << c.name << ": " << m->LastError;
        EXPECT_TRUE(WeatherFiles().isEmpty()) << c.name;
        EXPECT_TRUE(Received().isEmpty()) << c.name;
        m->LastError.clear();
    }
}

TEST_F(WeatherDLManagerTest, ResultCodesOfRequestsThatCannotBeMade)
{
    // Never goes through Init(), so every call on it must be refused with kNotReady.
    WeatherDLManager unbound;
    // Starts as true to show that a refused poll does not write to it. A loop that waits only for
    // `more` to turn false would not end on such a manager.
    bool more = true;
    EXPECT_EQ(unbound.TimerMethod(more), dcam::kNotReady);
    EXPECT_TRUE(more) << "left as it was";
    EXPECT_NE(unbound.LastError.find("(HR=0x000015)"), std::string::npos) << unbound.LastError;
    EXPECT_EQ(unbound.SetConfig(), dcam::kNotReady);
    // An arbitrary value other than 0, which shows that a refused deletion leaves the caller's
    // count alone.
    int32_t count = 3;
    EXPECT_EQ(unbound.DeleteWeatherFile(0), dcam::kNotReady);
    EXPECT_EQ(unbound.DeleteOldWeatherFiles(14.0, count), dcam::kNotReady);
    EXPECT_EQ(count, 3);
    // Has to come before Started(), which records the identifier whose absence is tested here.
    WeatherDLManager noId;
    EXPECT_EQ(noId.Init(), dcam::kFail);
    EXPECT_EQ(noId.LastError, "C-Map System ID could not be located!");

    auto m = Started();
    EXPECT_EQ(m->TimerMethod(more), dcam::kOk);
    EXPECT_FALSE(more) << "nothing pending";
    EXPECT_EQ(m->CancelRequest(), dcam::kFalse);
    EXPECT_EQ(m->ContinueRequest(), dcam::kFalse);
    // The same missing file gives kFalse here and kInvalidArg once a request is pending, so the
    // pending request is checked before the file.
    EXPECT_EQ(m->ContinueRequestWithReplyFile(folder.file(QStringLiteral("none.jwp")).toStdString()), dcam::kFalse);
    ASSERT_EQ(m->RequestData(Request()), dcam::kOk);
    EXPECT_EQ(m->ContinueRequestWithReplyFile(folder.file(QStringLiteral("none.jwp")).toStdString()),
              dcam::kInvalidArg);
    // The limit of one request holds across kinds: a pending data request also blocks a
    // subscription request.
    EXPECT_EQ(m->RequestSubscription(), dcam::kBusy);
    EXPECT_EQ(m->CancelRequest(), dcam::kOk);
    EXPECT_FALSE(m->RequestPending);
    // The manager drops the request at once, but word of it reaches the centre later, hence the
    // wait.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return centre.cancelled == 1; })) << "the data centre forgets it";
}

TEST_F(WeatherDLManagerTest, PendingRequestIsStoredAtExitAndTakenUpAgain)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    centre.options.step = 20;
    auto m = Started();
    ASSERT_EQ(m->RequestData(Request()), dcam::kOk);
    bool more = true;
    // Each try polls first and then looks at the percentage, so the wait ends with the request
    // begun. It must still be pending when the manager is destroyed, or there would be nothing to
    // store.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m->TimerMethod(more) == dcam::kOk && m->CurrentRequest.Percentage > 0; }));
    // Copied now, because the manager and its SentRequest are gone after the reset.
    const std::string id = m->SentRequest.id;
    m.reset();
    const QString stored = WeatherDCAMFolder() + QStringLiteral("/Stored_Req.xml");
    ASSERT_TRUE(QFileInfo::exists(stored));

    auto next = Started();
    // Init() has already consumed the file, so a later manager cannot take up the same request a
    // second time.
    EXPECT_FALSE(QFileInfo::exists(stored)) << "taken up and removed";
    ASSERT_TRUE(next->RequestPending);
    EXPECT_FALSE(next->PendingIsSubscription);
    EXPECT_EQ(next->SentRequest.id, id);
    // Both records have the id before the first poll of the new manager, so the polling goes on
    // with the old request instead of sending a new one.
    EXPECT_EQ(next->CurrentRequest.id, id);
    ASSERT_EQ(PollToEnd(*next), dcam::kOk) << next->LastError;
    EXPECT_EQ(next->DownloadedInfoFiles.size(), 1u);
}

TEST_F(WeatherDLManagerTest, SubscriptionRequestReplacesTheSubscription)
{
    // Takes away what the set-up wrote, so a subscription found later can only come from the
    // request. Started() also shows that Init() succeeds without this file.
    QFile::remove(WeatherSubscriptionFolder() + QStringLiteral("/Subscription.xml"));
    auto m = Started();
    EXPECT_FALSE(m->Subscription.Loaded);
    EXPECT_TRUE(m->Subscription.Products.empty());
    ASSERT_EQ(m->RequestSubscription(), dcam::kOk);
    ASSERT_EQ(PollToEnd(*m), dcam::kOk) << m->LastError;
    // Progress of a subscription request is kept in SubRequest, not in CurrentRequest, and it adds
    // nothing to the downloaded files.
    EXPECT_EQ(m->SubRequest.Percentage, 100);
    EXPECT_TRUE(m->DownloadedInfoFiles.empty());
    EXPECT_TRUE(m->LoadSubscription());
    EXPECT_TRUE(m->Subscription.Loaded);
    EXPECT_EQ(m->Subscription.ProductOrder, std::vector<int>{7});
}

// Newer chart kits exchange the newer documents: a SentRequest with a Type, dates as texts and Product
// elements, for data and subscription requests alike.
TEST_F(WeatherDLManagerTest, NewerChartKitsUseTheNewerDocuments)
{
    CORVI_REQUIRE_SHARED(grib, kSmallGrib);
    centre.options.gribFile = grib;
    // Set before Started(), so the manager works with this version from Init() on. Being declared
    // first, it also outlives the manager.
    weatherdltest::KitVersion kit(405);
    auto m = Started();
    ASSERT_EQ(m->RequestData(Request()), dcam::kOk) << m->LastError;
    // RequestData() may return before the document has arrived, so the test waits before it reads
    // the text.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !centre.received.isEmpty(); }));
    const QString sent = centre.received.back();
    EXPECT_TRUE(sent.contains(QLatin1String("<SentRequest Type=\"Weather\" SendTime=\""))) << qPrintable(sent);
    EXPECT_TRUE(sent.contains(QLatin1String("Format=\"grib\"")));
    EXPECT_TRUE(sent.contains(QLatin1String("<Product Period=\"5\" TimeStep=\"6\" id=\"7\">")));
    EXPECT_FALSE(sent.contains(QLatin1String("DataCenter_Requests")));
    ASSERT_EQ(PollToEnd(*m), dcam::kOk) << m->LastError;
    EXPECT_EQ(m->CurrentRequest.id, m->SentRequest.id);
    EXPECT_EQ(m->CurrentRequest.Percentage, 100);
    ASSERT_EQ(m->DownloadedInfoFiles.size(), 1u);
    EXPECT_EQ(m->DownloadedInfoFiles[0].Name, "GFS");

    ASSERT_EQ(m->RequestSubscription(), dcam::kOk) << m->LastError;
    // The first document is that of the data request, so once there are two, the last one belongs
    // to the subscription request.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return centre.received.size() == 2; }));
    EXPECT_TRUE(centre.received.back().contains(QLatin1String("<SentRequest Type=\"Weather\"")));
    ASSERT_EQ(PollToEnd(*m), dcam::kOk) << m->LastError;
    EXPECT_EQ(m->SubRequest.Percentage, 100);
    EXPECT_EQ(m->SubRequest.State, 2);
}

} // namespace
