// CM-93 v3 databases through the Chart Loader window: a medium of this system is examined against the
// installed databases, installed, updated and removed from the CM-93 page, with the signature check first
// and every result worded on the processing page and in the session log; the update monitor offers a newer
// edition.
#include "windows/chartloader/TCIMainWin.h"

#include "chartloader/ChartLoadThread.h"
#include "chartloader/ChartUpdateMonitor.h"
#include "chartloader/SetupManager.h"
#include "devtools/cm93medium/CM93Medium.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/ICDAdmin.h"
#include "engine/store/DatabaseMedium.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/InstalledDatabases.h"
#include "exchangeset/LoadProgress.h"
#include "state/MainIniValues.h"
#include "state/ServiceMarkers.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, which the callers notice as text not found.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fixes the translation of component codes into the numbers used for messages. The same code can
// mean different things per operation: 0xE0000001 gives 9 for the signature, 3 for installing and
// 1 for removing.
TEST(CM93Results, ComponentCodesBecomeResultNumbers)
{
    struct Case {
        std::uint32_t code;
        int signature, install, remove;
    };
    const Case cases[] = {
        {0x00000000u, 0, 0, 0}, {0x00000001u, 10, 1, 1}, {0x80070057u, 3, 1, 1}, {0xE0000001u, 9, 3, 1},
        {0xE0000002u, 9, 4, 4}, {0xE0000003u, 9, 5, 1},  {0xE0000005u, 3, 1, 1}, {0xE0000006u, 9, 6, 6},
        {0xE0000008u, 7, 7, 7}, {0xE0000009u, 9, 2, 1},  {0x80004005u, 9, 1, 1},
    };
    for (const Case& c : cases) {
        // The table holds unsigned values for legibility; the cast makes those with the top bit
        // set negative, which is how an HRESULT marks failure.
        const HRESULT hr = static_cast<HRESULT>(c.code);
        EXPECT_EQ(SetupManager::SignatureResult(hr, 1), c.signature) << std::hex << c.code;
        EXPECT_EQ(SetupManager::InstallResult(hr), c.install) << std::hex << c.code;
        EXPECT_EQ(SetupManager::RemoveResult(hr), c.remove) << std::hex << c.code;
    }
    // The call succeeding is not enough: with S_OK the second argument decides, 1 giving result 0
    // in the table and 0 giving 9 here.
    EXPECT_EQ(SetupManager::SignatureResult(S_OK, 0), 9) << "checked and not valid";
}

// Everything before the first digit is dropped and the rest is kept unchanged, letters included:
// SYS-04X gives 04X, and 9A8 stays whole. Without a digit the result is empty.
TEST(CM93Results, SystemNumberStartsAtTheFirstDigit)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ABC12345", "12345"}, {"XYZ7", "7"}, {"NODIGITS", ""}, {"", ""}, {"9A8", "9A8"}, {"SYS-04X", "04X"}};
    for (const auto& [id, number] : cases)
        EXPECT_EQ(SetupManager::SystemNumberOf(id), number) << id;
}

TEST(CM93Medium, DescriptionNamesOnlySafeDatabases)
{
    // Declared ahead of the table because the table keeps only a pointer to its characters. At 65
    // characters the name has to be refused for its length alone.
    const std::string tooLong(65, 'x');
    const std::pair<const char*, bool> names[] = {
        {"World", true}, {"Baltic Sea (2)", true}, {"", false},        {"../Charts", false},
        {"a/b", false},  {"a\\b", false},          {".hidden", false}, {tooLong.c_str(), false}};
    for (const auto& [name, safe] : names)
        EXPECT_EQ(ce::IsSafeDatabaseName(name), safe) << name;

    QTemporaryDir dir;
    // Rewrites the same description file each time. The stream is a temporary, so it is flushed
    // and closed before ReadMedium opens the file.
    const auto read = [&](const std::string& text) {
        std::ofstream(dir.filePath("CDINFO.TXT").toStdString()) << text;
        return ce::ReadMedium(dir.path());
    };
    // Windows line ends have to be accepted; the next line repeats the check with bare line feeds
    // and looks at the parsed number.
    ASSERT_TRUE(read("Name=World\r\nEdition=7\r\n"));
    EXPECT_EQ(read("Name=World\nEdition=7\n")->edition, 7);
    EXPECT_FALSE(read("Name=World\n")) << "no edition";
    // A readable description is still refused when its name would lead out of the database folder.
    EXPECT_FALSE(read("Name=..\nEdition=1\n"));
    EXPECT_FALSE(read("Name=World\nEdition=-2\n"));
    EXPECT_FALSE(read("Edition=1\n"));
}

