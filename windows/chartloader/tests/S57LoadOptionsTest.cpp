// The S-57 page's choices reach the load: the ticked cells go into the database named on the page; and a
// database whose loading session was interrupted is offered for finishing on the next start.
#include "windows/chartloader/TCIMainWin.h"

#include "chartloader/ChartLoadThread.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63Manager.h"
#include "platform/win/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> DatabaseCells(const std::string& name)
{
    std::set<std::string> cells;
    S63Manager manager;
    std::map<std::string, S57_VerifyData> contents;
    if (manager.ReadDatabaseContents(name, contents, nullptr) == 0)
        for (const auto& [cell, data] : contents)
            cells.insert(cell);
    return cells;
}

void SavePicture(QWidget* widget, const char* file)
{
    widget->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
}

// The chart engine's verifier as registered on this machine.
void RegisterVerifier(const std::string& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Verifier", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
}

class S57LoadOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        // Both demo cells as loose S-57 files of one folder.
        loose = home.file("loose").toStdString();
        fs::create_directories(loose);
        for (const char* cell : {"XX4DEMO1", "XX5DEMO1"})
            fs::copy_file(std::string(CORVI_DEMO_CHARTS_DIR) + "/" + cell + "/" + cell + ".000",
                          loose + "/" + cell + ".000");
        Start();
    }
    void TearDown() override { delete window; }

    // A start of the loader window, as at a program start.
    void Start()
    {
        delete window;
        window = new TCIMainWin();
        CIMainWin = window;
        window->Init();
        window->show();
        QCoreApplication::processEvents();
    }
    void SelectLoose()
    {
        window->SelectFolder(QDir(QString::fromStdString(loose)).absolutePath());
        ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS57);
    }
    void WaitForJob()
    {
        ASSERT_TRUE(testsupport::WaitUntil(
            [] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                return ChartLoadThread::RunningLoaderJobs == 0;
            },
            300000));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->LabelProcessing->text(), "Finished");
    }
    QListWidgetItem* Item(const char* name) const
    {
        const auto found = window->CheckListBoxS57Cells->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    std::string Memo() const { return window->MemoProcessing->toPlainText().toStdString(); }

    testsupport::TempProgramFolder home;
    std::string loose;
    TCIMainWin* window = nullptr;
};

} // namespace

TEST(S57Destination, NamesFromTheOperatorsText)
{
    const struct {
        const char* text;
        const char* name;
        const char* shown;
        bool replaced;
    } cases[] = {
        {"North Sea", "(S57 North Sea)", "North Sea", false},
        {"a/b", "(S57 a b)", "a b", true},
        {"   ", "(S57)", "", false},
        {"", "(S57)", "", false},
        {"(!)", "(S57)", "", true},
        {" Baltic_2-west ", "(S57 Baltic_2-west)", "Baltic_2-west", false},
        {"..\\..\\x", "(S57 x)", "x", true},
        {"\xc3\xa6gir", "(S57 gir)", "gir", true},
    };
    for (const auto& c : cases) {
        QString shown;
        bool replaced = false;
        EXPECT_EQ(TCIMainWin::S57DestinationName(QString::fromUtf8(c.text), &shown, &replaced), c.name) << c.text;
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.text;
        EXPECT_EQ(replaced, c.replaced) << c.text;
    }
}

