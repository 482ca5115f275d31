// The three forms of the information files of a download, by chart kit generation: the stamped data file
// names, older kits' files matched to the request's products one by one or newest first, and the newer
// kits' one record per request folder; what each writes, what it passes over and what a failed write says.
#include "devtools/testsupport/TestSupport.h"
#include "weather/WeatherFolder.h"
#include "weather/WeatherTime.h"
#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDLManager.h"
#include "weatherdl/WeatherDataFileName.h"
#include "weatherdl/tests/SystemIdRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double kSecond = 1.0 / 86400.0;
// 18 October 2008 12:00:00 UTC.
const double kSent = WeatherDateOf(QDateTime(QDate(2008, 10, 18), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());

TEST(WeatherDataFileNameTest, NamesOfDataFiles)
{
    const struct {
        const char* name;
        bool data; // counts as a data file with a model name
        const char* base;
        const char* model;
        bool stamped; // the stamp is a real date and time
    } cases[] = {
        {"2008-10-18_12-00-00_North Sea.prognosis.grb", true, "2008-10-18_12-00-00_North Sea", "North Sea",
         true},
        {"2008-10-18_12-00-00_NAtl.cyclones.xml", true, "2008-10-18_12-00-00_NAtl", "NAtl", true},
        // The mark counts anywhere in the name.
        {"2008-10-18_12-00-00_North Sea.prognosis.grb.old", true, "2008-10-18_12-00-00_North Sea.old",
         "North Sea.old", true},
        {"2008-10-18_12-00-00_GF.prognosis.grb", true, "2008-10-18_12-00-00_GF", "GF", true}, // 22 characters
        {"2008-10-18_12-00-00_G.prognosis.grb", false, "", "", false},                        // 21 characters
        {"2008-13-18_12-00-00_GFS.prognosis.grb", true, "2008-13-18_12-00-00_GFS", "GFS", false}, // month 13
        {"2008-02-30_12-00-00_GFS.prognosis.grb", true, "2008-02-30_12-00-00_GFS", "GFS",
         false}, // 30 February
        {"2008-10-18_25-00-00_GFS.prognosis.grb", true, "2008-10-18_25-00-00_GFS", "GFS", false}, // hour 25
        {"yyyy-10-18_12-00-00_GFS.prognosis.grb", true, "yyyy-10-18_12-00-00_GFS", "GFS", false},
        {"2008-10-18_12-00-00_GFS.PROGNOSIS.GRB", false, "", "", false}, // the mark's case counts
        {"2008-10-18_12-00-00_GFS.grb", false, "", "", false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseWeatherDataName(QString::fromUtf8(c.name));
        ASSERT_EQ(parsed.has_value(), c.data) << c.name;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->baseName.toStdString(), c.base) << c.name;
        EXPECT_EQ(parsed->model, c.model) << c.name;
        EXPECT_EQ(parsed->stamp.has_value(), c.stamped) << c.name;
    }
    const auto stamped = ParseWeatherDataName(QStringLiteral("2008-10-18_12-00-00_North Sea.prognosis.grb"));
    ASSERT_TRUE(stamped && stamped->stamp);
    EXPECT_NEAR(*stamped->stamp, kSent, 0.1 * kSecond);
}

class WeatherInfoFormsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeWeatherFolders());
        m = std::make_unique<WeatherDLManager>();
        ASSERT_TRUE(weatherdltest::RecordSystemId("test-system"));
        ASSERT_EQ(m->Init(), dcam::kOk) << m->LastError;
        m->Subscription.Products[7] = Product(7, "GFS", {{1, "WIND"}, {2, "PRES"}});
        m->Subscription.Products[9] = Product(9, "North Sea", {{3, "WAVE"}});
        m->CurrentRequest.SendTime = kSent;
        m->CurrentRequest.StartDate = kSent + 1.0;
        m->SentRequest.id = "REQ-1";
    }
    static WeatherSub_Product Product(int id, const char* name,
                                      std::vector<std::pair<int, const char*>> objects)
    {
        WeatherSub_Product p;
        p.id = id;
        p.Name = name;
        p.Description = std::string(name) + " forecast";
        for (const auto& [objectId, objectName] : objects)
            p.Objects[objectId] = WeatherSub_Object{objectName, objectName, 1, 2, objectId};
        return p;
    }
    void Ask(int id, int period, std::vector<int> objects = {})
    {
        m->SentRequest.products.push_back({period, 3, id, 60, 50, -30, -10, std::move(objects)});
    }
    // A data file in the weather folder, written `age` seconds ago.
    static QString Data(const char* name, int age = 0)
    {
        const QString path = QDir(WeatherFolder()).filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GRIB");
        f.flush(); // before the time is set: nothing written later moves it
        f.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime);
        return path;
    }
    static bool Described(const QString& dataPath) { return QFileInfo::exists(WeatherInfoFileFor(dataPath)); }
    std::vector<std::string> Downloaded() const
    {
        std::vector<std::string> names;
        for (const WeatherFileInfo& i : m->DownloadedInfoFiles)
            names.push_back(QFileInfo(QString::fromStdString(i.FileName)).fileName().toStdString());
        return names;
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<WeatherDLManager> m;
};

