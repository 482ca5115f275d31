// The settings at exit: a started program whose window is closed writes what changed while it ran into
// dta4.res and Corvana.ini, each written aside and renamed over the old file; a save killed while it
// writes leaves every file whole, old or new. Beside it, the 200 ms and 5 s timers of the running program.
#include "alerts/AlarmList.h"
#include "app/ProgramEntry.h"
#include "app/TerminateSignal.h"
#include "devtools/demohome/DemoHome.h"
#include "mainwindow/SaveSettings.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ManagerEvents.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Timers.h"
#include "platform/win/AtomicFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipSensorState.h"
#include "state/SetupParametersFile.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <iterator>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ExitSaveTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoShip();
    }
    void TearDown() override
    {
        OwnShipState = OwnShipSensorState{};
        StartupFixture::TearDown();
        // The running main cycle switched chart following on; the next program starts without it.
        ChartFollow = ChartFollowState{};
    }
    // Starts the program on its own timers: the show event starts the one-second timer, which runs the
    // staged start-up; nothing here calls a handler.
    void StartOnTimers()
    {
        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitFor([] { return mainWindowState.InitialsLoaded; }, 60000));
        ASSERT_FALSE(startupState.FatalStop);
    }
    QString File(const char* name) const { return home.file(QString::fromLatin1(name)); }
    std::string Bytes(const char* name) const
    {
        std::string bytes;
        EXPECT_EQ(ReadFileBytes(File(name), bytes), FileReadStatus::Ok) << name;
        return bytes;
    }
    ino_t Inode(const char* name) const
    {
        struct stat st {};
        EXPECT_EQ(stat(File(name).toLocal8Bit().constData(), &st), 0) << name;
        return st.st_ino;
    }
    // Files of the program folder whose names begin with `name` but are not it: left-over copies.
    QStringList Leftovers(const char* name) const
    {
        QStringList left = QDir(home.path()).entryList({QString::fromLatin1(name) + "*"}, QDir::Files);
        left.removeAll(QString::fromLatin1(name));
        return left;
    }
};

TEST_F(ExitSaveTest, ClosingTheMainWindowSavesTheSettingsChangedWhileRunning)
{
    StartOnTimers();
    const ino_t recordBefore = Inode("dta4.res");
    const ino_t iniBefore = Inode("Corvana.ini");
    ASSERT_EQ(SetupParameters.mmsi, 257123450);
    SetupParameters.draught = SetupParameters.draught == 87 ? 88 : 87;
    const int draught = SetupParameters.draught;

    Form1->close(); // as the window's close button does
    EXPECT_TRUE(mainWindowState.ExitInProgress);
    for (int timer = 1; timer <= 5; ++timer)
        EXPECT_FALSE(Form1->iTimers1->Enabled(timer)) << timer;

    TSetupParameters record{};
    ASSERT_EQ(ReadSettingsFile(File("dta4.res"), record), SettingsFileState::Valid);
    EXPECT_EQ(record.draught, draught);
    EXPECT_EQ(IniFile(File("Corvana.ini")).ReadInteger("Setup", "draught", -1), draught);
    // Written aside, then renamed over the old files; no copy is left behind.
    EXPECT_NE(Inode("dta4.res"), recordBefore);
    EXPECT_NE(Inode("Corvana.ini"), iniBefore);
    EXPECT_TRUE(Leftovers("dta4.res").isEmpty()) << Leftovers("dta4.res").join(' ').toStdString();
    EXPECT_TRUE(Leftovers("Corvana.ini").isEmpty()) << Leftovers("Corvana.ini").join(' ').toStdString();
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();

    // A second exit request does nothing more.
    SetupParameters.draught = draught + 1;
    Form1->ExitExecute(nullptr);
    ASSERT_EQ(ReadSettingsFile(File("dta4.res"), record), SettingsFileState::Valid);
    EXPECT_EQ(record.draught, draught);
}