// Separates the two answers of the check: the return value says whether it could be carried out,
// and valid says whether the medium matched.
TEST(CM93Medium, GeneratedMediumPassesItsDigestCheckUntilChanged)
{
    QTemporaryDir dir;
    std::string error;
    ASSERT_TRUE(cm93medium::Make(dir.path(), "World", 2, CORVI_DEMO_CHARTS_DIR, &error)) << error;
    // Starting at -1, a value that cannot be mistaken for an answer, shows that the call really
    // writes its result.
    std::int32_t valid = -1;
    EXPECT_EQ(ce::CheckMediumSignature(dir.path(), &valid), S_OK);
    EXPECT_EQ(valid, 1);
    // No listed file is altered; one additional file is enough. The check still returns S_OK but
    // sets valid to 0.
    std::ofstream(dir.filePath("World/extra.txt").toStdString()) << "not listed";
    EXPECT_EQ(ce::CheckMediumSignature(dir.path(), &valid), S_OK);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(ce::CheckMediumSignature(dir.filePath("missing"), &valid), E_INVALIDARG);
    // The database folder exists but is not the root of a medium, so it gets another error than a
    // missing folder.
    EXPECT_EQ(ce::CheckMediumSignature(dir.filePath("World"), &valid), CDADMIN_E_SIGNATUREPATH);
}

