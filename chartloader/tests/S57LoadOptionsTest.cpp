// The S-57 page's choices reach the load: the ticked cells go into the database named on the page; and a
// database whose loading session was interrupted is offered for finishing on the next start.
#include "chartloader/TCIMainWin.h"

#include "chartloader/ChartLoadProgress.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/S63Manager.h"
#include "platform/chartengine/ChartEngineClasses.h"
#include "platform/chartengine/store/DatabaseRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, so a search for text in it fails the test.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads through a manager of its own, not the window's g_s63Manager. A result other than 0 yields
// an empty set, so a failed read shows up as a mismatch against the expected cells.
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

// The result of save is not checked: the picture is there to be looked at and cannot fail a test.
void SavePicture(QWidget* widget, const char* file)
{
    widget->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
}

// The program folder lives as long as the test while the window is replaced by each Start, so what
// one session leaves on disk is found by the next. TearDown deletes the window before the folder
// goes.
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
        // The old window goes before the new one is built, so two never exist together; on the
        // first start the pointer is null and the delete does nothing. Pointers to widgets or list
        // items taken earlier are invalid after this.
        delete window;
        window = new TCIMainWin();
        CIMainWin = window;
        window->Init();
        window->show();
        QCoreApplication::processEvents();
    }
    // An ASSERT in a helper leaves only the helper. Callers therefore wrap it in
    // ASSERT_NO_FATAL_FAILURE, or the test would run on with the wrong page; the same holds for
    // WaitForJob.
    void SelectLoose()
    {
        window->SelectFolder(QDir(QString::fromStdString(loose)).absolutePath());
        ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS57);
    }
    void WaitForJob()
    {
        ASSERT_TRUE(testsupport::WaitUntil(
            [] {
                // The window lives in this thread, so its events must be handled while waiting;
                // each turn spends at most 20 ms on them before the job count is looked at again.
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                return RunningLoaderJobs == 0;
            },
            300000));
        // One more round handles what was posted as the last job ended, before the label is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->LabelProcessing->text(), "Finished");
    }
    // The text must match in full, extension included, as in "XX5DEMO1.000"; without a match the
    // result is null.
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
    // The shown text is the input with disallowed characters turned into blanks and the ends
    // trimmed; the name wraps it as "(S57 ...)", or is plain "(S57)" when nothing remains.
    // Trimming alone does not count as replaced: "   " gives false, "(!)" gives true. In the last
    // case the hex escape ends only because g is no hex digit; a letter from a to f there would be
    // swallowed.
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
    // isHidden looks at the widget's own hidden state, so the check does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(window->CheckListBoxS57Cells->isHidden()) << "all cells load unless the operator picks";
    EXPECT_TRUE(window->ComboBoxS57SelDB->isHidden());
    EXPECT_EQ(g_s63Manager->TargetDatabase, "(S57)");

    // click, unlike setChecked, also emits clicked, as the operator's mouse would.
    window->CheckBoxS57LoadAll->click();
    EXPECT_FALSE(window->CheckListBoxS57Cells->isHidden());
    window->ButtonS57SelNone->click();
    EXPECT_FALSE(window->ButtonLoadChartsS57->isEnabled());
    ASSERT_NE(Item("XX5DEMO1.000"), nullptr);
    // Changing the item from code emits itemChanged as well, and one ticked cell is enough to
    // enable loading again.
    Item("XX5DEMO1.000")->setCheckState(Qt::Checked);
    EXPECT_TRUE(window->ButtonLoadChartsS57->isEnabled());
    // Ticking "load all" again only hides the list: the picked cells stay picked.
    window->CheckBoxS57LoadAll->click();
    EXPECT_TRUE(window->CheckListBoxS57Cells->isHidden());
    EXPECT_EQ(Item("XX4DEMO1.000")->checkState(), Qt::Unchecked);

    window->CheckBoxS57SelDB->click();
    ASSERT_FALSE(window->ComboBoxS57SelDB->isHidden());
    // The slash is not allowed in a database name. It becomes a blank both in the target and in
    // the box itself, so the operator sees the name that will be used.
    window->ComboBoxS57SelDB->setEditText(QStringLiteral("Homer/Bay"));
    EXPECT_EQ(g_s63Manager->TargetDatabase, "(S57 Homer Bay)");
    EXPECT_EQ(window->ComboBoxS57SelDB->currentText(), "Homer Bay");
    SavePicture(window, "chartloader-s57-options.png");

    // "Load all" is ticked at this point and yet XX4DEMO1 is unticked in the hidden list. The
    // ticks of the items decide: the memo reports one deselected cell and the database holds only
    // XX5DEMO1.
    window->ButtonLoadChartsS57->click();
    ASSERT_NO_FATAL_FAILURE(WaitForJob());
    const std::string memo = Memo();
    EXPECT_NE(memo.find("to database (S57 Homer Bay)"), std::string::npos) << memo;
    EXPECT_NE(memo.find("(1 cells were deselected by the user and have been skipped)"), std::string::npos)
        << memo;
    EXPECT_EQ(DatabaseCells("(S57 Homer Bay)"), std::set<std::string>{"XX5DEMO1"});
    // The default database must not even be registered, which shows that nothing was written
    // beside the chosen one.
    EXPECT_FALSE(ce::DatabaseRegistry::Find("(S57)").has_value());

    // Back on the page: every cell ticked again, the default destination, the new database offered.
    window->ButtonProcessingStop->click();
    ASSERT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartS57);
    EXPECT_EQ(Item("XX4DEMO1.000")->checkState(), Qt::Checked);
    EXPECT_EQ(g_s63Manager->TargetDatabase, "(S57)");
    // The box offers names without their wrapping: "(S57 Homer Bay)" appears as "Homer Bay".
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
    // The temporary stream is closed at the end of this statement, so the marker is complete on
    // disk before the next start looks for it.
    std::ofstream(marker) << "(S57)\r\n";

    // The first start postpones the offer, the second proves that it returns. The loop ends with
    // the second window still on the finalise page, where the button below is pressed.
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
    // Both the file and the window's own flag must be cleared, without a restart in between.
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(window->InterruptedFound);
    const std::string memo = Memo();
    EXPECT_NE(memo.find("Starting full finalization of database (S57)"), std::string::npos) << memo;
    EXPECT_NE(memo.find("Finalization completed"), std::string::npos) << memo;
    // This search must find nothing, unlike the two above it.
    EXPECT_EQ(memo.find("Finalize Error"), std::string::npos) << memo;
    EXPECT_NE(ReadText(window->SessionLogPath).find("Finalization completed"), std::string::npos);
    // Finalising must keep the cells of the earlier load. The extra parentheses stop the macro
    // from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(DatabaseCells("(S57)"), (std::set<std::string>{"XX4DEMO1", "XX5DEMO1"}));

    // A third start finds no marker and, once any start notes are confirmed, ends on the main page
    // without an offer.
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(window->InterruptedFound);
    if (window->PageControlMain->currentWidget() == window->TabMessage)
        window->ButtonMessageOk->click();
    EXPECT_EQ(window->PageControlMain->currentWidget(), window->TabMain);
}
