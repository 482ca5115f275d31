// The user settings folder and the files chosen names stand for when saving and loading.
#include "settings/UserSettingsFolder.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Each test runs in a program folder of its own: `home` is constructed before SetUp asks for the
// settings folder and lives until the test is over.
class UserSettingsFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = UserSettingsFolder();
        ASSERT_FALSE(folder.isEmpty());
    }
    // Joins the name to the folder with links resolved, because the load test compares canonical
    // paths.
    QString In(const QString& name) const
    {
        return QDir(QFileInfo(folder).canonicalFilePath()).filePath(name);
    }

    testsupport::TempProgramFolder home;
    QString folder;
};

TEST_F(UserSettingsFolderTest, TheFolderIsMadeInTheProgramFolder)
{
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(folder).canonicalFilePath(),
              QFileInfo(home.file(QStringLiteral("user_settings"))).canonicalFilePath());
    EXPECT_EQ(UserSettingsFolder(), folder) << "an existing folder is kept";
}

TEST_F(UserSettingsFolderTest, SaveNamesGetTheExtensionAndCountFromTheFolder)
{
    // The folder above the settings folder, where "../bridge" must end up: a relative name may
    // lead out of the settings folder.
    const QString parent = QFileInfo(QFileInfo(folder).absolutePath()).absoluteFilePath();
    const struct {
        QString chosen;
        QString expected; // empty: refused
    } cases[] = {
        {QStringLiteral("bridge"), In(QStringLiteral("bridge.vrlcfg"))},
        {QStringLiteral("bridge.VRLCFG"), In(QStringLiteral("bridge.VRLCFG"))},
        {QStringLiteral("bridge.txt"), In(QStringLiteral("bridge.txt.vrlcfg"))},
        {QStringLiteral("./night"), In(QStringLiteral("night.vrlcfg"))},
        {QStringLiteral("../bridge"), QDir::cleanPath(parent + QStringLiteral("/bridge.vrlcfg"))},
        {QStringLiteral("/tmp/bridge"), QStringLiteral("/tmp/bridge.vrlcfg")},
        {QStringLiteral(".."), QString()},
        {QStringLiteral(""), QString()},
        {QStringLiteral("   "), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const QString path = UserSettingsSavePath(folder, c.chosen);
        // Empty paths are compared as they are, because absoluteFilePath() is not defined for
        // them.
        EXPECT_EQ(path.isEmpty() ? path : QFileInfo(path).absoluteFilePath(),
                  c.expected.isEmpty() ? c.expected : QFileInfo(c.expected).absoluteFilePath());
    }
    // A folder of that name is no file to write.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("taken.vrlcfg")));
    // The extension is added before the path is looked at, so "taken" meets the folder
    // "taken.vrlcfg" made above.
    EXPECT_TRUE(UserSettingsSavePath(folder, QStringLiteral("taken")).isEmpty());
}

TEST_F(UserSettingsFolderTest, LoadNamesMustBeExistingFiles)
{
    // Opening for writing and closing again is enough to create the empty files; loading looks for
    // a file, not for its contents.
    QFile file(QDir(folder).filePath(QStringLiteral("bridge.vrlcfg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFile outside(home.file(QStringLiteral("outside.vrlcfg")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    EXPECT_EQ(QFileInfo(UserSettingsLoadPath(folder, QStringLiteral("bridge.vrlcfg"))).canonicalFilePath(),
              In(QStringLiteral("bridge.vrlcfg")));
    // An absolute name ignores the folder, and the relative one below reaches the same file
    // through "..".
    EXPECT_EQ(QFileInfo(UserSettingsLoadPath(folder, outside.fileName())).canonicalFilePath(),
              QFileInfo(outside.fileName()).canonicalFilePath());
    EXPECT_EQ(QFileInfo(UserSettingsLoadPath(folder, QStringLiteral("../outside.vrlcfg"))).canonicalFilePath(),
              QFileInfo(outside.fileName()).canonicalFilePath());
    // "bridge" is refused although "bridge.vrlcfg" exists, because loading adds no extension. The
    // settings folder itself exists but is not a file.
    for (const QString& refused : {QStringLiteral("missing.vrlcfg"), QStringLiteral("bridge"), QString(), folder}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_TRUE(UserSettingsLoadPath(folder, refused).isEmpty());
    }
}

} // namespace
