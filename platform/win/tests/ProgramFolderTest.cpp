// The program folder and paths built below it.
#include "platform/win/ProgramFolder.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// Checks how the program folder is found and how relative paths become paths inside it. A folder
// named by the environment variable wins over the folder of the running executable. Later tests
// set up a temporary home, take the folder path as root and compare built paths with it, covering
// both slash styles, refusals and case-blind matching of names on disk.
TEST(ProgramFolder, FromEnvironmentOrExecutable)
{
    {
        testsupport::TempProgramFolder home;
        EXPECT_EQ(ProgramFolderPath(), QDir::cleanPath(home.path()));
        qputenv("CORVI3_HOME", (home.path() + QStringLiteral("//")).toLocal8Bit());
        EXPECT_EQ(ProgramFolderPath(), QDir::cleanPath(home.path())); // no trailing separator
        qputenv("CORVI3_HOME", "relative/home");
        EXPECT_EQ(ProgramFolderPath(),
                  QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("relative/home"))));
    }
    // Read only after the block has destroyed its temporary home. The separate flag is needed
    // because qgetenv gives an empty array for both an unset and an empty variable.
    const QByteArray saved = qgetenv("CORVI3_HOME");
    const bool had = qEnvironmentVariableIsSet("CORVI3_HOME");
    qunsetenv("CORVI3_HOME");
    const QString exeDir =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    EXPECT_EQ(ProgramFolderPath(), exeDir);
    qputenv("CORVI3_HOME", "");
    EXPECT_EQ(ProgramFolderPath(), exeDir); // empty counts as unset
    if (had)
        qputenv("CORVI3_HOME", saved);
    else
        qunsetenv("CORVI3_HOME");
}

TEST(ProgramFolder, PathsBelowTheFolder)
{
    testsupport::TempProgramFolder home;
    const QString root = ProgramFolderPath();
    struct Case {
        const char* relative;
        QString expected; // relative to the folder; empty = refused
        // This flag picks the check. An empty expected path with refused false means the folder
        // itself, as for "" and "\\". A whole ".." part is refused even where the result would
        // stay inside, as in "Data/../x", while "..hidden" is an ordinary name.
        bool refused;
    } cases[] = {
        {"\\Color\\Standard.pal", QStringLiteral("Color/Standard.pal"), false},
        {"Log/Today.log", QStringLiteral("Log/Today.log"), false},
        {".\\dta4.res", QStringLiteral("dta4.res"), false},
        {"\\\\Replay\\\\\\x.rpl\\", QStringLiteral("Replay/x.rpl"), false},
        {"", QString(), false},
        {"\\", QString(), false},
        {"..\\outside.txt", QString(), true},
        {"Data\\..\\..\\etc\\passwd", QString(), true},
        {"Data/../x", QString(), true},
        {"C:\\Windows\\win.ini", QString(), true},
        {"d:x", QString(), true},
        {"..hidden\\a..b", QStringLiteral("..hidden/a..b"), false},
    };
    for (const Case& c : cases) {
        const QString got = ProgramPath(c.relative);
        if (c.refused)
            EXPECT_TRUE(got.isEmpty()) << c.relative;
        else
            EXPECT_EQ(got, c.expected.isEmpty() ? root : root + QLatin1Char('/') + c.expected) << c.relative;
    }
    // The explicit length 3 keeps the embedded NUL in the view; such a path is refused.
    EXPECT_TRUE(ProgramPath(std::string_view("a\0b", 3)).isEmpty());
    // Byte E9 in the narrow string comes out as U+00E9.
    EXPECT_EQ(ProgramPath(std::string("Caf\xE9.ini")), root + QStringLiteral("/Caf\u00E9.ini"));
    EXPECT_EQ(PathUnder(QStringLiteral("/tmp/x/"), QStringLiteral("\\y")), QStringLiteral("/tmp/x/y"));
}

TEST(ProgramFolder, ExistingNamesMatchWithoutCase)
{
    testsupport::TempProgramFolder home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Color")));
    QFile f(home.file(QStringLiteral("Color/Standard.PAL")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString root = ProgramFolderPath();
    EXPECT_EQ(ProgramPath("\\COLOR\\standard.pal"), root + QStringLiteral("/Color/Standard.PAL"));
    EXPECT_EQ(ProgramPath("\\color\\New.pal"), root + QStringLiteral("/Color/New.pal")); // new names as given
    // No Screens folder exists here, so that part keeps its given spelling too.
    EXPECT_EQ(ProgramPath("\\Screens\\a.png"), root + QStringLiteral("/Screens/a.png"));
}
