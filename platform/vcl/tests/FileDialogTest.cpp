/*
 * Runs the open and save dialogs against a prepared answer instead of an operator. Each test fills
 * in a dialog, sets up the answer, calls Execute, and then checks both what was shown and what was
 * written back to the dialog's fields. The files live in temporary folders that are removed with
 * the test.
 */
#include "platform/vcl/OpenDialog.h"
#include "platform/vcl/SaveDialog.h"

#include "devtools/testsupport/FileDialogAnswer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// as well.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(FileDialogTest, TheOpenDialogShowsItsTitleFolderAndTypesAndGivesTheChosenFile)
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("b.lst"));
    ASSERT_NO_FATAL_FAILURE(Put(chosen, "x"));
    TOpenDialog dialog;
    dialog.Title = QStringLiteral("Load");
    dialog.InitialDir = dir.path();
    dialog.Filter = QStringLiteral("Csv file (*.csv)|*.csv|Lists|*.lst;*.txt");
    // Counted from 1, so this preselects "Lists".
    dialog.FilterIndex = 2;
    {
        testsupport::FileDialogAnswer answer(chosen);
        ASSERT_TRUE(dialog.Execute(nullptr));
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.shown().title, QStringLiteral("Load"));
        EXPECT_EQ(QDir(answer.shown().folder), QDir(dir.path()));
        EXPECT_EQ(answer.shown().fileName, QString());
        // A caption that already names its pattern is not given it twice, and the semicolon
        // between patterns becomes a space.
        EXPECT_EQ(answer.shown().nameFilters,
                  (QStringList{QStringLiteral("Csv file (*.csv)"), QStringLiteral("Lists (*.lst *.txt)")}));
        EXPECT_EQ(answer.shown().nameFilter, QStringLiteral("Lists (*.lst *.txt)"));
    }
    EXPECT_EQ(dialog.FileName, chosen);

    // Cancelled: false, and the file name stays.
    testsupport::FileDialogAnswer cancel{QString()};
    // An empty choice makes Execute return before it assigns FileName.
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_TRUE(cancel.answered());
    EXPECT_EQ(dialog.FileName, chosen);
}

TEST(FileDialogTest, TheSaveDialogProposesTheFileAndGivesTheChosenNameAndType)
{
    QTemporaryDir dir;
    TSaveDialog dialog;
    dialog.Title = QStringLiteral("Save");
    dialog.Filter = QStringLiteral("Csv file (*.csv)|*.csv|Text|*.txt");
    // One full path supplies both the starting folder and the proposed name.
    dialog.FileName = dir.filePath(QStringLiteral("route.csv"));
    const QString chosen = dir.filePath(QStringLiteral("route.txt"));
    {
        testsupport::FileDialogAnswer answer(chosen, 2);
        ASSERT_TRUE(dialog.Execute(nullptr));
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.shown().title, QStringLiteral("Save"));
        EXPECT_EQ(QDir(answer.shown().folder), QDir(dir.path()));
        EXPECT_EQ(answer.shown().fileName, QStringLiteral("route.csv"));
        EXPECT_EQ(answer.shown().nameFilter, QStringLiteral("Csv file (*.csv)"));
    }
    EXPECT_EQ(dialog.FileName, chosen);
    // It began at 1, so Execute has written the chosen type back.
    EXPECT_EQ(dialog.FilterIndex, 2);

    // An existing file is chosen again once the operator agrees to replace it.
    ASSERT_NO_FATAL_FAILURE(Put(chosen, "x"));
    testsupport::FileDialogAnswer again(chosen);
    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, chosen);
}