// SIGTERM, as a system shutdown sends it, reaches the running window through the entry's signal watcher:
// the settings are saved as the exit saves them and the window closes; the computer is left to the system.
TEST_F(ExitSaveTest, ASystemShutdownsSignalSavesAsTheExitDoes)
{
    StartOnTimers();
    const ino_t recordBefore = Inode("dta4.res");
    SetupParameters.draught = SetupParameters.draught == 87 ? 88 : 87;
    const int draught = SetupParameters.draught;
    const TerminateSignalWatcher watcher(EndOnTerminateSignal);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return mainWindowState.ExitInProgress; }, 60000));
    TSetupParameters record{};
    ASSERT_EQ(ReadSettingsFile(File("dta4.res"), record), SettingsFileState::Valid);
    EXPECT_EQ(record.draught, draught);
    EXPECT_NE(Inode("dta4.res"), recordBefore);
    EXPECT_EQ(IniFile(File("Corvana.ini")).ReadInteger("Setup", "draught", -1), draught);
    for (int timer = 1; timer <= 5; ++timer)
        EXPECT_FALSE(Form1->iTimers1->Enabled(timer)) << timer;
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(boxes.empty()) << "no question";
}

// The built program takes the signal as well: it ends on its own instead of being killed by it.
TEST_F(ExitSaveTest, TheBuiltProgramEndsOnASystemShutdownsSignal)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVI3_HOME"), home.path()); // and the test's headless screen of bridge size
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(CORVI3_EXE), {QStringLiteral("/NOSPLASH")});
    ASSERT_TRUE(program.waitForStarted(60000));
    QByteArray said;
    while (!said.contains("<MapManager::Init>") && program.waitForReadyRead(60000))
        said += program.readAll();
    ASSERT_TRUE(said.contains("<MapManager::Init>")) << said.toStdString();
    program.terminate(); // SIGTERM
    const bool ended = program.waitForFinished(60000);
    said += program.readAll();
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended) << said.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(said.contains("shutdown command")) << said.toStdString();
}

TEST_F(ExitSaveTest, AnExitBeforeTheSettingsAreLoadedWritesNothing)
{
    const std::string record = Bytes("dta4.res");
    const std::string ini = Bytes("Corvana.ini");
    Form1 = new TForm1();
    Form1->show();
    Form1->close();
    EXPECT_FALSE(mainWindowState.InitialsLoaded);
    EXPECT_EQ(Bytes("dta4.res"), record);
    EXPECT_EQ(Bytes("Corvana.ini"), ini);
}

TEST_F(ExitSaveTest, AnExitWithoutAShipsMmsiWritesNothing)
{
    TSetupParameters record{};
    ASSERT_EQ(ReadSettingsFile(File("dta4.res"), record), SettingsFileState::Valid);
    record.mmsi = kNoRecordMmsi;
    ASSERT_TRUE(WriteSettingsFile(File("dta4.res"), record));
    const std::string bytes = Bytes("dta4.res");
    const std::string ini = Bytes("Corvana.ini");
    StartOnTimers();
    SetupParameters.draught = SetupParameters.draught + 1;
    Form1->close();
    EXPECT_TRUE(mainWindowState.ExitInProgress);
    EXPECT_EQ(Bytes("dta4.res"), bytes);
    EXPECT_EQ(Bytes("Corvana.ini"), ini);
}

// A new demo folder is a ship with an MMSI of its own: what the operator changes stays for the next start.
TEST_F(ExitSaveTest, ANewDemoFolderKeepsItsSettingsAtExit)
{
    QDir(home.path()).remove(QStringLiteral("dta4.res"));
    PrepareDemoHome();
    StartOnTimers();
    ASSERT_EQ(SetupParameters.mmsi, demohome::kDemoShipMmsi);
    SetupParameters.draught = SetupParameters.draught + 1;
    const int draught = SetupParameters.draught;
    Form1->close();
    TSetupParameters record{};
    ASSERT_EQ(ReadSettingsFile(File("dta4.res"), record), SettingsFileState::Valid);
    EXPECT_EQ(record.draught, draught);
}