// Runs the real window on a temporary program folder with a small registry file, and replaces its
// questions and messages with recorders. A test makes a medium, selects its folder and runs the
// chosen action; Start waits for the job, and the result is read from the page, the log and the
// database registry.
class CM93Setup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One medium of the demo cells for the suite; each test takes copies.
        source = new QTemporaryDir();
        std::string error;
        ASSERT_TRUE(cm93medium::Make(source->path(), "World", 3, CORVI_DEMO_CHARTS_DIR, &error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete source;
        source = nullptr;
    }
    void SetUp() override
    {
        RegisterChartEngineClasses();
        RegisterInstalledDatabasesClass();
        // Service mode is global, so its value is kept for TearDown and the test begins in
        // operator mode.
        savedServiceMode = ServiceMarkers.ServiceMode;
        ServiceMarkers.ServiceMode = false;
        MainIniValues.LatestChartLoadPath.clear();
        // Must be on disk before the window is created, since the setup manager needs both KeyPath
        // and SystemID to be configured.
        std::ofstream(home.file("registry.ini").toStdString())
            << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum]\nKeyPath=sz:C:\\Keys\\\nSystemID=sz:"
               "CMS00421\n";
        window = new TCIMainWin();
        CIMainWin = window;
        window->Init();
        ASSERT_NE(window->setupManager, nullptr);
        // The hooks are set after Init() and before show(), so questions asked from then on are
        // recorded and answered with the current value of answer.
        window->askYesNo = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        window->showMessage = [this](const std::string& text) { messages.push_back(text); };
        window->show();
        // No certificates are installed here: the start message is acknowledged first.
        if (window->PageControlMain->currentWidget() == window->TabMessage)
            window->ButtonMessageOk->click();
        ASSERT_EQ(window->PageControlMain->currentWidget(), window->TabMain);
        // The operator's tab (the certificates tab comes first when no certificate is there).
        window->PageControlMainSub->setCurrentWidget(window->TabLoadCharts);
    }
    void TearDown() override
    {
        delete window;
        CIMainWin = nullptr;
        ServiceMarkers.ServiceMode = savedServiceMode;
    }

    // A copy of the suite's medium under `relative`, with another name or edition when asked.
    std::string Medium(const char* relative, int edition = 3, const std::string& name = "World")
    {
        const fs::path to = fs::path(home.path().toStdString()) / relative;
        fs::create_directories(to);
        // Only the database folder is copied, under the new name when one is given. The
        // description at the root is written afterwards to match it.
        fs::copy(fs::path(source->path().toStdString()) / "World", to / name, fs::copy_options::recursive);
        // Changes made to the copy after this call are not covered by its signature, which the
        // damage tests rely on.
        EXPECT_TRUE(ce::WriteMediumDescription(QString::fromStdString(to.string()), name, edition));
        return to.string();
    }
    void Select(const std::string& folder) { window->SelectFolder(QString::fromStdString(folder)); }
    bool OnCM93Page() const
    {
        return window->PageControlChartRight->currentWidget() == window->TabChartCM93v3;
    }
    void Start()
    {
        // Clicks the page's Start button and waits until no loader job is left. The job's last
        // events are then delivered, because only they bring the page to its finished state.
        window->btnDBExecute->click();
        ASSERT_TRUE(testsupport::WaitUntil([] { return ChartLoadThread::RunningLoaderJobs == 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->LabelProcessing->text(), "Finished");
        EXPECT_FALSE(window->LoadProgress.LoadInProgress);
    }
    // Installs the medium in `folder` through its page.
    void Install(const std::string& folder)
    {
        Select(folder);
        ASSERT_TRUE(OnCM93Page());
        // Install is the checked choice only while the database is not there yet, so this helper
        // does not serve for a second edition.
        ASSERT_TRUE(window->radInstall->isChecked());
        Start();
    }
    std::string Memo() const { return window->MemoProcessing->toPlainText().toStdString(); }
    std::optional<ce::InstalledDatabase> Installed(const char* name) const
    {
        // Asks the registry directly, so the answer does not depend on the list the window has
        // read.
        return ce::DatabaseRegistry::Find(name);
    }

    static QTemporaryDir* source;
    testsupport::TempProgramFolder home;
    TCIMainWin* window = nullptr;
    std::vector<std::string> questions, messages;
    bool answer = true;
    bool savedServiceMode = false;
};
QTemporaryDir* CM93Setup::source = nullptr;

// Covers the complete first installation: what the page offers, what the job writes to page and
// log, and what the registry holds afterwards.
TEST_F(CM93Setup, NewDatabaseIsInstalledFromItsPageWithEveryStepLogged)
{
    const std::string medium = Medium("media/cd1");
    Select(medium);
    ASSERT_TRUE(OnCM93Page()) << window->LabelNoSource->text().toStdString();
    EXPECT_EQ(window->FoundHeader->text(), "Found: World(3)");
    EXPECT_EQ(window->FoundText->text(), "This Database has not been installed yet.");
    EXPECT_TRUE(window->radInstall->isChecked());
    EXPECT_TRUE(window->radInstall->isEnabled());
    EXPECT_FALSE(window->radUpdate->isEnabled());
    EXPECT_FALSE(window->radRemove->isEnabled());
    EXPECT_TRUE(window->btnDBExecute->isVisible());
    window->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("chart_loader_cm93_page.png")));

    Start();
    // The install step starts the page afresh; the log file keeps every step.
    const std::string memo = Memo(), log = ReadText(window->SessionLogPath);
    for (const char* line : {"Installing World(3)", "The chart database has been successfully installed."})
        EXPECT_NE(memo.find(line), std::string::npos) << line << " in\n" << memo;
    // The signature lines are looked for only in the log, because the page has been cleared by the
    // time the job ends.
    for (const char* line : {"Checking World(3) signature", "Chart database signature is ok.",
                             "Installing World(3)", "The chart database has been successfully installed."})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    EXPECT_EQ(window->ButtonProcessingStop->text(), "Return");
    EXPECT_TRUE(window->ButtonProcessingStop->isEnabled());
    EXPECT_EQ(MainIniValues.LatestChartLoadPath, medium);

    const auto installed = Installed("World");
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->edition, 3);
    EXPECT_TRUE(installed->current) << "the first database installed becomes the current one";
    EXPECT_TRUE(QFileInfo::exists(installed->folder + "chart.sqlite"));
    EXPECT_EQ(window->setupManager->Installed.size(), 1u) << "the list is read again";

    // Every line the job wrote is stamped, and the job ends with three empty lines.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.substr(log.size() - 3), "\n\n\n");
    // The three closing line feeds are cut off first, so that getline does not return them as
    // lines without a stamp.
    std::istringstream lines(log.substr(0, log.size() - 3));
    int written = 0;
    for (std::string line; std::getline(lines, line); ++written)
        EXPECT_TRUE(line.size() > 15 && line[2] == '.' && line[5] == '.' && line[11] == ':') << line;
    // Four lines in total, the two of the signature step and the two of the install step, so
    // nothing extra was logged.
    EXPECT_EQ(written, 4);
}

