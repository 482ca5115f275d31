// The picture and text files that a cell's objects name go into the database with the cell.
#include "engine/store/CellFiles.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/tests/TestCellWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ce;

// Checks which names in a cell's attributes count as files to keep, and that importing the cell
// stores those files beside it. The first test passes attribute values straight to NamedFiles and
// attribute codes to NamesFiles. The second writes a small cell with WriteCell and the files
// around it with WriteFile, imports it, and compares the stored folder with an exact list. It then
// imports the same cell from a folder holding nothing else, to show that the stored copies stay.
TEST(CellFilesTest, OnlyPlainNamesThatAreNoCellFiles)
{
    // Semicolon and comma both separate names, and blanks around a name are dropped: " a.jpg ;
    // b.tif,c.txt" gives three. A slash, backslash or drive colon rules a name out, as do the
    // numbered extensions .000 and .012.
    const struct {
        const char* value;
        std::vector<QString> names;
    } cases[] = {
        {"PHOTO1.TIF", {"PHOTO1.TIF"}},
        {" a.jpg ; b.tif,c.txt", {"a.jpg", "b.tif", "c.txt"}},
        {"../up.tif", {}},
        {"sub/a.tif;sub\\b.tif;C:x.tif", {}},
        {"XX5PIC01.000;XX5PIC01.012", {}},
        {".;..", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamedFiles(Variant::Bstr(QString::fromLatin1(c.value).toStdU16String())), c.names)
            << c.value;
    // A number gives no names; it is not turned into a file called "7".
    EXPECT_TRUE(NamedFiles(Variant::I4(7)).empty());
    EXPECT_TRUE(NamesFiles(kPicrepAttribute) && NamesFiles(kTxtdscAttribute) && NamesFiles(kNtxtdsAttribute));
    EXPECT_FALSE(NamesFiles(116));
}

bool WriteCell(const QString& path)
{
    cetest::TestCellWriter w(path, {"S57_CSCL=12000", "S57_INTU=5", "S57_AGEN=550", "S57_EDTN=1",
                                    "S57_UPDN=0", "S57_ISDT=20240102", "S57_UADT=20240101"});
    if (!w.ok())
        return false;
    w.IsolatedNode(1, "POINT (10.5 54.25)");
    cetest::TestFeature tower = cetest::MakeFeature("LNDMRK", 74, 1001, 1, {{110, 1}});
    tower.attributes = {{"CATLMK", "17"}, {"PICREP", "Photo.tif"}, {"TXTDSC", "NOTE.TXT"}};
    w.Feature(tower);
    cetest::TestFeature other = cetest::MakeFeature("LNDMRK", 74, 1002, 1, {{110, 1}});
    // One name leads out of the cell's folder and the other has no file at all; the import must
    // accept the cell all the same, without a warning.
    other.attributes = {{"CATLMK", "17"}, {"PICREP", "../outside.tif"}, {"NTXTDS", "MISSING.TXT"}};
    w.Feature(other);
    // Read before Close, so it covers the node and both features; the file itself is looked for
    // afterwards.
    const bool ok = w.ok();
    w.Close();
    return ok && QFile::exists(path);
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. That ends only this
// helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(CellFilesTest, TheNamedFilesAreKeptWithTheCellAndOutliveTheExchangeSet)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("set/cells"));
    ASSERT_TRUE(QDir().mkpath(in));
    ASSERT_TRUE(WriteCell(QDir(in).filePath(QStringLiteral("XX5PIC01.000"))));
    // Found regardless of case, kept under the name the cell gives; nothing from outside the cell's folder.
    ASSERT_NO_FATAL_FAILURE(WriteFile(QDir(in).filePath(QStringLiteral("PHOTO.TIF")), "picture"));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QDir(in).filePath(QStringLiteral("NOTE.TXT")), "text"));
    // This file does exist where "../outside.tif" points, so its absence from the store shows that
    // the name was turned down, not that the file was missing.
    ASSERT_NO_FATAL_FAILURE(WriteFile(dir.filePath(QStringLiteral("set/outside.tif")), "outside"));

    std::unique_ptr<ChartStore> store = ChartStore::Open(dir.filePath(QStringLiteral("db")), true);
    ASSERT_TRUE(store);
    Importer importer(*store);
    const ImportResult first = importer.ImportCell(QDir(in).filePath(QStringLiteral("XX5PIC01.000")));
    ASSERT_EQ(first.status, ImportResult::Status::Imported) << first.error;
    EXPECT_TRUE(first.warnings.empty());
    const QDir kept(StoredCellFolder(store->Folder(), "XX5PIC01"));
    // The whole list is compared, so an extra file fails the test just as a missing one does.
    EXPECT_EQ(kept.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("NOTE.TXT"), QStringLiteral("Photo.tif"),
                           QStringLiteral("XX5PIC01.000")}));
    QFile photo(kept.filePath(QStringLiteral("Photo.tif")));
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    EXPECT_EQ(photo.readAll(), "picture");

    // The cell again from a folder without its pictures: the database keeps the copies it has.
    const QString again = dir.filePath(QStringLiteral("again"));
    ASSERT_TRUE(QDir().mkpath(again));
    ASSERT_TRUE(QFile::copy(QDir(in).filePath(QStringLiteral("XX5PIC01.000")),
                            QDir(again).filePath(QStringLiteral("XX5PIC01.000"))));
    // This edition is already stored, so the test asks only that the import is not refused, not
    // for a particular status.
    ASSERT_FALSE(importer.ImportCell(QDir(again).filePath(QStringLiteral("XX5PIC01.000"))).Refused());
    EXPECT_TRUE(QFileInfo(kept.filePath(QStringLiteral("Photo.tif"))).isFile());
    EXPECT_TRUE(QFileInfo(kept.filePath(QStringLiteral("NOTE.TXT"))).isFile());
}

} // namespace
