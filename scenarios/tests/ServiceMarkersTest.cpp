// Service mode, route replication and the watchdog's start, decided when the main window is made.
#include "scenarios/fixture/StartupFixture.h"
#include "state/ServiceMarkers.h"
#include "platform/win/AppInstance.h"
#include "platform/win/IniDocument.h"
#include "platform/win/Registry.h"
#include "state/MainIniValues.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

// Checks that marker files and registry values set the global ServiceMarkers as expected, in most
// tests by making a real main window. A test lays out drive folders, ini entries, marker files and
// Run values first and then makes Form1, because making the window runs the first check. Later
// checks come from calling CheckServiceMarkers or the timer handler by hand, after files or
// settings have changed. ServiceMarkers and MainIniValues outlive a test, so the fixture sets
// known values before each one. The splitting of the watchdog's command line is tested without a
// window.
constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunKey32 = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";

class ServiceMarkersTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ServiceMarkers.ServiceMode = false;
        ServiceMarkers.RouteReplicationActive = false;
        ServiceMarkers.WatchdogStartedHere = false;
        MainIniValues.Unit3Enabled = false;
        MainIniValues.MonitorAlarm = true;
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        // These values are global and the tests change them, so later tests of other fixtures
        // would otherwise start with them.
        MainIniValues.Unit3Enabled = false;
        MainIniValues.MonitorAlarm = true;
    }
    // A folder standing for drive `letter`, with the service marker when asked.
    void MakeDrive(char letter, bool marker)
    {
        const QString folder = home.file(QStringLiteral("drive_") + QChar(letter));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Each call adds its own letter under Drives: 'D' is entered with the path of drive_D in
        // the home folder. Tests reach the same folder again by that name.
        ASSERT_TRUE(EditIniFile(home.file(QStringLiteral("Corvana.ini")), [&](IniDocument& doc) {
            doc.SetValue("Drives", std::string(1, letter), folder.toStdString());
            return true;
        }));
        if (marker) {
            // Opening for writing creates the file. Nothing is written, so an empty marker has to
            // be enough.
            QFile file(QDir(folder).filePath(QStringLiteral("dravn.xxx")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    static void SetRunValue(const char* keyPath, const char* name, const std::string& command)
    {
        // RegCreateKeyEx opens the key when it exists and creates it when it does not, so no test
        // has to prepare it.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size of a REG_SZ value includes its terminating null. Appending it here makes
        // data.size() count it: "wd" is stored as 3 bytes.
        const std::string data = command + '\0';
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                                DWORD(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    QString StartedFile() const { return home.file(QStringLiteral("watchdog-started.txt")); }
    // The arguments the stand-in was started with; empty when it did not start within the wait.
    QStringList WaitForWatchdogArguments()
    {
        // qWaitFor keeps handling events while it waits, for at most 20 seconds.
        if (!QTest::qWaitFor([&] { return QFile::exists(StartedFile()); }, 20000))
            return {};
        QFile file(StartedFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // One argument stands on each line. Skipping empty parts drops the piece after a final
        // line break, so "/x\n/S\n" gives two arguments, not three.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(ServiceMarkersTest, MarkerOnAnyDriveGivesServiceModeAndLeavesTheWatchdogAlone)
{
    // With a start command present, WatchdogStartedHere staying false below is due to service mode
    // and not to a missing command.
    SetRunValue(kRunKey, "DOVIDeviz", CORVI_WATCHDOG_STANDIN);
    MakeDrive('C', false);
    MakeDrive('D', true);
    MakeDrive('F', true);
    Form1 = new TForm1();
    EXPECT_TRUE(ServiceMarkers.ServiceMode);
    ASSERT_NE(Form1->ServiceModePanel, nullptr);
    EXPECT_TRUE(Form1->ServiceModePanel->isVisibleTo(Form1));
    EXPECT_EQ(Form1->ServiceModePanel->text(), QStringLiteral("Servicemode"));
    EXPECT_FALSE(ServiceMarkers.WatchdogStartedHere);

    // The stick is pulled: the next check ends service mode.
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("drive_D/dravn.xxx"))));
    // Both markers have to go, since one drive with a marker is enough for service mode.
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("drive_F/dravn.xxx"))));
    // The start command is still registered, so the monitor is switched off before the check that
    // leaves service mode.
    MainIniValues.MonitorAlarm = false;
    EXPECT_FALSE(Form1->CheckServiceMarkers());
    EXPECT_FALSE(Form1->ServiceModePanel->isVisibleTo(Form1));
}

TEST_F(ServiceMarkersTest, AMediumPutInOrTakenOutIsCheckedForTheMarkerOnTheNextSecond)
{
    // Drive E stands empty at the start; drive F holds a medium without the marker throughout.
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(MakeDrive('F', false));
    ASSERT_NO_FATAL_FAILURE(MakeDrive('E', false));
    const QString driveE = home.file(QStringLiteral("drive_E"));
    // MakeDrive was needed for the ini entry of drive E. Removing its folder leaves the drive
    // configured but without a medium.
    ASSERT_TRUE(QDir(driveE).removeRecursively());
    MainIniValues.MonitorAlarm = false;
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_FALSE(ServiceMarkers.ServiceMode);
    // Calling the timer's handler directly stands for one second passing, without a real wait.
    const auto second = [] { Form1->iTimers1Timer3(nullptr); };

    // The steps build on each other and must stay in this order: each starts with the folder and
    // the mode that the one before left behind.
    struct Step {
        const char* what;
        bool present;
        bool marker;
        bool serviceMode;
    } steps[] = {
        {"a stick with the marker put in", true, true, true},
        {"the stick taken out", false, false, false},
        {"a stick without the marker put in", true, false, false},
        // Only a medium coming or going is looked at.
        {"the marker written onto the stick in the drive", true, true, false},
        {"the stick taken out", false, false, false},
        {"the stick with the marker put in again", true, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.present) {
            ASSERT_TRUE(QDir().mkpath(driveE));
            QFile marker(QDir(driveE).filePath(QStringLiteral("dravn.xxx")));
            // A step without the marker deletes nothing. It relies on the step before it having
            // removed the whole folder.
            if (step.marker) {
                ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
            }
        } else {
            ASSERT_TRUE(QDir(driveE).removeRecursively());
        }
        second();
        EXPECT_EQ(ServiceMarkers.ServiceMode, step.serviceMode);
        EXPECT_EQ(Form1->ServiceModePanel->isVisibleTo(Form1), step.serviceMode);
        if (step.serviceMode && Form1->MainPanel->isVisibleTo(Form1)) {
            // QRect::right() is x + width - 1, so one is added to get the neighbouring column: a
            // panel at 100 with width 50 has right() 149 and touches a panel at 150.
            EXPECT_EQ(Form1->ServiceModePanel->geometry().right() + 1, Form1->MainPanel->x())
                << "just left of the side panel";
        }
    }
    Form1->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("service_mode_medium.png")));
}