// Holds edition 3 installed and shows media of editions 4, 3 and 2 against it. Update depends on
// the edition alone, while Remove also needs service mode.
TEST_F(CM93Setup, MediumIsExaminedAgainstTheInstalledEdition)
{
    Install(Medium("media/first"));
    struct Case {
        int edition;
        bool service;
        const char* text;
        bool update, remove;
    };
    const Case cases[] = {
        {4, false, "This Database is a newer edition of an installed DB.", true, false},
        {4, true, "This Database is a newer edition of an installed DB.", true, true},
        {3, false, "This Database has already been installed.", false, false},
        {3, true, "This Database has already been installed.", false, true},
        {2, false, "This Database is an older edition of an installed DB.", false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Set before the selection, because the choices are worked out when the folder is
        // examined.
        ServiceMarkers.ServiceMode = c.service;
        // The counter gives each case its own folder, e0 to e4, so no copy runs into an earlier
        // one.
        const std::string folder = Medium(("media/e" + std::to_string(n++)).c_str(), c.edition);
        Select(folder);
        ASSERT_TRUE(OnCM93Page());
        SCOPED_TRACE(c.edition);
        EXPECT_EQ(window->FoundText->text().toStdString(), c.text);
        EXPECT_FALSE(window->radInstall->isEnabled());
        EXPECT_EQ(window->radUpdate->isEnabled(), c.update);
        EXPECT_EQ(window->radRemove->isEnabled(), c.remove);
        // Checked through the hide flag, so the answer does not depend on which page is in front.
        EXPECT_FALSE(window->btnDBExecute->isHidden()) << "Start is there even with no choice enabled";
    }
    // With no choice offered, Start does nothing, though Remove is still checked from the medium before.
    ASSERT_TRUE(window->radRemove->isChecked());
    EXPECT_FALSE(window->radRemove->isEnabled());
    window->btnDBExecute->click();
    EXPECT_EQ(ChartLoadThread::RunningLoaderJobs, 0);
    EXPECT_TRUE(questions.empty());
}

TEST_F(CM93Setup, NewerEditionUpdatesTheInstalledDatabase)
{
    Install(Medium("media/first"));
    // Remembered before the update to show that the new edition takes over the same folder.
    const QString folder = Installed("World")->folder;
    Select(Medium("media/second", 5));
    ASSERT_TRUE(window->radUpdate->isChecked());
    Start();
    EXPECT_NE(Memo().find("Updating World to 5"), std::string::npos) << Memo();
    EXPECT_NE(Memo().find("The chart database has been successfully updated."), std::string::npos) << Memo();
    EXPECT_TRUE(questions.empty()) << "a database not loaded is updated without a question";
    const auto installed = Installed("World");
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->edition, 5);
    EXPECT_EQ(installed->folder, folder);
    EXPECT_TRUE(QFileInfo::exists(folder + "chart.sqlite"));
    // The update stages a copy of the medium's files first; its description file must not stay
    // among the database's own files.
    EXPECT_FALSE(QFileInfo::exists(folder + "CDINFO.TXT"))
        << "the staged description is not left in the database";
    // The exact folder list would reveal a staged or replaced copy left next to World.
    const QDir root(ce::DatabaseRegistry::DatabasesRoot());
    EXPECT_EQ(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"World"})
        << "no staged or old copy left";
}

// A missing signature file means the check cannot be made, which is not the same as a failed one:
// the operator decides. Refusing is tried first because the second round needs the database still
// absent.
TEST_F(CM93Setup, SignatureThatCannotBeCheckedLeavesItToTheOperator)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        const std::string medium = Medium(yes ? "media/yes" : "media/no");
        fs::remove(medium + "/SIGNATURE.TXT");
        answer = yes;
        // Cleared in each round so that a count of one means this round's question.
        questions.clear();
        Install(medium);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0],
                  "Signature check of the chart database cannot be performed.\nDo you want to load the "
                  "chart database anyway?");
        const std::string memo = Memo(), log = ReadText(window->SessionLogPath);
        const char* decision = yes ? "(operation continued by user)" : "(operation stopped by user)";
        EXPECT_NE(log.find("Signature check of the chart database cannot be performed."), std::string::npos);
        EXPECT_NE(log.find(decision), std::string::npos) << log;
        // The decision stays on the page when nothing follows it.
        const char* last = yes ? "The chart database has been successfully installed." : decision;
        EXPECT_NE(memo.find(last), std::string::npos) << memo;
        EXPECT_EQ(Installed("World").has_value(), yes);
    }
}

