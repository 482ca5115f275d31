// The exit command: the operator's two questions, what a refusal leaves, the close of the window without
// questions, service mode telling the watchdog to close, and the computer switched off only through the
// configured command (a script here that records its arguments).
#include "devtools/demohome/DemoHome.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Timers.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WindowMessages.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParametersFile.h"

#include <QDir>
#include <QFile>

#include <deque>

namespace {

// The message code the watchdog server of the last test is set up with, and the one it must have
// received exactly once.
constexpr std::uint32_t kClose = 0x10;

// Runs the exit command against a real main window in a temporary home. Each message box is
// recorded and answered by the handler, so a test can count the questions and steer them. What the
// exit did is read from outside: the settings file on disk and the file the shutdown script
// leaves. Tests write the ini and marker files before Start, then change the draught in memory,
// then exit.
class ExitCommandTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ServiceMarkers.ServiceMode = false;
        PrepareDemoShip();
        // Boxes are answered from the list, then Yes.
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            // The check also keeps front() off an empty deque. With answers {IDYES, IDNO} a third
            // box would get Yes.
            if (answers.empty())
                return int(IDYES);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    void TearDown() override
    {
        // The service flag is global and outlives the fixture, so it is reset after the base has
        // torn down, or the service-mode test would leave it set for later ones.
        StartupFixture::TearDown();
        ServiceMarkers.ServiceMode = false;
    }
    QString File(const char* name) const { return home.file(QString::fromLatin1(name)); }
    void SetIni(const char* section, const char* key, const QString& value)
    {
        ASSERT_TRUE(EditIniFile(File("Corvana.ini"), [&](IniDocument& doc) {
            doc.SetValue(section, key, value.toStdString());
            return true;
        }));
    }
    // A shutdown command that records its arguments in "switched-off.txt".
    void ConfigureShutdownScript()
    {
        const QString script = File("off.sh");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes to a .tmp file and renames it, so the awaited file appears only once
        // its text is complete. Each %1 becomes the same path, and echo joins the arguments with
        // spaces.
        file.write(QStringLiteral("#!/bin/sh\necho \"$@\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                       .arg(File("switched-off.txt"))
                       .toUtf8());
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        SetIni("Setup", "shutdown_command", script + QStringLiteral(" -h now"));
    }
    QString SwitchedOffArguments()
    {
        // The script runs in its own process, so its file may come later than the exit call. A
        // timeout or a failed open gives an empty string, which fails the caller's comparison.
        if (!testsupport::WaitUntil([&] { return QFile::exists(File("switched-off.txt")); }))
            return {};
        QFile file(File("switched-off.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }
    void Start()
    {
        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        // A fatal stop ends the wait too, so a failed start is reported by the next assertion at
        // once instead of after the timeout.
        ASSERT_TRUE(
            testsupport::WaitUntil([] { return mainWindowState.InitialsLoaded || startupState.FatalStop; }));
        ASSERT_FALSE(startupState.FatalStop);
    }
    int SavedDraught()
    {
        // Read from the file, not from SetupParameters, so it shows whether a save took place.
        TSetupParameters record{};
        EXPECT_EQ(ReadSettingsFile(File("dta4.res"), record), SettingsFileState::Valid);
        return record.draught;
    }
    // Changes a setting of the record in memory; a save writes it.
    int ChangeDraught()
    {
        // The result differs from the old value whatever that was: 87 becomes 88, anything else
        // becomes 87.
        SetupParameters.draught = SetupParameters.draught == 87 ? 88 : 87;
        return SetupParameters.draught;
    }

    std::deque<int> answers;
};

TEST_F(ExitCommandTest, OperatorsExitAsksTwiceThenSwitchesTheComputerOffThroughTheCommand)
{
    ConfigureShutdownScript();
    Start();
    const int draught = ChangeDraught();
    // No answers are queued, so both questions get Yes.
    Form1->ExitExecute(Form1);

    ASSERT_EQ(boxes.size(), 2u);
    // The question is the exit button's hint, which the program's language file words as a question.
    EXPECT_EQ(boxes[0].text, QStringLiteral("Exit Skarvon ?"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Skarvon"));
    EXPECT_EQ(boxes[0].flags, unsigned(MB_YESNO | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST));
    EXPECT_EQ(boxes[1].text, QStringLiteral("Do you really want to switch off Skarvon computer ?"));
    EXPECT_EQ(boxes[1].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(mainWindowState.ExitInProgress);
    for (int timer = 1; timer <= 5; ++timer)
        EXPECT_FALSE(Form1->iTimers1->Enabled(timer)) << timer;
    EXPECT_EQ(SavedDraught(), draught);
    EXPECT_EQ(SwitchedOffArguments(), QStringLiteral("-h now"));
}

TEST_F(ExitCommandTest, RefusalsLeaveTheProgramRunning)
{
    ConfigureShutdownScript();
    Start();
    const int before = SavedDraught();

    // "No" to the first question: nothing happens.
    answers = {IDNO};
    // Changed in memory only. The file must keep the old value after the first refusal and take
    // this one on the second attempt, where the save comes before the switch-off question.
    const int draught = ChangeDraught();
    Form1->ExitExecute(Form1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(mainWindowState.ExitInProgress);
    EXPECT_EQ(SavedDraught(), before);

    // "No" to the switch-off: the settings are saved, the program goes on.
    boxes.clear();
    answers = {IDYES, IDNO};
    Form1->ExitExecute(Form1);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(mainWindowState.ExitInProgress);
    EXPECT_EQ(SavedDraught(), draught);
    EXPECT_TRUE(Form1->iTimers1->Enabled(1)) << "the timers run on";
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(QFile::exists(File("switched-off.txt")));
}

TEST_F(ExitCommandTest, ClosingTheWindowAsksNothing)
{
    // Without a configured command the computer stays on and the program ends.
    Start();
    const int draught = ChangeDraught();
    Form1->close();
    // The streamed text is evaluated only when the expectation fails, and then boxes has a front
    // element.
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    EXPECT_TRUE(mainWindowState.ExitInProgress);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(SavedDraught(), draught);
    EXPECT_FALSE(QFile::exists(File("switched-off.txt")));
}

TEST_F(ExitCommandTest, ServiceModeEndsTheProgramAndClosesTheWatchdog)
{
    // The command is configured although it must not run; without it the missing file at the end
    // would prove nothing about service mode.
    ConfigureShutdownScript();
    const QString drive = File("drive_D");
    ASSERT_TRUE(QDir().mkpath(drive));
    // Maps drive D to a folder of the test home, where the empty marker file is placed. SetUp
    // cleared ServiceMode, so finding it true after Start shows the startup set it.
    SetIni("Drives", "D", drive);
    QFile marker(QDir(drive).filePath(QStringLiteral("dravn.xxx")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    // Declared before the server, whose callback holds a reference to it, so it is destroyed after
    // the server.
    std::vector<std::uint32_t> received;
    WindowMessageServer watchdog({kClose}, [&](const WindowMessage& m) {
        received.push_back(m.message);
        return 0;
    });
    // The server listens under the name derived from the program folder before the exit is given,
    // so that the close message finds a receiver.
    ASSERT_TRUE(watchdog.Listen(WindowServerName(ProgramFolderPath(), {}, QStringLiteral("Ruradavad7"))));

    Start();
    ASSERT_TRUE(ServiceMarkers.ServiceMode);
    Form1->ExitExecute(Form1);
    EXPECT_EQ(boxes.size(), 1u) << "no switch-off question in service mode";
    EXPECT_TRUE(mainWindowState.ExitInProgress);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<std::uint32_t>{kClose});
    EXPECT_FALSE(QFile::exists(File("switched-off.txt"))) << "the computer stays on";
}

} // namespace
