// Events every window of the started program passes first: a press while the bridge monitor shows an
// external video only brings the system's picture back, and Ctrl + Print Screen takes a screenshot. The
// overview speed up-down is there but never shown, and keeps its value in the settings.
#include "scenarios/fixture/StartupFixture.h"
#include "state/MainIniValues.h"
#include "state/SharedTables.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

class ApplicationMessagesTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        // The overview speed the last run kept.
        const QString file = home.file(QStringLiteral("dta4.res"));
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.mini_speed_value = 4;
        ASSERT_TRUE(WriteSettingsFile(file, record));

        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
    }
    void TearDown() override
    {
        MainIniValues.MainWindowIni.ecdisVideoSource = 4;
        StartupFixture::TearDown();
    }
    // The zoom-in button of the bar in use: a press that reaches it moves the scale step.
    static QToolButton* ZoomIn()
    {
        const char* name = Form1->ToolBar1->isVisible() ? "ZoomInBtn" : "ZoomInBtn2";
        return Form1->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    QStringList Screenshots() const
    {
        return QDir(home.file(QStringLiteral("Screens"))).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    }
};

TEST_F(ApplicationMessagesTest, APressWhileTheMonitorShowsAnExternalVideoOnlyBringsTheSystemBack)
{
    QToolButton* zoomIn = ZoomIn();
    ASSERT_NE(zoomIn, nullptr);
    StartupSteps.ScaleStepIndex = 10;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
        Form1->bridgeMonitor.ExternalVideoSelected = true;
        QTest::mouseClick(zoomIn, button);
        EXPECT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected) << button;
        EXPECT_EQ(StartupSteps.ScaleStepIndex, 10) << "the press did not reach the button: " << button;
    }
    // The next press is the operator's again.
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 9);

    // A monitor whose input is never switched stays as it is; presses are still held back while the flag
    // says the external video is up.
    MainIniValues.MainWindowIni.ecdisVideoSource = -1;
    Form1->bridgeMonitor.ExternalVideoSelected = true;
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_TRUE(Form1->bridgeMonitor.ExternalVideoSelected);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 9);
    Form1->bridgeMonitor.ExternalVideoSelected = false;
}

TEST_F(ApplicationMessagesTest, CtrlPrintScreenTakesAScreenshotWhereverTheFocusIs)
{
    ASSERT_TRUE(Screenshots().isEmpty());
    // Print Screen alone and with another modifier is not the hot key.
    QTest::keyClick(Form1, Qt::Key_Print);
    QTest::keyClick(Form1, Qt::Key_Print, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Screenshots().isEmpty());

    QTest::keyClick(Form1->MapPanel, Qt::Key_Print, Qt::ControlModifier);
    const QStringList taken = Screenshots();
    ASSERT_EQ(taken.size(), 1);
    EXPECT_TRUE(QImage(home.file(QStringLiteral("Screens/") + taken.front())).width() > 0);
}

TEST_F(ApplicationMessagesTest, TheHiddenOverviewSpeedKeepsItsValueWithinOneToSix)
{
    QSpinBox* speed = Form1->udMiniSpeed;
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->isHidden());
    EXPECT_TRUE(Form1->edMiniSpeed->isHidden());
    EXPECT_EQ(speed->value(), 4) << "the stored value";
    EXPECT_EQ(Form1->edMiniSpeed->text(), QStringLiteral("4"));
    struct Case {
        int steps;
        int kept;
    };
    for (const Case c : {Case{1, 5}, Case{9, 6}, Case{-20, 1}}) {
        speed->stepBy(c.steps);
        const int kept = SetupParameters.mini_speed_value;
        EXPECT_EQ(kept, c.kept) << c.steps;
        EXPECT_EQ(Form1->edMiniSpeed->text(), QString::number(c.kept));
    }
}

} // namespace