TEST_F(S57LoadOptions, TickedCellsLoadIntoTheDatabaseNamedOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(SelectLoose());
    ASSERT_EQ(window->CheckListBoxS57Cells->count(), 2);
    EXPECT_TRUE(window->CheckListBoxS57Cells->isHidden()) << "all cells load unless the operator picks";
    EXPECT_TRUE(window->ComboBoxS57SelDB->isHidden());
    EXPECT_EQ(g_s63Manager->TargetDatabase, "(S57)");

    window->CheckBoxS57LoadAll->click();
    EXPECT_FALSE(window->CheckListBoxS57Cells->isHidden());
    window->ButtonS57SelNone->click();
    EXPECT_FALSE(window->ButtonLoadChartsS57->isEnabled());
    ASSERT_NE(Item("XX5DEMO1.000"), nullptr);
    Item("XX5DEMO1.000")->setCheckState(Qt::Checked);
    EXPECT_TRUE(window->ButtonLoadChartsS57->isEnabled());
    // Ticking "load all" again only hides the list: the picked cells stay picked.
    window->CheckBoxS57LoadAll->click();
    EXPECT_TRUE(window->CheckListBoxS57Cells->isHidden());
    EXPECT_EQ(Item("XX4DEMO1.000")->checkState(), Qt::Unchecked);

    window->CheckBoxS57SelDB->click();
    ASSERT_FALSE(window->ComboBoxS57SelDB->isHidden());
    window->ComboBoxS57SelDB->setEditText(QStringLiteral("Homer/Bay"));
    EXPECT_EQ(g_s63Manager->TargetDatabase, "(S57 Homer Bay)");
    EXPECT_EQ(window->ComboBoxS57SelDB->currentText(), "Homer Bay");
    SavePicture(window, "chartloader-s57-options.png");

    window->ButtonLoadChartsS57->click();
    ASSERT_NO_FATAL_FAILURE(WaitForJob());
    const std::string memo = Memo();
    EXPECT_NE(memo.find("to database (S57 Homer Bay)"), std::string::npos) << memo;
    EXPECT_NE(memo.find("(1 cells were deselected by the user and have been skipped)"), std::string::npos)
        << memo;
    EXPECT_EQ(DatabaseCells("(S57 Homer Bay)"), std::set<std::string>{"XX5DEMO1"});
    EXPECT_FALSE(ce::DatabaseRegistry::Find("(S57)").has_value());

    // Back on the page: every cell ticked again, the default destination, the new database offered.
    window->ButtonProcessingStop->click();
    ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS57);
    EXPECT_EQ(Item("XX4DEMO1.000")->checkState(), Qt::Checked);
    EXPECT_EQ(g_s63Manager->TargetDatabase, "(S57)");
    ASSERT_EQ(window->ComboBoxS57SelDB->count(), 1);
    EXPECT_EQ(window->ComboBoxS57SelDB->itemText(0), "Homer Bay");
}

TEST_F(S57LoadOptions, InterruptedSessionIsOfferedAndFinalised)
{
    ASSERT_NO_FATAL_FAILURE(SelectLoose());
    window->ButtonLoadChartsS57->click();
    ASSERT_NO_FATAL_FAILURE(WaitForJob());
    const auto database = ce::DatabaseRegistry::Find("(S57)");
    ASSERT_TRUE(database.has_value());
    // What an import killed before its end leaves: the marker naming the database it was writing.
    const std::string marker = database->folder.toStdString() + "dravn-updating.dat";
    std::ofstream(marker) << "(S57)\r\n";

    for (int start = 0; start < 2; ++start) {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(window->InterruptedFound);
        EXPECT_EQ(window->InterruptedDatabase, "(S57)");
        // Notes of the start (no certificates here) come first; their OK leads on to the offer.
        if (window->PageControlMain->currentWidget() == window->TabMessage)
            window->ButtonMessageOk->click();
        ASSERT_EQ(window->PageControlMain->currentWidget(), window->TabFinalize);
        EXPECT_EQ(window->LabelFinalize1->text(),
                  "Skarvon Chart Loading has detected that the previous chart loading session for the chart "
                  "database (S57) was interrupted.");
        if (start == 0) {
            SavePicture(window, "chartloader-finalise.png");
            // Postponed: the marker stays and the page comes back at the next start.
            window->ButtonFinalizePostpone->click();
            EXPECT_EQ(window->PageControlMain->currentWidget(), window->TabMain);
            EXPECT_TRUE(fs::exists(marker));
        }
    }
    window->ButtonFinalize->click();
    ASSERT_NO_FATAL_FAILURE(WaitForJob());
    EXPECT_TRUE(window->LabelETA->text().startsWith("Finalizing finished at")) << window->LabelETA->text().toStdString();
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(window->InterruptedFound);
    const std::string memo = Memo();
    EXPECT_NE(memo.find("Starting full finalization of database (S57)"), std::string::npos) << memo;
    EXPECT_NE(memo.find("Finalization completed"), std::string::npos) << memo;
    EXPECT_EQ(memo.find("Finalize Error"), std::string::npos) << memo;
    EXPECT_NE(ReadText(window->SessionLogPath).find("Finalization completed"), std::string::npos);
    EXPECT_EQ(DatabaseCells("(S57)"), (std::set<std::string>{"XX4DEMO1", "XX5DEMO1"}));

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(window->InterruptedFound);
    if (window->PageControlMain->currentWidget() == window->TabMessage)
        window->ButtonMessageOk->click();
    EXPECT_EQ(window->PageControlMain->currentWidget(), window->TabMain);
}