TEST_F(WeatherInfoFormsTest, OlderKitsDescribeEachNewFileOfARequestedModelSentWithTheRequest)
{
    Ask(7, 5, {2, 99, 1}); // 99 is not offered
    Ask(7, 9);             // the same product again: the first one describes every file
    const QString justBefore = Data("2008-10-18_11-59-01_GFS.prognosis.grb"); // 59 s before sending
    const QString tooOld = Data("2008-10-18_11-58-59_GFS.prognosis.grb");     // 61 s
    const QString later = Data("2008-10-19_00-00-00_GFS.cyclones.xml");
    const QString noDate = Data("2008-13-18_12-00-00_GFS.prognosis.grb");
    const QString otherModel = Data("2008-10-18_12-00-00_North Sea.prognosis.grb"); // not requested
    ASSERT_EQ(m->CreateInfoFromRequest42(), dcam::kOk) << m->LastError;
    EXPECT_TRUE(Described(justBefore));
    EXPECT_TRUE(Described(later));
    for (const QString& f : {tooOld, noDate, otherModel})
        EXPECT_FALSE(Described(f)) << f.toStdString();
    ASSERT_EQ(m->DownloadedInfoFiles.size(), 2u);
    const WeatherFileInfo& info = m->DownloadedInfoFiles[0];
    EXPECT_EQ(info.Name, "GFS");
    EXPECT_EQ(info.Description, "GFS forecast");
    EXPECT_EQ(info.Period, 5);
    EXPECT_EQ(info.SendTime, kSent);
    EXPECT_EQ(info.StartDate, kSent + 1.0);
    ASSERT_EQ(info.Objects.size(), 2u);
    EXPECT_EQ(info.Objects[0].Name, "PRES") << "in the order asked for";
    EXPECT_EQ(info.Objects[1].Name, "WIND");
    WeatherFileInfo read;
    ASSERT_TRUE(read.LoadFromFile(WeatherInfoFileFor(justBefore)));
    EXPECT_EQ(read.Name, "GFS");
    EXPECT_EQ(read.Period, 5);

    // Described files are passed over next time; nothing new matches.
    m->DownloadedInfoFiles.clear();
    EXPECT_EQ(m->CreateInfoFromRequest42(), dcam::kFail);
    EXPECT_TRUE(m->DownloadedInfoFiles.empty());
    EXPECT_EQ(m->InfoFiles.size(), 2u);
}

TEST_F(WeatherInfoFormsTest, MiddleKitsDescribeTheNewestFileOfEachRequestedProduct)
{
    Ask(7, 5);
    Ask(7, 6);  // the same product: the second newest file
    Ask(9, 7);  // no file of its model
    Ask(42, 8); // not subscribed
    const QString oldest = Data("2008-10-18_10-00-00_GFS.prognosis.grb", 300);
    const QString newest = Data("2008-10-18_09-00-00_GFS.prognosis.grb", 10); // the stamp is not used
    const QString middle = Data("2008-10-18_11-00-00_GFS.prognosis.grb", 100);
    const QString noDate = Data("2008-13-18_12-00-00_GFS.prognosis.grb", 0);
    ASSERT_EQ(m->CreateInfoFromRequest45(), dcam::kOk) << m->LastError;
    EXPECT_EQ(Downloaded(), (std::vector<std::string>{QFileInfo(newest).fileName().toStdString(),
                                                      QFileInfo(middle).fileName().toStdString()}));
    ASSERT_EQ(m->DownloadedInfoFiles.size(), 2u);
    EXPECT_EQ(m->DownloadedInfoFiles[0].Period, 5);
    EXPECT_EQ(m->DownloadedInfoFiles[1].Period, 6);
    EXPECT_FALSE(Described(oldest));
    EXPECT_FALSE(Described(noDate));
}