// A save process killed by the file-size limit while it writes (SIGXFSZ ends it in the write, before any
// rename): first in the record, then, with room for the record, in the ini file. Each file afterwards is
// either the old one or the whole new one.
TEST_F(ExitSaveTest, ASaveKilledWhileWritingLeavesEveryFileWhole)
{
    StartOnTimers();
    Form1->StopTimers();
    const std::string oldRecord = Bytes("dta4.res");
    // An ini file larger than the record (kept lines of other programs), so that its write can be cut alone.
    std::string oldIni = Bytes("Corvana.ini") + "\n[Notes]\n";
    for (int i = 0; oldIni.size() <= oldRecord.size() + 4096; ++i)
        oldIni += "note" + std::to_string(i) + "=kept as it was written by the operator\n";
    SetupParameters.draught = SetupParameters.draught == 77 ? 78 : 77;
    const std::string newIniLine = "draught=" + std::to_string(SetupParameters.draught);
    ASSERT_EQ(oldIni.find(newIniLine), std::string::npos);

    struct Case {
        const char* what;
        rlim_t limit;
        bool recordWritten;
    } cases[] = {
        {"killed in the record", 4096, false},
        {"killed in the ini file", static_cast<rlim_t>(oldRecord.size()) + 16, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(File("dta4.res"), oldRecord));
        ASSERT_TRUE(WriteFileAtomically(File("Corvana.ini"), oldIni));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60); // a save that hangs ends too, and fails below
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{c.limit, c.limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            SaveSettings(false);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child) << c.what;
        ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": the save was not cut";
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ) << c.what;

        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(File("dta4.res"), record), SettingsFileState::Valid) << c.what;
        if (c.recordWritten)
            EXPECT_EQ(record.draught, SetupParameters.draught) << c.what;
        else
            EXPECT_EQ(Bytes("dta4.res"), oldRecord) << c.what;
        EXPECT_EQ(Bytes("Corvana.ini"), oldIni) << c.what;
    }
}

// A full disk at exit (a file-size limit in a child, the signal ignored, so every write fails as on a full
// disk): each settings file keeps what it held, nothing is left beside it, and one box names each file that
// was not saved with the reason.
TEST_F(ExitSaveTest, AFullDiskAtExitKeepsEverySettingsFileAndNamesIt)
{
    StartOnTimers();
    Form1->StopTimers();
    const char* files[] = {"dta4.res", "Corvana.ini"};
    std::vector<std::string> before;
    for (const char* f : files)
        before.push_back(Bytes(f));
    SetupParameters.draught = SetupParameters.draught == 77 ? 78 : 77;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        Form1->close();
        int missing = 0;
        for (const char* f : files) {
            const QString said = QStringLiteral("The file ") + QDir::toNativeSeparators(File(f)) +
                                 QStringLiteral(" could not be saved (File too large)");
            bool found = false;
            for (const RecordedBox& box : boxes)
                found = found || (box.caption == QStringLiteral("File not saved") && box.text.contains(said));
            missing += found ? 0 : 1;
        }
        _exit(missing);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the exit did not end";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "files not named as unsaved";
    for (std::size_t i = 0; i < std::size(files); ++i) {
        EXPECT_EQ(Bytes(files[i]), before[i]) << files[i];
        EXPECT_TRUE(Leftovers(files[i]).isEmpty()) << files[i];
    }
}

TEST_F(ExitSaveTest, TheDepthTimersAverageFiveSecondsAndToolWindowsReturnToTheChart)
{
    StartOnTimers();
    OwnShipState.depth = 12.5f; // as the depth sentences leave it
    ASSERT_TRUE(Form1->iTimers1->Enabled(2));
    ASSERT_TRUE(Form1->iTimers1->Enabled(5));

    // The first colour scheme is applied and the alert displays refreshed (an alert list with nothing to
    // list closes then).
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending &&
                   !ManagerEvents.AlarmStatePending;
        },
        30000));

    // A tool window dragged above and left of the chart.
    TAlarmList list;
    TAlarmList* const previous = AlarmList;
    AlarmList = &list;
    const QPoint chart = Form1->MapPanel->mapToGlobal(QPoint(0, 0));
    list.show();
    list.move(chart - QPoint(300, 200));

    // A whole five seconds at 12.5 m give 12.5 m as the newest entry; the oldest are not measured yet.
    const double* history = Form1->ownShipPanels.DepthHistory;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return history[OwnShipPanelsController::kDepthHistorySize - 1] == 12.5; }, 30000))
        << history[OwnShipPanelsController::kDepthHistorySize - 1];
    EXPECT_EQ(history[0], 0.0);
    // The chart's place as it is then: the bars the settings chose have been laid out by now.
    const auto inChart = [&list] {
        const QPoint at = Form1->MapPanel->mapToGlobal(QPoint(0, 0));
        return list.x() >= at.x() && list.y() >= at.y();
    };
    EXPECT_TRUE(QTest::qWaitFor(inChart, 10000)) << list.x() << "," << list.y();
    QImage shot = Form1->grab().toImage();
    shot.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("exit_save_running_window.png")));
    AlarmList = previous;
}

} // namespace