// Takes two kinds of damage in turn, one stopped by the signature check and one that passes it and
// fails in the install step.
TEST_F(CM93Setup, DamagedMediumIsRefusedAndLeavesNothingBehind)
{
    const std::string tampered = Medium("media/tampered");
    // The append comes after the medium was described, so the file no longer matches its recorded
    // digest.
    std::ofstream(tampered + "/World/chart.sqlite", std::ios::app) << "extra";
    Install(tampered);
    EXPECT_NE(Memo().find("Signature check of the chart database failed, and it can not be loaded."),
              std::string::npos)
        << Memo();
    // No install line may appear, since a failed signature ends the job without asking the
    // operator.
    EXPECT_EQ(Memo().find("Installing"), std::string::npos);

    const std::string noDatabase = Medium("media/nodb");
    fs::remove(noDatabase + "/World/chart.sqlite");
    // Describing the medium again makes the signature fit the reduced content; otherwise the job
    // would stop at the check and never reach the missing file.
    ASSERT_TRUE(ce::WriteMediumDescription(QString::fromStdString(noDatabase), "World", 3));
    Install(noDatabase);
    EXPECT_NE(Memo().find(
                  "An error in the chart database on cd-rom prevented the database from being installed (DB "
                  "file missing or corrupted)."),
              std::string::npos)
        << Memo();

    EXPECT_FALSE(Installed("World"));
    // Besides the registry the disk is examined, so a partly copied folder would be noticed too.
    EXPECT_TRUE(
        QDir(ce::DatabaseRegistry::DatabasesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(CM93Setup, ServiceModeRemovesTheDatabaseAfterConfirmation)
{
    const std::string medium = Medium("media/cd");
    Install(medium);
    const QString folder = Installed("World")->folder;
    // Switched on after the installation and before Return, whose new detection then offers the
    // removal.
    ServiceMarkers.ServiceMode = true;
    // Return detects the source again.
    ASSERT_EQ(window->ButtonProcessingStop->text(), "Return");
    window->ButtonProcessingStop->click();
    ASSERT_TRUE(OnCM93Page());
    EXPECT_EQ(window->FoundText->text(), "This Database has already been installed.");
    ASSERT_TRUE(window->radRemove->isChecked());

    answer = false;
    window->btnDBExecute->click();
    // The question comes before anything is deleted: after a no the registry still finds the
    // database.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(Installed("World")) << "No keeps the database";

    answer = true;
    window->btnDBExecute->click();
    // The whole list is compared, which also shows that the declined attempt produced no message.
    EXPECT_EQ(messages, std::vector<std::string>{"The chart database has been successfully removed."});
    EXPECT_FALSE(Installed("World"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(window->LockedDatabase.empty());
    // The source is detected again at once.
    EXPECT_EQ(window->FoundText->text(), "This Database has not been installed yet.");
}

// Installs a second database beside World and checks that it does not take over as the current
// one.
TEST_F(CM93Setup, SecondDatabaseKeepsTheCurrentOneAndSubfoldersAreSearched)
{
    Install(Medium("media/world"));
    // The medium lies one folder down from the selected one.
    Medium("media/baltic/disc", 1, "Baltic");
    // The parent is selected on purpose, so the medium can be found only by looking into its
    // subfolder.
    Select(home.file("media/baltic").toStdString());
    ASSERT_TRUE(OnCM93Page());
    EXPECT_EQ(window->FoundHeader->text(), "Found: Baltic(1)");
    Start();
    ASSERT_TRUE(Installed("Baltic"));
    EXPECT_FALSE(Installed("Baltic")->current);
    EXPECT_TRUE(Installed("World")->current);
    EXPECT_TRUE(window->setupManager->WorldInstalled);
}

TEST_F(CM93Setup, FolderWithoutAMediumShowsNoSource)
{
    fs::create_directories(home.file("empty/a/b").toStdString());
    Select(home.file("empty").toStdString());
    EXPECT_EQ(window->PageControlChartRight->currentWidget(), window->TabChartNoSource);
    // State -1 stands for nothing usable found, which OneClickLoad answers by starting nothing.
    EXPECT_EQ(window->setupManager->State, -1);
    EXPECT_EQ(window->FoundHeader->text(), "No Chart Database Found");
}

// Calls the reporter with a given percent and second, so the limit on repeated reports is tested
// without waiting for real time.
TEST_F(CM93Setup, ProgressIsReportedOncePerPercentAndSecond)
{
    window->setupManager->StepText = "Installing World(3)";
    int position = 0, total = 0;
    std::string caption, detail;
    window->setupManager->ReportProgressAt(40, 10);
    ASSERT_TRUE(window->LoadProgress.g_s63ProgressData->Changed);
    // Fetching the data also resets Changed, so the next check tells whether a new report has
    // arrived since.
    window->LoadProgress.g_s63ProgressData->Get(position, total, caption, detail);
    EXPECT_EQ(position, 40);
    EXPECT_EQ(total, 100);
    EXPECT_EQ(caption, "Jeppesen database");
    EXPECT_EQ(detail, "Installing World(3)");
    window->setupManager->ReportProgressAt(40, 10);
    EXPECT_FALSE(window->LoadProgress.g_s63ProgressData->Changed) << "the same percent in the same second";
    // The percent is still 40, but the second went from 10 to 11, which is enough for a fresh
    // report.
    window->setupManager->ReportProgressAt(40, 11);
    EXPECT_TRUE(window->LoadProgress.g_s63ProgressData->Changed);
}

// Joins the monitor and the 1-click load: edition 4 is noticed over the installed 3, then loaded
// without further clicks.
TEST_F(CM93Setup, UpdateMonitorOffersANewerIssueAndOneClickLoadsIt)
{
    Install(Medium("media/cd"));
    const std::string next = Medium("next/disc", 4);
    ChartUpdateMonitorThread monitor(home.file("next").toStdString(), "");
    // Execute() is called directly, so the search has finished when it returns and the notice can
    // be read at once.
    monitor.Execute();
    EXPECT_EQ(monitor.NoticeText, "New issue [4]");
    EXPECT_EQ(monitor.NoticeDatabase, "World");

    // Edition 3 equals the installed one, so the notice text has to stay empty.
    ChartUpdateMonitorThread same(Medium("same/disc", 3), "");
    same.Execute();
    EXPECT_EQ(same.NoticeText, "");

    // The window is visible, so the load detects the source itself, finds the update state and
    // starts the update.
    window->OneClickLoad(next, "");
    ASSERT_TRUE(testsupport::WaitUntil([] { return ChartLoadThread::RunningLoaderJobs == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Installed("World")->edition, 4);
    // The button reads Close instead of Return because the 1-click load set CloseWhenFinished.
    EXPECT_EQ(window->ButtonProcessingStop->text(), "Close");
}

class CM93Unconfigured : public ::testing::Test {
protected:
    testsupport::TempProgramFolder home;
};

// Tries an empty registry and one with KeyPath but no SystemID. Neither configures the manager, so
// the examination finds nothing and the four operations return 1.
TEST_F(CM93Unconfigured, WithoutTheSystemKeysEveryOperationFails)
{
    RegisterChartEngineClasses();
    RegisterInstalledDatabasesClass();
    for (const char* registry :
         {"", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum]\nKeyPath=sz:C:\\Keys\\\n"}) {
        std::ofstream(home.file("registry.ini").toStdString()) << registry;
        // Created inside the loop after the file is written, so each registry content meets a new
        // manager.
        SetupManager setup;
        EXPECT_FALSE(setup.Configured);
        setup.MediumPath = home.path().toStdString() + "/";
        setup.ExamineMedium();
        EXPECT_EQ(setup.State, -1);
        EXPECT_EQ(setup.CheckSignature(), 1);
        EXPECT_EQ(setup.InstallDatabase(), 1);
        EXPECT_EQ(setup.UpdateDatabase(), 1);
        EXPECT_EQ(setup.RemoveDatabase(), 1);
    }
}

} // namespace