TEST_F(WeatherInfoFormsTest, NewerKitsDescribeTheRequestFolderWithAllItsProducts)
{
    Ask(42, 2); // not subscribed: passed over
    Ask(7, 5, {1});
    Ask(9, 7, {3});
    const QString data = QDir(WeatherGeoDBsFolder()).filePath(QStringLiteral("REQ-1"));
    EXPECT_EQ(m->CreateInfoFromRequest50(), dcam::kFail) << "no folder of the request";
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(m->CreateInfoFromRequest50(), dcam::kOk) << m->LastError;
    ASSERT_EQ(m->DownloadedInfoFiles.size(), 1u);
    const WeatherFileInfo& info = m->DownloadedInfoFiles[0];
    EXPECT_EQ(info.Name, "GFS, North Sea");
    EXPECT_EQ(info.Description, "GFS forecast");
    EXPECT_EQ(info.Period, 5);
    ASSERT_EQ(info.Objects.size(), 2u);
    EXPECT_EQ(info.Objects[0].Name, "WIND");
    EXPECT_EQ(info.Objects[1].Name, "WAVE");
    EXPECT_EQ(QDir::fromNativeSeparators(QString::fromStdString(info.FileName)), data);
    EXPECT_TRUE(QFileInfo::exists(QDir(WeatherInfoFolder()).filePath(QStringLiteral("REQ-1.winfo"))));

    // No subscribed product: written all the same, with the reset values.
    m->SentRequest.products.clear();
    Ask(42, 2);
    m->DownloadedInfoFiles.clear();
    ASSERT_EQ(m->CreateInfoFromRequest50(), dcam::kOk);
    ASSERT_EQ(m->DownloadedInfoFiles.size(), 1u);
    const WeatherFileInfo& empty = m->DownloadedInfoFiles[0];
    EXPECT_EQ(empty.Name, "");
    EXPECT_EQ(empty.SendTime, -1.0);
    EXPECT_EQ(empty.Period, -1);
    EXPECT_TRUE(empty.Objects.empty());
    EXPECT_EQ(m->InfoFiles.size(), 2u) << "a second record of the same folder";

    // An id that names another place has no folder of its own.
    for (const char* id : {"..", "../REQ-1", ""}) {
        m->SentRequest.id = id;
        EXPECT_EQ(m->CreateInfoFromRequest50(), dcam::kFail) << id;
    }
}

TEST_F(WeatherInfoFormsTest, AFailedWriteSaysWhichForm)
{
    // The information folder cannot be made: a file stands in its place.
    ASSERT_TRUE(QDir(WeatherInfoFolder()).removeRecursively());
    QFile blocker(WeatherInfoFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Ask(7, 5);
    Data("2008-10-18_12-00-00_GFS.prognosis.grb");
    ASSERT_TRUE(QDir().mkpath(QDir(WeatherGeoDBsFolder()).filePath(QStringLiteral("REQ-1"))));
    const struct {
        int32_t (WeatherDLManager::*form)();
        const char* text;
    } cases[] = {
        {&WeatherDLManager::CreateInfoFromRequest42, "Failed to create .winfo file for downloaded model."},
        {&WeatherDLManager::CreateInfoFromRequest45,
         "Failed to generate .winfo file xml data for downloaded model."},
        {&WeatherDLManager::CreateInfoFromRequest50,
         "Failed to generate .winfo file xml data for downloaded model."},
    };
    for (const auto& c : cases) {
        m->LastError.clear();
        EXPECT_EQ(((*m).*c.form)(), dcam::kFail) << c.text;
        EXPECT_EQ(m->LastError, c.text);
        EXPECT_TRUE(m->InfoFiles.empty());
    }
}

TEST_F(WeatherInfoFormsTest, NothingIsWrittenWithoutADataCentreClient)
{
    WeatherDLManager unbound;
    for (auto form : {&WeatherDLManager::CreateInfoFromRequest42, &WeatherDLManager::CreateInfoFromRequest45,
                      &WeatherDLManager::CreateInfoFromRequest50})
        EXPECT_EQ((unbound.*form)(), dcam::kNotReady);
    EXPECT_FALSE(unbound.LastError.empty());
}

// An empty weather folder: the older forms find nothing, and the caller's text is what the operator reads.
TEST_F(WeatherInfoFormsTest, NoDataFilesGiveAFailure)
{
    Ask(7, 5);
    EXPECT_EQ(m->CreateInfoFromRequest42(), dcam::kFail);
    EXPECT_EQ(m->CreateInfoFromRequest45(), dcam::kFail);
    EXPECT_TRUE(m->InfoFiles.empty());
}

} // namespace
