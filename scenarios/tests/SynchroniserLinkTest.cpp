// The chart synchroniser link against the stand-in synchroniser program: registration, the update question,
// the chart databases detached while the synchroniser writes them, and the chart windows opened only on its
// grant; a silent synchroniser raises the lost-link alert.
#include "alerts/AlarmManager.h"
#include "mainwindow/MessagePanel.h"
#include "chartengine/MapManager.h"
#include "chartlibrary/FormCC.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/win/IniDocument.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/DravnSyncManager.h"
#include "senc/SdkVersions.h"
#include "settings/SetupMenus.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

class SynchroniserLinkTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_TRUE(EditIniFile(home.file(QStringLiteral("Corvana.ini")), [](IniDocument& doc) {
            doc.SetValue("Setup", "alarm_legacy_mode", "0");
            return true;
        }));
        // The synchroniser runs before the display starts, as on board.
        synchronizer.setProgram(QStringLiteral(CORVI_DRAVNSYNC));
        synchronizer.setArguments({home.path()});
        synchronizer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        synchronizer.start();
        ASSERT_TRUE(synchronizer.waitForStarted(30000));
        ASSERT_TRUE(Heard("listening"));

        DetectSdkVersions();
        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
        Form1->StopTimers();
        ASSERT_NE(DravnSync, nullptr);
        // The chart library, as the program's form creation makes it.
        new TFormCC();
        ASSERT_TRUE(Heard("registered"));
        ASSERT_TRUE(testsupport::WaitUntil([] { return DravnSync->PeerActive != 0; }));
    }
    void TearDown() override
    {
        if (synchronizer.state() != QProcess::NotRunning) {
            synchronizer.write("quit\n");
            synchronizer.closeWriteChannel();
            if (!synchronizer.waitForFinished(30000))
                synchronizer.kill();
        }
        delete FormCC;
        StartupFixture::TearDown();
    }

    // Serves the display's events until the stand-in has printed `line`.
    bool Heard(const char* line)
    {
        return testsupport::WaitUntil([&] {
            output += synchronizer.readAllStandardOutput();
            return output.split('\n').contains(QByteArray(line));
        });
    }
    void Command(const char* command)
    {
        output.clear();
        synchronizer.write(QByteArray(command) + '\n');
    }
    void Tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            Form1->iTimers1Timer3(nullptr);
    }
    static bool AlertActive(int key, int id)
    {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Id == id && a.Key == key && a.Active)
                return true;
        return false;
    }
    static bool LibraryShown() { return FormCC && FormCC->isVisible(); }
    // The chart library entry of the Setup page's menu.
    static void ChooseLibrary()
    {
        Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
        Choose(Form1->cmbSetup, kSetupChartLibrary);
    }

    QProcess synchronizer;
    QByteArray output;
};

TEST_F(SynchroniserLinkTest, ChartsAreDetachedWhileTheSynchroniserWritesThem)
{
    Command("offer");
    ASSERT_TRUE(testsupport::WaitUntil([] { return Form1->messagePanel.MessagePanelKind == kMessageSyncRequest; }));
    EXPECT_EQ(Form1->PanelMessageLine1->text(),
              QStringLiteral("A chart update has been received, apply it now?"));

    Form1->PanelMessageButton1->click();
    // A state held back by the send pause goes out when the pause ends.
    Tick(2);
    ASSERT_TRUE(Heard("locked"));
    ASSERT_TRUE(testsupport::WaitUntil([] { return DravnSync->ChartsLocked != 0; }));
    EXPECT_NE(g_MapManager->UpdateState(), 0) << "the chart databases are detached";
    EXPECT_TRUE(AlertActive(1554, 554));
    EXPECT_EQ(Form1->PanelMessageLine1->text(),
              QStringLiteral("Charts are being updated. All chart related functions are unavailable."));
    const auto demo = ce::DatabaseRegistry::Find("Demo");
    ASSERT_TRUE(demo);
    EXPECT_TRUE(QFileInfo::exists(demo->folder + "dravn-updating.dat"));
    Form1->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("synchroniser_charts_locked.png")));

    // Opening a chart window while the charts are away does nothing.
    ChooseLibrary();
    EXPECT_FALSE(LibraryShown());

    Command("finish");
    ASSERT_TRUE(Heard("finished"));
    ASSERT_TRUE(testsupport::WaitUntil([] { return !DravnSync->LockWanted; }));
    Tick(1);
    EXPECT_EQ(DravnSync->ChartsLocked, 0);
    EXPECT_EQ(g_MapManager->UpdateState(), 0);
    EXPECT_FALSE(AlertActive(1554, 554));
    EXPECT_FALSE(Form1->IsMessagePanelVisible());
    EXPECT_FALSE(QFileInfo::exists(demo->folder + "dravn-updating.dat"));
}

TEST_F(SynchroniserLinkTest, ChartLibraryOpensOnTheGrantAndABusySynchroniserLeavesANotice)
{
    Tick(2);
    ChooseLibrary();
    EXPECT_FALSE(LibraryShown()) << "not before the synchroniser allows it";
    Tick(2);
    ASSERT_TRUE(Heard("granted"));
    ASSERT_TRUE(testsupport::WaitUntil([] { return LibraryShown(); }));
    EXPECT_EQ(DravnSync->DialogGranted, 1);

    FormCC->close();
    EXPECT_EQ(DravnSync->DialogRequested, 0) << "closing the window ends the request";
    Command("busy on");
    Tick(2);
    ChooseLibrary();
    Tick(10);
    EXPECT_FALSE(LibraryShown());
    ASSERT_TRUE(Form1->IsMessagePanelVisible());
    EXPECT_EQ(Form1->PanelMessageLine1->text(),
              QStringLiteral("Charts are being chekced for updates, making this function unavailable right"));
    EXPECT_EQ(Form1->PanelMessageButton2->text(), QStringLiteral("OK"));
}

TEST_F(SynchroniserLinkTest, SilentSynchroniserRaisesTheLostLinkAlert)
{
    EXPECT_FALSE(AlertActive(1553, 553));
    synchronizer.write("quit\n");
    ASSERT_TRUE(synchronizer.waitForFinished(30000));
    // A silence asks for a sign of life after thirty seconds; sixty more without an answer lose the link.
    Tick(91);
    EXPECT_TRUE(AlertActive(1553, 553));
    EXPECT_EQ(DravnSync->LastError, "Timeout, failed to send registration message to Dravn Synchronizer");
}

} // namespace