// The cells seen on the source renew the list of cells installed older than seen: a cell still seen newer
// keeps its entry with what is installed now, one installed as seen leaves it, one gone from the database
// leaves it, and the entries of other databases stay.
TEST_F(S57LoadOptions, ALoadRenewsTheListOfCellsSeenNewerThanInstalled)
{
    fs::create_directories(home.file("S63SYS").toStdString());
    const std::string list = S63Manager::OutdatedListPath();
    std::ofstream(list, std::ios::binary) << "DBName;Cellname;EDTN;UPDN;Seen EDTN;Seen UPDN;\r\n"
                                             "(S57);XX4DEMO1;0;0;99;0;\r\n"
                                             "(S57);XX5DEMO1;1;0;1;0;\r\n"
                                             "(S57);XX9GONE1;1;0;2;0;\r\n"
                                             "(S57 Other);XX5DEMO1;1;0;2;0;\r\n";
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(g_s63Manager->IsCellOutdated("(S57)", "XX9GONE1"));

    ASSERT_NO_FATAL_FAILURE(SelectLoose());
    window->ButtonLoadChartsS57->click();
    ASSERT_NO_FATAL_FAILURE(WaitForJob());
    S63Manager reader;
    std::map<std::string, S57_VerifyData> installed;
    ASSERT_EQ(reader.ReadDatabaseContents("(S57)", installed, nullptr), 0);
    ASSERT_EQ(installed.count("XX4DEMO1"), 1u);
    const S57_VerifyData& demo = installed["XX4DEMO1"];
    ASSERT_GT(demo.edition, 0);

    const std::string text = ReadText(list);
    EXPECT_NE(text.find("(S57);XX4DEMO1;" + std::to_string(demo.edition) + ";" +
                        std::to_string(demo.updateNumber) + ";99;0;"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("(S57);XX5DEMO1"), std::string::npos) << text;
    EXPECT_EQ(text.find("XX9GONE1"), std::string::npos) << text;
    EXPECT_NE(text.find("(S57 Other);XX5DEMO1;1;0;2;0;"), std::string::npos) << text;
    // The window's warnings read the same list.
    EXPECT_TRUE(g_s63Manager->IsCellOutdated("(S57)", "XX4DEMO1"));
    EXPECT_FALSE(g_s63Manager->IsCellOutdated("(S57)", "XX5DEMO1"));
    EXPECT_FALSE(g_s63Manager->IsCellOutdated("(S57)", "XX9GONE1"));
    EXPECT_TRUE(g_s63Manager->IsCellOutdated("(S57 Other)", "XX5DEMO1"));
}

// Ctrl+S shows the full-verification boxes of all three pages; the Ignore boxes and the full-verification
// boxes each move as a trio, unticking Ignore asks for full verification, and the verifier registered
// follows.
TEST_F(S57LoadOptions, IgnoreAndFullVerificationBoxesSwitchTheVerifierOnEveryPage)
{
    // The standard verifier is the large program; the simple one asked for by simple.dat replaces it at
    // start.
    const std::string verifier = home.file("S573Ver.exe").toStdString();
    std::ofstream(verifier, std::ios::binary) << std::string(100000, 'v');
    fs::create_directories(home.file("S63SYS").toStdString());
    std::ofstream(home.file("S63SYS/simple.dat").toStdString(), std::ios::binary) << "simple";
    ASSERT_NO_FATAL_FAILURE(RegisterVerifier(verifier));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(IsSimpleVerifierActive(g_s63Manager));
    // Past the start-up notes to the source pages.
    if (window->PageControlMain->currentWidget() == window->TabMessage)
        window->ButtonMessageOk->click();
    window->PageControlMainSub->setCurrentWidget(window->TabLoadCharts);
    ASSERT_NO_FATAL_FAILURE(SelectLoose());
    const std::vector<QCheckBox*> ignore{window->CheckBoxIgnoreErrors, window->CheckBoxIgnoreErrors2,
                                         window->CheckBoxIgnoreErrors3};
    const std::vector<QCheckBox*> full{window->CheckBoxFullVerify, window->CheckBoxFullVerify2,
                                       window->CheckBoxFullVerify3};
    for (QCheckBox* box : full)
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();

    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("s"));
    QApplication::sendEvent(window->ButtonLoadChartsS57, &ctrlS);
    for (QCheckBox* box : full) {
        EXPECT_FALSE(box->isHidden()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    EXPECT_TRUE(window->cbUpdateMonitorDisable->isHidden());

    // Errors no longer ignored: full verification on every page, the standard verifier registered again.
    window->CheckBoxIgnoreErrors2->click();
    for (QCheckBox* box : ignore)
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    for (QCheckBox* box : full)
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(IsSimpleVerifierActive(g_s63Manager));
    SavePicture(window, "chartloader-full-verification.png");

    // Full verification off again: the simple verifier; the Ignore boxes stay as they are.
    window->CheckBoxFullVerify2->click();
    for (QCheckBox* box : full)
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    for (QCheckBox* box : ignore)
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_TRUE(IsSimpleVerifierActive(g_s63Manager));
}
