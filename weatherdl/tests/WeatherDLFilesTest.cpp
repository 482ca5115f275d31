// The download's text files (UTF-16 with a mark or 8-bit), the clean-up of the control's product lists
// and the text of a failing result.
#include "weatherdl/WeatherDLFiles.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString Write(const testsupport::TempProgramFolder& folder, const char* name, const QByteArray& bytes)
{
    const QString path = folder.file(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(WeatherDLFiles, LoadTextFileForms)
{
    testsupport::TempProgramFolder folder;
    const struct {
        const char* name;
        QByteArray bytes;
        bool ok;
        std::string text;
    } cases[] = {
        {"little endian",
         QByteArray("\xff\xfe"
                    "A\0B\0",
                    6),
         true, "AB"},
        {"big endian", QByteArray("\xfe\xff\0A\0B", 6), true, "AB"},
        {"odd last byte dropped",
         QByteArray("\xff\xfe"
                    "A\0B",
                    5),
         true, "A"},
        {"only the mark", QByteArray("\xff\xfe", 2), true, "\xff\xfe"},
        {"8-bit kept byte for byte", QByteArray("\xef\xbb\xbfgr\xfc\xdf", 7), true, "\xef\xbb\xbfgr\xfc\xdf"},
        {"Windows-1252 from UTF-16", QByteArray("\xff\xfe\xe9\0\xac\x20", 6), true, "\xe9\x80"},
        {"empty", QByteArray(), false, "unchanged"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::string text = "unchanged";
        EXPECT_EQ(LoadTextFile(Write(folder, "t.xml", k.bytes), text), k.ok);
        EXPECT_EQ(text, k.text);
    }
    std::string text = "unchanged";
    EXPECT_FALSE(LoadTextFile(folder.file(QStringLiteral("missing.xml")), text));
    EXPECT_EQ(text, "unchanged");
}

TEST(WeatherDLFiles, SaveTextFileUtf16)
{
    testsupport::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("s.xml"));
    ASSERT_TRUE(SaveTextFileUtf16(path, ""));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == QByteArray("\xff\xfe", 2));
    f.close();
    ASSERT_TRUE(SaveTextFileUtf16(path, "A\xe9"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == QByteArray("\xff\xfe"
                                          "A\0\xe9\0",
                                          6));
    f.close();

    // Written aside: a failed write leaves the old file, a read-only file is not replaced.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(SaveTextFileUtf16(path, "new"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::string text;
    ASSERT_TRUE(LoadTextFile(path, text));
    EXPECT_EQ(text, "A\xe9");
    EXPECT_FALSE(SaveTextFileUtf16(folder.file(QStringLiteral("no/folder/s.xml")), "x"));
}

TEST(WeatherDLFiles, PurgeProductFiles)
{
    testsupport::TempProgramFolder folder;
    for (const char* name :
         {"a.products.xml", "b.subscription.xml.xml", "Subscription.xml", "A.Products.xml", "notes.txt"})
        Write(folder, name, "x");
    PurgeProductFiles(folder.path() + QLatin1Char('/'));
    QStringList left = QDir(folder.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"A.Products.xml", "Subscription.xml", "notes.txt"}));
    PurgeProductFiles(folder.file(QStringLiteral("missing"))); // nothing to do
}

TEST(WeatherDLFiles, FolderTreeUnderTheProgramFolder)
{
    testsupport::TempProgramFolder home;
    ASSERT_TRUE(MakeWeatherFolders());
    for (const char* name : {"Weather/DCAM", "Weather/Subscription", "Weather/winfo", "Weather/WeatherGeoDBs",
                             "Weather/Send", "Weather/Received"})
        EXPECT_TRUE(QFileInfo(home.file(QString::fromLatin1(name))).isDir()) << name;
}

TEST(WeatherDLFiles, FormatHResultText)
{
    const struct {
        int32_t code;
        const char* description;
        const char* text;
    } cases[] = {
        {21, "", "Unidentified error (HR=0x000015)"},
        {170, "", "Unidentified error (HR=0x0000aa)"},
        {int32_t(0x80004005u), "", "Unspecified error (HR=0x80004005)"},
        {int32_t(0x80070057u), "Bad area", "Bad area (HR=0x80070057)"},
    };
    for (const auto& k : cases) {
        std::string text;
        EXPECT_EQ(FormatHResultText(k.code, text, k.description), k.text);
    }
}

} // namespace
