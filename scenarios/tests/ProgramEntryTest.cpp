// The program entry: single instance, the set-up program, the splash switch, damaged settings.
#include "app/ProgramEntry.h"

#include "app/FormCreation.h"
#include "devtools/testsupport/OtherUser.h"
#include "devtools/testsupport/StderrCapture.h"
#include "platform/win/AppInstance.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/TickGuard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// Runs the program's entry inside the test process, and in two tests the built program as a
// process of its own, and checks the windows, message boxes, error output and files that result.
// RunEntry blocks in ProgramEntry until the entry returns by itself or a polling timer closes the
// main window. Other tests call the exception handling directly; there
// startupState.SettingsApplyGuard decides whether an exception counts as damaged settings or is
// just shown.
class ProgramEntryTest : public StartupFixture {
protected:
    // Runs the entry with `args`; the loop is ended once `until` holds (polled on the GUI thread).
    int RunEntry(std::vector<std::string> args, std::function<bool()> until = {})
    {
        std::vector<char*> argv;
        // The program name goes in before any pointer is taken, as inserting can move the strings.
        // The list ends with a null that argc does not count: {"/NOSPLASH"} gives argc 2 and three
        // pointers.
        args.insert(args.begin(), "corvi3");
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(args.size());
        QTimer poll;
        // Without a condition nothing closes the window, which suits starts that are expected to
        // return by themselves.
        if (until) {
            poll.setInterval(20);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                // The condition is asked first, also while Form1 is still null, so it must cope
                // with that; it may be asked several times before the entry returns.
                if (until() && Form1)
                    Form1->close();
            });
            poll.start();
        }
        return ProgramEntry(argc, argv.data());
    }
};

TEST_F(ProgramEntryTest, SecondInstanceReturnsAtOnceWithoutAnyWindowOrBox)
{
    // Holds the claim until the end of the test, so the entry finds the same folder and title
    // taken.
    AppInstance running;
    ASSERT_TRUE(running.Claim(home.path(), QString::fromLatin1(kProgramTitle)));
    testsupport::StderrCapture stderrText;
    EXPECT_EQ(RunEntry({}), 0);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(frmSplash, nullptr);
    EXPECT_FALSE(startupState.FormsCreated);
    EXPECT_TRUE(boxes.empty());
    // The operator who started it learns why nothing opened.
    EXPECT_EQ(stderrText.Text(), "corvi3: Skarvon is already running in " + home.path().toStdString() + "\n");
}

// A program folder the user may read but not write: no lock can be made, which is a fault to report, not a
// second instance. Root writes anywhere, so there the entry runs as another user.
TEST_F(ProgramEntryTest, LockThatCannotBeMadeIsReportedNotTakenForAnInstance)
{
    const QString lock = AppInstance::LockPath(home.path(), QString::fromLatin1(kProgramTitle));
    const QString text = QStringLiteral("cannot make the lock file ") + lock;
    const QByteArray folder = QFile::encodeName(home.path());
    // The EXPECTs tell which point failed; the returned value carries the verdict out through
    // RunAsOtherUser to the check below.
    const auto run = [&] {
        testsupport::StderrCapture stderrText;
        const int rc = RunEntry({});
        const std::string said = stderrText.Text();
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(said, "corvi3: " + text.toStdString() + "\n");
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Form1, nullptr);
        return rc == 0 && said == "corvi3: " + text.toStdString() + "\n" && boxes.size() == 1 &&
               boxes[0].text == text && boxes[0].caption == QString::fromLatin1(kProgramTitle) && !Form1;
    };
    if (testsupport::CanActAsOtherUser()) {
        // 0755 lets other users read and enter the folder but not write. In the other branch the
        // test's own user owns it, so 0555 takes the owner's write bit away too.
        chmod(folder.constData(), 0755);
        EXPECT_TRUE(testsupport::RunAsOtherUser(run));
    } else {
        chmod(folder.constData(), 0555);
        EXPECT_TRUE(run());
    }
    // Gives the owner write access again, without which the folder's contents could not be removed
    // afterwards.
    chmod(folder.constData(), 0700);
    EXPECT_FALSE(QFile::exists(lock));
}

