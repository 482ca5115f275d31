// Deleting downloaded weather data: the data and its information file go together with the list entry;
// the loaded forecast of newer chart kits, and old entries within the age limit, stay.
#include "weatherdl/WeatherFileDeletion.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/win/ProgramFolder.h"
#include "senc/SdkVersions.h"
#include "weather/WeatherFolder.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/tests/WeatherConfigDocuments.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using weatherdltest::KitVersion;

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

// A downloaded data set with its information file, sent `sent` days after the origin.
WeatherFileInfo Downloaded(const QString& dataPath, double sent, bool folder = false)
{
    if (folder)
        Touch(dataPath + QStringLiteral("/data.db"));
    else
        Touch(dataPath);
    WeatherFileInfo info;
    info.FileName = dataPath.toStdString();
    info.SendTime = sent;
    EXPECT_TRUE(info.SaveToFile(WeatherInfoFileFor(dataPath)));
    return info;
}

class WeatherFileDeletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(WeatherInfoFolder());
        a = WeatherFolder() + QStringLiteral("/2008-10-18_12-00-00_North Sea.prognosis.grb");
        b = WeatherFolder() + QStringLiteral("/2008-10-17_12-00-00_Atlantic.cyclones.xml");
        db = WeatherGeoDBsFolder() + QStringLiteral("/REQ-1");
    }
    testsupport::TempProgramFolder home;
    QString a, b, db;
};

TEST_F(WeatherFileDeletionTest, OneEntryGoesWithItsInformationFile)
{
    KitVersion kit(405);
    std::vector<WeatherFileInfo> list{Downloaded(a, 200), Downloaded(b, 100)};
    std::string error;
    EXPECT_EQ(DeleteDownloadedWeatherFile(list, 2, "", error), kResultInvalidArg);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(DeleteDownloadedWeatherFile(list, 0, "", error), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].FileName, b.toStdString());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(WeatherInfoFileFor(a)));
    EXPECT_TRUE(QFile::exists(WeatherInfoFileFor(b)));

    // Data already gone: the entry and its information file go, the failure is told.
    QFile::remove(b);
    EXPECT_EQ(DeleteDownloadedWeatherFile(list, 0, "", error), kResultFail);
    EXPECT_EQ(error, "Failed to erase weather data file!");
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(QFile::exists(WeatherInfoFileFor(b)));
    EXPECT_EQ(DeleteDownloadedWeatherFile(list, 0, "", error), kResultAbort);
    EXPECT_EQ(error, "No weather files are present!");
}

TEST_F(WeatherFileDeletionTest, DatabaseFoldersAndTheLoadedForecast)
{
    KitVersion kit(500);
    std::vector<WeatherFileInfo> list{Downloaded(db, 300, true), Downloaded(a, 200)};
    std::string error;
    EXPECT_EQ(DeleteDownloadedWeatherFile(list, 1, a.toStdString(), error), kResultFail);
    EXPECT_EQ(error, "Cannot delete the currently loaded weather data file.");
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(list.size(), 2u);

    // A database folder with a folder that is not empty stays, and so does its entry.
    Touch(db + QStringLiteral("/deep/more.db"));
    EXPECT_EQ(DeleteDownloadedWeatherFile(list, 0, "", error), kResultFail);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(QFile::exists(WeatherInfoFileFor(db)));
    QFile::remove(db + QStringLiteral("/deep/more.db"));
    EXPECT_EQ(DeleteDownloadedWeatherFile(list, 0, "", error), 0);
    EXPECT_FALSE(QFileInfo::exists(db));
    EXPECT_FALSE(QFile::exists(WeatherInfoFileFor(db)));
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(WeatherFileDeletionTest, OldFilesBeyondTheAgeLimit)
{
    KitVersion kit(405);
    const QString c = WeatherFolder() + QStringLiteral("/2008-10-16_12-00-00_Baltic.prognosis.grb");
    std::vector<WeatherFileInfo> list{Downloaded(a, 100), Downloaded(b, 86), Downloaded(c, 85)};
    std::string error;
    int32_t count = -1;
    // 14 days at day 100: day 86 is exactly at the limit and stays; day 85 is beyond it.
    EXPECT_EQ(DeleteOldDownloadedWeatherFiles(list, 14.0, 100.0, "", count, error), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(QFile::exists(c));
    EXPECT_FALSE(QFile::exists(WeatherInfoFileFor(c)));

    // An information file already gone keeps the entry; the data still goes.
    QFile::remove(WeatherInfoFileFor(b));
    EXPECT_EQ(DeleteOldDownloadedWeatherFiles(list, 1.0, 100.0, "", count, error), kResultFail);
    EXPECT_EQ(error, "Failed to delete one or more files.");
    EXPECT_EQ(count, 0);
    ASSERT_EQ(list.size(), 2u) << "the newest is within the limit, the other keeps its entry";
    EXPECT_EQ(list[1].FileName, b.toStdString());
    EXPECT_FALSE(QFile::exists(b));
}

// An information file may name any path: nothing outside the weather folder (or, for database folders,
// outside WeatherGeoDBs) is deleted, also through a link inside it; the information file still goes.
TEST_F(WeatherFileDeletionTest, NothingOutsideTheWeatherFolderIsDeleted)
{
    const QString outside = home.file(QStringLiteral("elsewhere"));
    Touch(outside + QStringLiteral("/x.prognosis.grb"));
    Touch(outside + QStringLiteral("/db/data.db"));
    ASSERT_TRUE(QFile::link(outside, WeatherFolder() + QStringLiteral("/link")));
    struct Case {
        const char* what;
        int kit;
        QString path;
    };
    const Case cases[] = {
        {"absolute path", 405, outside + QStringLiteral("/x.prognosis.grb")},
        {"climbing out", 405, WeatherFolder() + QStringLiteral("/../elsewhere/x.prognosis.grb")},
        {"through a link", 405, WeatherFolder() + QStringLiteral("/link/x.prognosis.grb")},
        {"database folder outside", 500, outside + QStringLiteral("/db")},
        {"database folder through a link", 500, WeatherFolder() + QStringLiteral("/link/db")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitVersion kit(c.kit);
        WeatherFileInfo info;
        info.FileName = c.path.toStdString();
        info.SendTime = 1;
        ASSERT_TRUE(info.SaveToFile(WeatherInfoFileFor(c.path)));
        std::vector<WeatherFileInfo> list{info};
        std::string error;
        EXPECT_EQ(DeleteDownloadedWeatherFile(list, 0, "", error), kResultFail);
        EXPECT_EQ(error, "Failed to erase weather data file!");
        list = {info};
        int32_t count = 7;
        EXPECT_EQ(DeleteOldDownloadedWeatherFiles(list, 1.0, 100.0, "", count, error), kResultFail);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/x.prognosis.grb")));
        EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/db/data.db")));
    }
}

// An empty list leaves the caller's count as it was.
TEST_F(WeatherFileDeletionTest, EmptyListKeepsTheCount)
{
    std::vector<WeatherFileInfo> list;
    std::string error;
    int32_t count = 5;
    EXPECT_EQ(DeleteOldDownloadedWeatherFiles(list, 14.0, 100.0, "", count, error), kResultAbort);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(error, "No weather files are present!");
}

} // namespace