TEST_F(ServiceMarkersTest, NoDrivesConfiguredMeansNoServiceMode)
{
    MainIniValues.MonitorAlarm = false;
    Form1 = new TForm1();
    EXPECT_FALSE(ServiceMarkers.ServiceMode);
    EXPECT_FALSE(Form1->ServiceModePanel->isVisibleTo(Form1));
}

TEST_F(ServiceMarkersTest, WatchdogIsStartedWithItsServiceSwitchesTurned)
{
    // The 32-bit key's value comes first; the other key's is not used.
    SetRunValue(kRunKey32, "RURADavad7", std::string(CORVI_WATCHDOG_STANDIN) + " /s /S --mode=/sx /s");
    // The extra argument would show up in the recorded list if this command were the one started.
    SetRunValue(kRunKey, "DOVIDeviz", std::string(CORVI_WATCHDOG_STANDIN) + " wrong");
    Form1 = new TForm1();
    EXPECT_FALSE(ServiceMarkers.ServiceMode);
    EXPECT_TRUE(ServiceMarkers.WatchdogStartedHere);
    // "/s" becomes "/x" also inside an argument, so "--mode=/sx" turns into "--mode=/xx". The
    // match is case-sensitive and "/S" stays.
    EXPECT_EQ(WaitForWatchdogArguments(), QStringList({QStringLiteral("/x"), QStringLiteral("/S"),
                                                       QStringLiteral("--mode=/xx"), QStringLiteral("/x")}));
}

TEST_F(ServiceMarkersTest, RunningWatchdogIsNotStartedAgain)
{
    SetRunValue(kRunKey, "DOVIDeviz", CORVI_WATCHDOG_STANDIN);
    AppInstance watchdog;
    // The test itself holds the watchdog's instance name for this home folder, which makes it
    // count as running while the window is made.
    ASSERT_TRUE(watchdog.Claim(home.path(), QStringLiteral("Ruradavad7")));
    Form1 = new TForm1();
    EXPECT_FALSE(ServiceMarkers.WatchdogStartedHere);
}

TEST_F(ServiceMarkersTest, WithoutAStartCommandNothingIsStarted)
{
    // Set to true first, so that false afterwards proves the check wrote the flag.
    ServiceMarkers.WatchdogStartedHere = true;
    Form1 = new TForm1();
    EXPECT_FALSE(ServiceMarkers.WatchdogStartedHere);
}

// The program's path is kept as it stands: "/srv/wd" contains "/s" too, yet only the two arguments
// after it change. Quotes hold a path with spaces together and are dropped, and a blank command
// gives an empty list.
TEST(WatchdogCommandLine, SwitchesOfTheArgumentsOnly)
{
    struct Case {
        const char* command;
        QStringList parts;
    } cases[] = {
        {"/srv/wd /s /s", {"/srv/wd", "/x", "/x"}},
        {"\"/opt/my watchdog/wd\" /S", {"/opt/my watchdog/wd", "/S"}},
        {"wd", {"wd"}},
        {"   ", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WatchdogCommandLine(c.command), c.parts) << c.command;
}

TEST_F(ServiceMarkersTest, ReplicationMarkerCountsUnlessUnit3IsSet)
{
    MainIniValues.MonitorAlarm = false;
    QFile marker(home.file(QStringLiteral("SetRtReplicateActive.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    MainIniValues.Unit3Enabled = true;
    Form1 = new TForm1();
    EXPECT_FALSE(ServiceMarkers.RouteReplicationActive);
    MainIniValues.Unit3Enabled = false;
    Form1->CheckServiceMarkers();
    EXPECT_TRUE(ServiceMarkers.RouteReplicationActive);
    // Only the marker switches it on; its removal leaves it on.
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("SetRtReplicateActive.txt"))));
    Form1->CheckServiceMarkers();
    EXPECT_TRUE(ServiceMarkers.RouteReplicationActive);
    // The marker is already gone and the flag is still on, so only Unit3Enabled can clear it here.
    MainIniValues.Unit3Enabled = true;
    Form1->CheckServiceMarkers();
    EXPECT_FALSE(ServiceMarkers.RouteReplicationActive);
}

} // namespace