TEST_F(ProgramEntryTest, RunningSetupGivesStopSetupBoxAndNoWindow)
{
    AppInstance setup;
    // The lock goes by folder and title, so a claim under the set-up title leaves the program's
    // own title free for the entry to take.
    ASSERT_TRUE(setup.Claim(home.path(), QString::fromLatin1(kSetupTitle)));
    EXPECT_EQ(RunEntry({}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Stop Setup and try again!"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Error !"));
    EXPECT_EQ(boxes[0].flags, unsigned(MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL));
    EXPECT_EQ(Form1, nullptr);
    EXPECT_FALSE(startupState.FormsCreated);
    // The entry gave its own title up again: a later start is not taken for a second instance.
    EXPECT_FALSE(AppInstance::IsRunning(home.path(), QString::fromLatin1(kProgramTitle)));
}

TEST_F(ProgramEntryTest, LockLeftByADeadProcessDoesNotCount)
{
    // A lock file naming a process that no longer exists, as a crash leaves it.
    QFile stale(AppInstance::LockPath(home.path(), QString::fromLatin1(kSetupTitle)));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The process number lies above the highest that Linux gives out, so no running process can
    // have it. The machine's own name is needed because a process number can be checked only on
    // its own host.
    stale.write("999999999\nsetup\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    EXPECT_FALSE(AppInstance::IsRunning(home.path(), QString::fromLatin1(kSetupTitle)));
}

TEST_F(ProgramEntryTest, SplashSwitchIsFoundInAnyCaseAnywhere)
{
    // The switch is looked for as a piece of text in each argument, the first included, so
    // "/nosplashes" after a path counts. Without its slash, or split over two arguments, it does
    // not.
    struct Case {
        std::vector<const char*> argv;
        bool suppressed;
    } cases[] = {
        {{"corvi3"}, false},
        {{"corvi3", "/NOSPLASH"}, true},
        {{"corvi3", "/nosplash"}, true},
        {{"corvi3", "x", "/NoSplash"}, true},
        {{"/opt/x/corvi3 /nosplashes"}, true},
        {{"corvi3", "NOSPLASH"}, false},
        {{"corvi3", "/NO", "SPLASH"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplashSuppressed(c.argv.data(), int(c.argv.size())), c.suppressed) << c.argv.back();
}

TEST_F(ProgramEntryTest, FormsAreCreatedMainWindowFirstBeforeTheMark)
{
    ASSERT_EQ(std::strcmp(FormCreationOrder[0].instance, "Form1"), 0);
    ASSERT_EQ(std::strcmp(FormCreationOrder[0].className, "TForm1"), 0);
    EXPECT_EQ(std::strcmp(FormCreationOrder[kFormCount - 1].instance, "DefaultsWin"), 0);
    bool formSetBeforeMark = false;
    RunEntry({"/NOSPLASH"}, [&] {
        // Noted while the loop runs, as the windows are gone once the entry returns. A poll that
        // comes before Form1 exists notes false, and a later one overwrites it, since closing
        // waits for Form1.
        formSetBeforeMark = Form1 != nullptr && startupState.FormsCreated;
        return true;
    });
    EXPECT_TRUE(formSetBeforeMark);
    EXPECT_EQ(Form1, nullptr) << "the entry destroys the windows at the end";
    // One box is allowed: the resolution warning, which depends on the screen the test runs on.
    EXPECT_TRUE(boxes.empty() || boxes[0].caption.startsWith(QStringLiteral("Detecded")));
}

TEST_F(ProgramEntryTest, TheApplicationIsTitledAsTheSetUpProgramLooksForIt)
{
    // The name belongs to the whole process, so it is put back for the later tests.
    const QString before = QCoreApplication::applicationName();
    QString title;
    RunEntry({"/NOSPLASH"}, [&] {
        title = QCoreApplication::applicationName();
        return Form1 != nullptr;
    });
    QCoreApplication::setApplicationName(before);
    EXPECT_EQ(title.toStdString(), kProgramTitle);
}

TEST_F(ProgramEntryTest, DamagedSettingsWhileBeingAppliedDeleteTheRecordFileOnly)
{
    for (const char* name : {"dta4.res", "Corvana.ini"}) {
        QFile f(home.file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // This guard and not the kind of exception marks the settings as the cause: with -1 the next
    // test throws the same type and the record file stays.
    startupState.SettingsApplyGuard = kSettingsBeingApplied;
    ReportStartupException(std::runtime_error("damaged"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Loading defaut. RESTART Skarvon !"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Corrupted setup parameters"));
    EXPECT_EQ(boxes[0].flags, unsigned(MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL));
    // The record is moved aside under the name with ".damaged", so the next start finds no
    // dta4.res, while the ini file beside it is untouched.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("dta4.res"))));
    QFile kept(home.file(QStringLiteral("dta4.res.damaged")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the record's bytes are kept aside, not lost";
    EXPECT_EQ(kept.readAll(), QByteArray("x"));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Corvana.ini"))));
}

TEST_F(ProgramEntryTest, OtherExceptionsKeepTheRecordFile)
{
    QFile f(home.file(QStringLiteral("dta4.res")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    startupState.SettingsApplyGuard = -1;
    ReportStartupException(std::runtime_error("something else"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("something else"));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("dta4.res"))));
}

TEST_F(ProgramEntryTest, TickExceptionWhileSettingsAreAppliedIsKeptForTheEntry)
{
    startupState.SettingsApplyGuard = kSettingsBeingApplied;
    // The tick runs in the application's loop, which the kept exception ends (leaving no quit flag behind for
    // later tests' dialogs).
    QTimer::singleShot(0, [] { RunTimerHandler([] { throw std::runtime_error("bad value"); }); });
    QTimer stuck; // ends the loop should the exception not
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(20000);
    // 0 shows that the kept exception ended the loop; the emergency timer would end it with 1
    // after 20 seconds.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(boxes.empty()) << "the entry reports it, not the tick";
    // Taking the exception also empties its place, so a second call gives null and the same fault
    // is not reported twice.
    std::exception_ptr kept = TakeEntryException();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(TakeEntryException()) << "taken once";
    try {
        std::rethrow_exception(kept);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "bad value");
    }
}

TEST_F(ProgramEntryTest, OtherTickExceptionsGetTheStandardDisplay)
{
    startupState.SettingsApplyGuard = -1;
    // No event loop is needed: the handler catches the exception itself and shows its text at
    // once.
    RunTimerHandler([] { throw std::runtime_error("tick failed"); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("tick failed"));
    EXPECT_FALSE(TakeEntryException());
}

// The built program itself, started twice on one program folder: the second ends at once.
TEST_F(ProgramEntryTest, SecondProgramProcessEndsAtOnce)
{
    AppInstance running;
    ASSERT_TRUE(running.Claim(home.path(), QString::fromLatin1(kProgramTitle)));
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both processes must use the same folder, or the second would look for a different lock and
    // start normally.
    env.insert(QStringLiteral("CORVI3_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(CORVI3_EXE), {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Searched for and not compared whole, as a real process may write other lines to its error
    // output.
    EXPECT_TRUE(second.readAllStandardError().contains("corvi3: Skarvon is already running in "));
}

// On a headless screen below the supported size the program waits at its resolution warning, which no one
// can answer there: the warning's text reaches the log, so such a run tells why it does not go on.
TEST_F(ProgramEntryTest, AHeadlessRunOnASmallScreenLogsTheWarningItWaitsAt)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVI3_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")); // its own small screen
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVI3_EXE), {});
    QByteArray log;
    const QRegularExpression warning(QStringLiteral(
        R"(<MessageBox> Detecded screen resolution = \d+x\d+: Resolution below 1280x1024 is not supported !\n)"));
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        program.waitForReadyRead(100);
        // Gathered over the rounds, because the warning may arrive in pieces. The wait also stops
        // when the program ends, so the text is checked once more afterwards.
        log += program.readAllStandardError();
        return warning.match(QString::fromLocal8Bit(log)).hasMatch() || program.state() == QProcess::NotRunning;
    }));
    EXPECT_TRUE(warning.match(QString::fromLocal8Bit(log)).hasMatch()) << log.toStdString();
    // The program would stay at its warning, so it is ended by force and then waited for, before
    // the QProcess goes out of scope.
    program.kill();
    program.waitForFinished(10000);
}

} // namespace
