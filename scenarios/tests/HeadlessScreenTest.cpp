// The screen the scenario fixture's application runs on (scenarios/fixture/GuiApplication.cpp).
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

// The headless screen has the bridge display's size, in this program and in the programs a test starts,
// and its description leaves no file behind, not even when the test program is killed.
TEST(HeadlessScreenTest, HasTheDisplaySizeAndLeavesNoFile)
{
    if (qgetenv("QT_QPA_PLATFORM").split(':').value(0) != "offscreen")
        GTEST_SKIP() << "not on the headless platform";
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_FALSE(QDir::temp().exists(
        QStringLiteral("scenario_tests_screen_%1.json").arg(QCoreApplication::applicationPid())));

    // A program started with this environment reads the same description.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QString file = QString::fromLocal8Bit(platform.mid(platform.indexOf("configfile=") + 11));
    QProcess child;
    child.start(QStringLiteral("cat"), {file});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_TRUE(child.readAllStandardOutput().contains("\"width\": 1920")) << file.toStdString();
}
