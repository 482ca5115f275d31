// Ini document parsing and in-place editing, and writing files aside.
#include "platform/win/IniDocument.h"
#include "platform/win/AtomicFile.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

std::string Value(const IniDocument& doc, const char* section, const char* key)
{
    const std::string* v = doc.FindValue(section, key);
    return v ? *v : std::string("<none>");
}

QStringList FilesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(IniDocument, ParsesSectionsEntriesAndOtherLines)
{
    const IniDocument doc = IniDocument::Parse("stray=1\r\n"
                                               "; leading comment\r\n"
                                               "[Setup]\r\n"
                                               "alpha=1\r\n"
                                               "  Beta =  two  \r\n"
                                               "; gamma=3\r\n"
                                               "no equals sign\n"
                                               "=nameless\n"
                                               "alpha=duplicate\n"
                                               "\n"
                                               " [ Other ] \n"
                                               "x=a=b\n"
                                               "[setup]\n"
                                               "late=1\n"
                                               "[Odd]Name]\n"
                                               "k=v");
    EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"Setup", "Other", "Odd]Name"}));
    struct Case {
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"Setup", "alpha", "1"},      // the first line of a key counts
        {"SETUP", "beta", "  two  "}, // names without case; the value as it stands
        {"Setup", " Beta ", "  two  "}, {"Setup", "gamma", "<none>"}, // comment
        {"Setup", "; gamma", "<none>"}, {"Setup", "no equals sign", "<none>"},
        {"Setup", "late", "<none>"}, // a repeated section does not count
        {"Other", "x", "a=b"},          {"Odd]Name", "k", "v"},
        {"", "stray", "<none>"}, // before any section
        {"Missing", "alpha", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(doc, c.section, c.key), c.value) << c.section << "/" << c.key;
    std::vector<std::string> keys;
    for (const auto* line : doc.Entries("setup"))
        keys.push_back(line->key);
    EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "Beta"}));
}

TEST(IniDocument, EditsKeepUntouchedLines)
{
    const std::string original = "\xEF\xBB\xBF; header\r\n[A]\r\nk1 = v1\r\n\r\n; about B\r\n[B]\r\nx=1\r\n";
    IniDocument doc = IniDocument::Parse(original);
    EXPECT_EQ(doc.Serialize(), original);

    doc.SetValue("a", "K2", "v2");  // after the last entry of A, before its blank line
    doc.SetValue("A", "K1", "new"); // in place, with the file's spelling of the key
    doc.SetValue("C", "y", "2");    // new section at the end
    EXPECT_EQ(
        doc.Serialize(),
        "\xEF\xBB\xBF; header\r\n[A]\r\nk1=new\r\nK2=v2\r\n\r\n; about B\r\n[B]\r\nx=1\r\n[C]\r\ny=2\r\n");

    EXPECT_TRUE(doc.DeleteKey("A", "k2"));
    EXPECT_FALSE(doc.DeleteKey("A", "k2"));
    EXPECT_FALSE(doc.DeleteKey("Z", "k1"));
    EXPECT_TRUE(doc.EraseSection("b"));
    EXPECT_FALSE(doc.EraseSection("b"));
    // Lines above a header belong to the section before it, so the comment stays.
    EXPECT_EQ(doc.Serialize(), "\xEF\xBB\xBF; header\r\n[A]\r\nk1=new\r\n\r\n; about B\r\n[C]\r\ny=2\r\n");

    // LF-only files come back with CRLF line ends.
    EXPECT_EQ(IniDocument::Parse("[S]\nk=v\n").Serialize(), "[S]\r\nk=v\r\n");
    EXPECT_EQ(IniDocument::Parse("").Serialize(), "");
}

TEST(IniDocument, EditFileWritesAsideAndRefusesUnreadableFiles)
{
    testsupport::TempProgramFolder home;
    const QString path = home.file(QStringLiteral("Test.ini"));

    // A missing file starts empty; an edit that changes nothing writes nothing.
    EXPECT_TRUE(EditIniFile(path, [](IniDocument&) { return false; }));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(EditIniFile(path, [](IniDocument& d) {
        d.SetValue("S", "k", "v");
        return true;
    }));
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(path, bytes), FileReadStatus::Ok);
    EXPECT_EQ(bytes, "[S]\r\nk=v\r\n");
    EXPECT_EQ(FilesIn(home.path()), QStringList{QStringLiteral("Test.ini")}); // no temporary file remains

    // Something that exists but cannot be read as a file is never replaced.
    const QString dirPath = home.file(QStringLiteral("Folder.ini"));
    ASSERT_TRUE(QDir().mkpath(dirPath));
    EXPECT_EQ(ReadFileBytes(dirPath, bytes), FileReadStatus::Failed);
    bool edited = false;
    EXPECT_FALSE(EditIniFile(dirPath, [&](IniDocument&) { return edited = true; }));
    EXPECT_FALSE(edited);
    EXPECT_EQ(ReadFileBytes(home.file(QStringLiteral("None.ini")), bytes), FileReadStatus::Missing);
}

TEST(AtomicFile, FailedWriteLeavesOldFileIntact)
{
    testsupport::TempProgramFolder home;
    // A name so long that the temporary name beside it cannot be made: the write must fail cleanly.
    const QString longName = home.file(QString(250, QLatin1Char('n')));
    ASSERT_TRUE(WriteFileAtomically(longName, "old"));
    EXPECT_FALSE(WriteFileAtomically(longName, "new"));
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(longName, bytes), FileReadStatus::Ok);
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(FilesIn(home.path()).size(), 1);

    // A missing folder is not created.
    EXPECT_FALSE(WriteFileAtomically(home.file(QStringLiteral("no/such/file.ini")), "x"));

    if (geteuid() != 0) { // a read-only folder stops everybody but the superuser
        const QString dir = home.file(QStringLiteral("ro"));
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString file = dir + QStringLiteral("/f.ini");
        ASSERT_TRUE(WriteFileAtomically(file, "old"));
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(WriteFileAtomically(file, "new"));
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(ReadFileBytes(file, bytes), FileReadStatus::Ok);
        EXPECT_EQ(bytes, "old");
        EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("f.ini")});
    }
}
