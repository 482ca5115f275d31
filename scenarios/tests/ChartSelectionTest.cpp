// The chart databases opened at start: special names, the World and Professional+ rule, the list height.
#include "chartengine/MapManager.h"
#include "devtools/demohome/DemoHome.h"
#include "engine/ChartEngineClasses.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/InstalledDatabases.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QListWidget>

namespace {

// Checks which installed chart databases end up listed, ticked and loaded when the form makes its
// start-up selection. A test first calls Install, which registers the names and stores the ticked
// ones in the ini file, then Select, which builds the global MapManager and lets the form fill
// cklDataSet. The outcome is read back through Lines, IsDatabaseLoaded and the ini file. Install
// has to come before Select, because the installed count is taken there.
class ChartSelectionTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        folder = home.file(QStringLiteral("Charts/Demo"));
        // The demo database is taken out first, or it would be an extra row beside the names a
        // test installs.
        ASSERT_TRUE(ce::DatabaseRegistry::Remove(demohome::kDemoDatabase));
        RegisterChartEngineClasses();
        RegisterInstalledDatabasesClass();
        Form1 = new TForm1();
    }
    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
        delete g_MapManager;
        g_MapManager = nullptr;
        StartupFixture::TearDown();
    }
    // Installs databases over the demo cells, selecting those named in `selected`.
    void Install(const std::vector<std::string>& names, const std::vector<std::string>& selected)
    {
        // Emptying the section means a name left out of `selected` has no key at all, not a key
        // set to false.
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.EraseSection("SelectedChartDBs");
        for (const std::string& n : names)
            ASSERT_TRUE(ce::DatabaseRegistry::Install(n, folder, 1));
        for (const std::string& n : selected)
            ini.WriteBool("SelectedChartDBs", n, true);
    }
    void Select()
    {
        g_MapManager = new MapManager();
        ASSERT_TRUE(g_MapManager->Init(""));
        Form1->SelectChartDatabases(g_MapManager->GetInstalledDatabaseCount());
    }
    // Rows come in list order with their tick, so comparing the result checks the order as well as
    // the content.
    std::vector<std::pair<std::string, bool>> Lines() const
    {
        std::vector<std::pair<std::string, bool>> lines;
        for (int i = 0; i < Form1->cklDataSet->count(); ++i)
            lines.push_back({Form1->cklDataSet->item(i)->text().toStdString(),
                             Form1->cklDataSet->item(i)->checkState() == Qt::Checked});
        return lines;
    }
    QString folder;
};

TEST_F(ChartSelectionTest, SpecialDatabasesAreNeverListedNorOpened)
{
    Install({"TestBase", "ChartletsBase", "A"}, {"TestBase", "A"});
    Select();
    EXPECT_EQ(Lines(), (std::vector<std::pair<std::string, bool>>{{"A", true}}));
    EXPECT_FALSE(g_MapManager->IsDatabaseLoaded("TestBase"));
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("A"));
}

TEST_F(ChartSelectionTest, OlderLayoutNumberingSkipsTheSpecialDatabases)
{
    // No name is stored under SelectedChartDBs here, so the choice has to come from the numbered
    // keys: chartset_1 stands for A and chartset_2 for B.
    Install({"A", "B", "TestBase"}, {});
    IniFile ini(home.file(QStringLiteral("Corvana.ini")));
    ini.WriteBool("MenuSetup", "chartset_1", true);
    ini.WriteBool("MenuSetup", "chartset_2", false);
    Select();
    EXPECT_TRUE(ini.ReadBool("SelectedChartDBs", "A", false));
    EXPECT_FALSE(ini.ValueExists("SelectedChartDBs", "B"));
}

TEST_F(ChartSelectionTest, WorldAloneFixesTheNonEncSwitch)
{
    Install({"World", "A"}, {"World"});
    Select();
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("World"));
    EXPECT_TRUE(Form1->ckWorldCheck->isChecked());
    EXPECT_FALSE(Form1->ckWorldCheck->isEnabled());
}

TEST_F(ChartSelectionTest, ProfessionalPlusReplacesWorld)
{
    Install({"World", "Professional+"}, {"World", "Professional+"});
    Select();
    // World was installed first but is listed second, and it is unticked although its stored key
    // says true.
    EXPECT_EQ(Lines(),
              (std::vector<std::pair<std::string, bool>>{{"Professional+", true}, {"World", false}}));
    EXPECT_FALSE(g_MapManager->IsDatabaseLoaded("World"));
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded("Professional+"));
    EXPECT_TRUE(Form1->ckWorldCheck->isEnabled()) << "the switch stays as it was";
    IniFile ini(home.file(QStringLiteral("Corvana.ini")));
    EXPECT_TRUE(ini.ReadBool("SelectedChartDBs", "World", false)) << "the stored choice is kept";
}

TEST_F(ChartSelectionTest, ListHeightFollowsTheRowsShown)
{
    std::vector<std::string> names;
    for (char c = 'A'; c <= 'I'; ++c)
        names.push_back(std::string(1, c));
    Install(names, {});
    SetupParameters.alarm_sound_pc = false;
    Select();
    EXPECT_EQ(Form1->cklDataSet->count(), 9);
    EXPECT_EQ(Form1->cklDataSet->height(), 8 * 16 + 8);
    Form1->cklDataSet->clear();
    // With this flag set the same nine rows get room for five: 5 * 16 + 8 = 88.
    SetupParameters.alarm_sound_pc = true;
    Form1->SelectChartDatabases(g_MapManager->GetInstalledDatabaseCount());
    EXPECT_EQ(Form1->cklDataSet->height(), 5 * 16 + 8);
    // SetupParameters is global, so the flag is put back for the tests that follow.
    SetupParameters.alarm_sound_pc = false;
}

} // namespace
