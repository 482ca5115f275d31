// SENC geodatabase access: installed databases found by exact name and dated, workspaces opened, the
// manual-update path of a root path.
#include "senc/OstrelGeodatabase.h"

#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/sdk/SdkConfiguration.h"
#include "engine/sdk/SencDatabase.h"
#include "engine/store/ChartStore.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class OstrelGeodatabaseTest : public ::testing::Test {
protected:
    // Runs while home_ still exists. It clears what OstrelGeodatabase keeps between calls, such as
    // its factory, so that the next test starts afresh.
    void TearDown() override { OstrelGeodatabase::Reset(); }

    // An installed database in folder `folder` of the geodatabase root, named `name`.
    QString Install(const QString& folder, const std::string& name, SDKTime compiled)
    {
        const QString path = QDir(chartsdk::GeodatabaseRoot()).filePath(folder);
        std::string error;
        // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a
        // function that returns a path.
        EXPECT_TRUE(ce::ChartStore::Open(path, true, &error)) << error;
        EXPECT_TRUE(chartsdk::WriteSencCatalogue(path, {name, compiled, "XX", 0}));
        return path;
    }

    testsupport::TempProgramFolder home_;
};

TEST_F(OstrelGeodatabaseTest, FindsInstalledDatabasesByExactNameInFolderOrder)
{
    const SDKTime noonUtc = 1765800000000; // 2025-12-15 12:00:00 UTC
    const QString first = Install("A-first", "AIO", noonUtc);
    // One day (86400000 ms) later under the same name. The date checks below therefore also show
    // that the first folder answers, not the newest database.
    Install("B-second", "AIO", noonUtc + 86400000);
    Install("C-other", "S63-XX", 0);
    EXPECT_EQ(OstrelGeodatabase::FindDatabase("AIO"), first.toStdString());
    // The whole name must match in case and length; neither "aio" nor the prefix "AI" finds "AIO".
    EXPECT_EQ(OstrelGeodatabase::FindDatabase("aio"), "");
    EXPECT_EQ(OstrelGeodatabase::FindDatabase("AI"), "");
    EXPECT_EQ(OstrelGeodatabase::FindDatabase("S63-XX"), QDir(chartsdk::GeodatabaseRoot()).filePath("C-other").toStdString());

    double expected = 0;
    ASSERT_TRUE(EncodeDayCountDate({2025, 12, 15, 12, 0, 0, 0}, expected));
    EXPECT_DOUBLE_EQ(OstrelGeodatabase::GetInstalledDatabaseDate("AIO"), expected);
    EXPECT_DOUBLE_EQ(OstrelGeodatabase::GetCatalogDate(first.toStdWString()), expected);
    // 0 stands for "no date": an unknown name, an absent folder and a relative name with nothing
    // installed under it.
    EXPECT_EQ(OstrelGeodatabase::GetInstalledDatabaseDate("missing"), 0);
    EXPECT_EQ(OstrelGeodatabase::GetCatalogDate(L"/no/such/folder"), 0);
    EXPECT_EQ(OstrelGeodatabase::GetCatalogDate(L"relative"), 0);

    EXPECT_EQ(OstrelGeodatabase::GetWorkspaceName(first.toStdWString()), "AIO");
    // A bare folder name is enough here; the line above passes the full path.
    EXPECT_EQ(OstrelGeodatabase::GetWorkspaceName(L"C-other"), "S63-XX");
    EXPECT_EQ(OstrelGeodatabase::GetWorkspaceName(home_.path().toStdWString()), "");

    sdk::gdb::IWorkspaceSP workspace;
    ASSERT_TRUE(OstrelGeodatabase::Instance().OpenWorkspace(first.toStdWString(), workspace));
    std::string name;
    EXPECT_EQ(OstrelGeodatabase::GetWorkspaceString(workspace.Get(), 0, name), 0);
    EXPECT_EQ(name, "AIO");
    // Only index 0 is asked for with success. Index 1 gives the same failure code as a null
    // workspace.
    EXPECT_EQ(OstrelGeodatabase::GetWorkspaceString(workspace.Get(), 1, name), static_cast<SDKResult>(0x80000004u));
    EXPECT_EQ(OstrelGeodatabase::GetWorkspaceString(nullptr, 0, name), static_cast<SDKResult>(0x80000004u));
    sdk::gdb::IWorkspaceSP none;
    EXPECT_FALSE(OstrelGeodatabase::Instance().OpenWorkspace(home_.path().toStdWString(), none));
    // A failed open must leave the holder null, so that it can be tested instead of the return
    // value.
    EXPECT_TRUE(none.IsNull());
}

TEST_F(OstrelGeodatabaseTest, DatesToTheEndOfTheRangeAndNoneForMissingDatabases)
{
    // In days from 1899-12-30 this is just under 2932897 + 25569 = 2958466. A result above
    // 2958465, the start of that last day, shows that the time of day is kept.
    Install("far", "FAR", 253402300799999LL); // last millisecond of 9999
    EXPECT_GT(OstrelGeodatabase::GetInstalledDatabaseDate("FAR"), 2958465.0);
    EXPECT_EQ(OstrelGeodatabase::GetInstalledDatabaseDate("NONE"), 0);
    EXPECT_EQ(OstrelGeodatabase::FindDatabase(""), "");
}

TEST_F(OstrelGeodatabaseTest, ManualUpdatePathReplacesTheFirstGeodatabaseOnly)
{
    struct Case {
        std::wstring root, manual;
    };
    // The first "geodatabase" becomes "manualupdate", the rest stays as written, backslashes
    // included, and "/" is appended. A path with "WorldUpdate" in it, another letter case or no
    // such folder gives an empty path.
    for (const Case& c : {Case{L"D:\\Data\\geodatabase\\S63-PRIMAR", L"D:\\Data\\manualupdate\\S63-PRIMAR/"},
                          Case{L"/a/geodatabase/x/geodatabase", L"/a/manualupdate/x/geodatabase/"},
                          Case{L"/a/WorldUpdate/geodatabase/x", L""}, Case{L"/a/Geodatabase/x", L""},
                          Case{L"/a/b", L""}}) {
        EXPECT_EQ(OstrelGeodatabase::ManualUpdatePathFor(c.root), c.manual);
    }
}

TEST_F(OstrelGeodatabaseTest, TheFactoryIsMadeOnceAndKept)
{
    const auto first = OstrelGeodatabase::GetFactory();
    const auto second = OstrelGeodatabase::GetFactory();
    ASSERT_FALSE(first.IsNull());
    // Both holders are alive here, so a second factory could not have reused the first one's
    // address: equal pointers mean one object.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_FALSE(QueryWorkspaceFactoryUtil(first).IsNull());
    EXPECT_TRUE(QueryWorkspaceFactoryUtil(sdk::gdb::IWorkspaceFactorySP()).IsNull());
}

} // namespace
