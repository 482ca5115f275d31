// The user settings folder and the names accepted for saving and loading: only files directly in it.
#include "settings/UserSettingsFolder.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class UserSettingsFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = UserSettingsFolder();
        ASSERT_FALSE(folder.isEmpty());
    }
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

TEST_F(UserSettingsFolderTest, SaveNamesGetTheExtensionAndStayInTheFolder)
{
    const struct {
        QString chosen;
        QString expected; // file name in the folder; empty: refused
    } cases[] = {
        {QStringLiteral("bridge"), QStringLiteral("bridge.vrlcfg")},
        {QStringLiteral("bridge.VRLCFG"), QStringLiteral("bridge.VRLCFG")},
        {QStringLiteral("bridge.txt"), QStringLiteral("bridge.txt.vrlcfg")},
        {QStringLiteral("./night"), QStringLiteral("night.vrlcfg")},
        {QStringLiteral("../bridge"), QString()},
        {QStringLiteral("sub/bridge"), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral(""), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("/tmp/bridge"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(UserSettingsSavePath(folder, c.chosen), c.expected.isEmpty() ? QString() : In(c.expected));
    }
    // The dialog's absolute path into the folder is taken as it stands.
    EXPECT_EQ(UserSettingsSavePath(folder, QDir(folder).filePath(QStringLiteral("deck"))),
              In(QStringLiteral("deck.vrlcfg")));
    // A folder of that name is no file to write.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("taken.vrlcfg")));
    EXPECT_TRUE(UserSettingsSavePath(folder, QStringLiteral("taken")).isEmpty());
}

TEST_F(UserSettingsFolderTest, LoadNamesMustBeFilesOfTheFolder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("bridge.vrlcfg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFile outside(home.file(QStringLiteral("outside.vrlcfg")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    ASSERT_TRUE(QFile::link(outside.fileName(), QDir(folder).filePath(QStringLiteral("link.vrlcfg"))));

    EXPECT_EQ(UserSettingsLoadPath(folder, file.fileName()), In(QStringLiteral("bridge.vrlcfg")));
    EXPECT_EQ(UserSettingsLoadPath(folder, QStringLiteral("bridge.vrlcfg")),
              In(QStringLiteral("bridge.vrlcfg")));
    for (const QString& refused :
         {outside.fileName(), QStringLiteral("../outside.vrlcfg"), QStringLiteral("link.vrlcfg"),
          QStringLiteral("missing.vrlcfg"), QStringLiteral("bridge"), QString(), folder}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_TRUE(UserSettingsLoadPath(folder, refused).isEmpty());
    }
}

} // namespace
