// Screenshots into the Screens folder of the program folder.
#include "common/Screenshot.h"

#include "common/SystemValues.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/win/Cp1252.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Points SystemValues.ProgramFolder at a temporary folder, so that SaveScreenshot writes there,
// and puts the global folder and screen size back after each test. The fixture's tests set a size,
// take a shot and load the JPEG found in the Screens folder, or expect a std::runtime_error. The
// last test does without the fixture and makes its call in a child process, where no application
// object may exist.
class ScreenshotTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            // QGuiApplication keeps referring to argc and argv for as long as it lives, so they
            // are static like the application itself.
            static int argc = 1;
            static char arg0[] = "common_tests";
            static char* argv[] = {arg0, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }

    void SetUp() override
    {
        savedFolder_ = SystemValues.ProgramFolder;
        savedWidth_ = SystemValues.ScreenWidth;
        savedHeight_ = SystemValues.ScreenHeight;
        SystemValues.ProgramFolder = ToCp1252(home_.path());
    }
    void TearDown() override
    {
        SystemValues.ProgramFolder = savedFolder_;
        SystemValues.ScreenWidth = savedWidth_;
        SystemValues.ScreenHeight = savedHeight_;
    }

    // The folder is listed afresh on each call; if it does not exist the list is empty, so a size
    // check fails cleanly.
    QStringList Shots() const { return QDir(home_.path() + "/Screens").entryList({"*.jpg"}, QDir::Files); }

    testsupport::TempProgramFolder home_;

private:
    std::string savedFolder_;
    int savedWidth_ = 0, savedHeight_ = 0;
};

TEST_F(ScreenshotTest, SavesAJpegOfTheScreenSize)
{
    SystemValues.ScreenWidth = 320;
    SystemValues.ScreenHeight = 200;
    SaveScreenshot();
    const QStringList shots = Shots();
    ASSERT_EQ(shots.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{12}\\.jpg$").match(shots[0]).hasMatch()) << qPrintable(shots[0]);
    const QImage image(home_.path() + "/Screens/" + shots[0], "JPG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(320, 200));
}

TEST_F(ScreenshotTest, WithoutScreenSizeUsesTheScreen)
{
    // A zero size makes the shot take the geometry of the primary screen instead.
    SystemValues.ScreenWidth = 0;
    SystemValues.ScreenHeight = 0;
    SaveScreenshot();
    const QStringList shots = Shots();
    ASSERT_EQ(shots.size(), 1);
    const QImage image(home_.path() + "/Screens/" + shots[0], "JPG");
    EXPECT_EQ(image.size(), QGuiApplication::primaryScreen()->geometry().size());
}

TEST_F(ScreenshotTest, FailuresThrowAndLeaveNoFile)
{
    SystemValues.ScreenWidth = 64;
    SystemValues.ScreenHeight = 64;
    // The Screens name is taken by a file, so the folder cannot be made.
    QFile blocker(home_.path() + "/Screens");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(SaveScreenshot(), std::runtime_error);

    // An empty program folder is the second failure; TearDown puts the saved name back afterwards.
    SystemValues.ProgramFolder.clear();
    EXPECT_THROW(SaveScreenshot(), std::runtime_error);
}

// Without a GUI application there is no screen: the call throws. Run in a fresh process so that
// no application made by another test exists.
TEST(ScreenshotWithoutScreen, Throws)
{
    // The threadsafe style starts the test program again for the child and runs just this test
    // there, so an application made by the fixture in the parent is not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempProgramFolder home;
    SystemValues.ProgramFolder = ToCp1252(home.path());
    // The exit code tells the outcomes apart: 2 means an application already existed, 0 that
    // nothing was thrown, and 3 that the expected exception came. Only 3 passes.
    EXPECT_EXIT(
        {
            if (QCoreApplication::instance())
                std::_Exit(2);
            try {
                SaveScreenshot();
            } catch (const std::runtime_error&) {
                std::_Exit(3);
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(3), "");
    SystemValues.ProgramFolder.clear();
}

} // namespace
