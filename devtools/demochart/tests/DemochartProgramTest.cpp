// The demochart program: its files, its arguments, repeatable output, and GDAL's own tools on its cells.
#include "devtools/demochart/tests/GeneratedCharts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace demochart;
using namespace demochart::testcharts;

// A file that cannot be opened reads as empty, so a check for a minimum size or for some text also
// proves that the file is there.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DemochartProgram, WritesBothCellsAndTheWarningBesideThem)
{
    // This folder is shared by all tests of the process. A test that wrote anything into it would
    // break the exact listing below, so tests needing other files use a temporary folder of their
    // own.
    const QString folder = GeneratedFolder();
    ASSERT_FALSE(folder.isEmpty());
    for (const char* cell : {kApproachCellName, kHarbourCellName})
        EXPECT_GT(ReadAll(CellPath(folder, cell)).size(), 1000) << cell;
    const QByteArray readme = ReadAll(QDir(folder).filePath("README.txt"));
    EXPECT_TRUE(readme.contains(kNotForNavigation));
    // Nothing else is left behind: no scratch folders, no half-written files.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"README.txt", kApproachCellName, kHarbourCellName}));
}

TEST(DemochartProgram, SameOutputEveryRunAndOverExistingFiles)
{
    const QString first = GeneratedFolder();
    ASSERT_FALSE(first.isEmpty());
    QTemporaryDir second;
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(RunDemochart({second.path()}), 0);
    // A second run into the same folder replaces the files with equal ones.
    ASSERT_EQ(RunDemochart({second.path()}), 0);
    // The first folder was written once, the second twice. Equal bytes therefore show both that
    // runs repeat exactly and that overwriting leaves no trace of older content.
    for (const char* cell : {kApproachCellName, kHarbourCellName})
        EXPECT_EQ(ReadAll(CellPath(first, cell)), ReadAll(CellPath(second.path(), cell))) << cell;
    EXPECT_EQ(ReadAll(QDir(first).filePath("README.txt")),
              ReadAll(QDir(second.path()).filePath("README.txt")));
}

TEST(DemochartProgram, RejectsBadArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path must exist as an ordinary file, so it is created empty and closed before the
    // program runs.
    const QString aFile = dir.filePath("not-a-folder");
    QFile f(aFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // Exit code 2 stands for a wrong argument list, 1 for a folder that cannot be used. RunProgram
    // reports a crash or a failed start as -1, so neither passes for a rejection.
    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
    } cases[] = {
        {"no folder", {}, 2},
        {"two folders", {dir.path(), dir.path()}, 2},
        {"an option", {"--help"}, 2},
        {"a file where the folder should be", {aFile}, 1},
    };
    for (const Case& c : cases) {
        QString output;
        EXPECT_EQ(RunDemochart(c.args, &output), c.exitCode) << c.what;
        EXPECT_FALSE(output.isEmpty()) << c.what << ": says why";
    }
}

TEST(DemochartProgram, OgrinfoSummarisesBothCells)
{
    const QString folder = GeneratedFolder();
    ASSERT_FALSE(folder.isEmpty());
    for (const char* cell : {kApproachCellName, kHarbourCellName}) {
        QString output;
        // The tool is looked up on the search path; when it is not installed, RunProgram returns
        // -1 and the test fails rather than being skipped.
        ASSERT_EQ(RunProgram("ogrinfo", {"-ro", "-so", CellPath(folder, cell)}, &output), 0) << cell;
        EXPECT_TRUE(output.contains("using driver `S57' successful")) << qPrintable(output);
        for (const char* layer : {"DEPARE", "LNDARE", "LIGHTS", "SOUNDG", "M_COVR"})
            EXPECT_TRUE(output.contains(layer)) << cell << " " << layer;
        // GDAL prints its error messages with this word, and they can appear although the tool
        // exits with 0. They are seen here because RunProgram merges stderr into the output.
        EXPECT_FALSE(output.contains("ERROR")) << qPrintable(output);
    }
}

} // namespace
