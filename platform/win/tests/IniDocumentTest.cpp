// Ini document parsing and in-place editing, the shared parsed documents and their bounds, and writing files
// aside.
#include "platform/win/IniDocument.h"
#include "platform/win/AtomicFile.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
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

    // A missing folder is not created; the reason is told when asked for.
    EXPECT_FALSE(WriteFileAtomically(home.file(QStringLiteral("no/such/file.ini")), "x"));
    QString reason;
    EXPECT_FALSE(WriteFileAtomically(home.file(QStringLiteral("no/such/file.ini")), "x", &reason));
    EXPECT_FALSE(reason.isEmpty());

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

// A disk that takes no more bytes (here a file-size limit in a child, with the signal ignored, so each write
// fails as on a full disk): the old file stays whole, nothing is left beside it, and the reporter is told
// which file and why.
TEST(AtomicFile, AWriteTheDiskRefusesNeverReplacesTheFile)
{
    testsupport::TempProgramFolder home;
    const QString path = home.file(QStringLiteral("Full.ini"));
    const std::string old = "[S]\r\nk=kept\r\n";
    ASSERT_TRUE(WriteFileAtomically(path, old));
    for (const std::size_t size : {std::size_t{4096}, std::size_t{1} << 20}) {
        SCOPED_TRACE(size);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
            QString told;
            SetFileWriteFailureReporter([&](const QString& file, const QString& reason) {
                told = file + QStringLiteral(": ") + reason;
            });
            QString reason;
            const bool asked = WriteFileAtomically(path, std::string(size, 'x'), &reason);
            const bool toldBefore = !told.isEmpty(); // a writer that asks for the reason tells it itself
            const bool written = WriteFileAtomically(path, std::string(size, 'x'));
            const bool ok = !asked && !written && !reason.isEmpty() && !toldBefore &&
                            told == path + QStringLiteral(": ") + reason;
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was taken or not reported";
        std::string bytes;
        ASSERT_EQ(ReadFileBytes(path, bytes), FileReadStatus::Ok);
        EXPECT_EQ(bytes, old);
        EXPECT_EQ(FilesIn(home.path()), QStringList{QStringLiteral("Full.ini")});
    }
}

namespace {

// Sets the file's times back an hour, as for a file written long before it is read.
void AgeFile(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileAccessTime));
}

// Writes in place (same file, no rename), as an editor or a copy over the file does.
void Overwrite(const QString& path, const std::string& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

} // namespace

// A file is parsed once and shared while it stays as it was; any change on disk or through an edit is seen
// at the next read.
TEST(IniDocument, SharedDocumentIsParsedOnceUntilTheFileChanges)
{
    testsupport::TempProgramFolder home;
    const QString path = home.file(QStringLiteral("Shared.ini"));
    ASSERT_TRUE(WriteFileAtomically(path, "[S]\r\nk=1\r\n"));
    AgeFile(path);
    const auto first = SharedIniDocument(path);
    EXPECT_EQ(SharedIniDocument(path), first) << "an unchanged file is not parsed again";
    EXPECT_EQ(Value(*first, "S", "k"), "1");

    // Changes of the same size, in place and within one time stamp, as well as by rename and by edit.
    Overwrite(path, "[S]\r\nk=2\r\n");
    EXPECT_EQ(Value(*SharedIniDocument(path), "S", "k"), "2");
    Overwrite(path, "[S]\r\nk=3\r\n");
    EXPECT_EQ(Value(*SharedIniDocument(path), "S", "k"), "3");
    ASSERT_TRUE(WriteFileAtomically(path, "[S]\r\nk=4\r\n"));
    EXPECT_EQ(Value(*SharedIniDocument(path), "S", "k"), "4");
    ASSERT_TRUE(EditIniFile(path, [](IniDocument& d) {
        d.SetValue("S", "k", "5");
        return true;
    }));
    EXPECT_EQ(Value(LoadIniDocument(path), "S", "k"), "5");
    ASSERT_TRUE(QFile::remove(path));
    IniLoad status = IniLoad::Ok;
    EXPECT_TRUE(SharedIniDocument(path, &status)->Empty());
    EXPECT_EQ(status, IniLoad::Missing);

    // A freshly written file is compared byte for byte until it is older; then it is trusted by its stamp.
    ASSERT_TRUE(WriteFileAtomically(path, "[S]\r\nk=6\r\n"));
    const auto fresh = SharedIniDocument(path);
    EXPECT_EQ(SharedIniDocument(path), fresh) << "the same bytes are not parsed again";
    AgeFile(path);
    EXPECT_EQ(Value(*SharedIniDocument(path), "S", "k"), "6");
}

// A file over the size bound, or with a line over the line bound, is refused whole: it reads as empty, the
// refusal says why, and it is never rewritten.
TEST(IniDocument, OversizedFilesAndLinesAreRefused)
{
    testsupport::TempProgramFolder home;
    const QString path = home.file(QStringLiteral("Big.ini"));
    struct Case {
        const char* what;
        std::string bytes;
        const char* refusal; // empty: read
    } cases[] = {
        {"longest line allowed", "[S]\r\nk=" + std::string(kMaxIniLineBytes - 3, 'x') + "\r\n", ""},
        {"line one byte too long", "[S]\r\nk=" + std::string(kMaxIniLineBytes - 2, 'x') + "\r\n",
         "line 2 is longer than 65536 bytes"},
        {"long last line without end", "[S]\r\na=1\nk=" + std::string(kMaxIniLineBytes, '9'),
         "line 3 is longer than 65536 bytes"},
        {"file over the bound", "[S]\r\n" + std::string(kMaxIniFileBytes, '\n'),
         "the file is 8388613 bytes, more than the 8388608 an ini file may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileAtomically(path, c.bytes));
        IniLoad status = IniLoad::Ok;
        const auto doc = SharedIniDocument(path, &status);
        EXPECT_EQ(IniRefusal(path), c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(status, IniLoad::Failed);
            EXPECT_TRUE(doc->Empty());
            EXPECT_FALSE(EditIniFile(path, [](IniDocument& d) {
                d.SetValue("S", "k", "short");
                return true;
            }));
            std::string bytes;
            ASSERT_EQ(ReadFileBytes(path, bytes), FileReadStatus::Ok);
            EXPECT_EQ(bytes, c.bytes) << "a refused file is never replaced";
        } else {
            EXPECT_EQ(status, IniLoad::Ok);
            EXPECT_EQ(Value(*doc, "S", "k").size(), kMaxIniLineBytes - 3);
        }
    }
}

// A far too large file (sparse, 2 GiB) is refused by its size before any of it is read: the reading process
// grows by nothing like the file, and the refusal is told once.
TEST(IniDocument, AnOversizedFileIsRefusedUnread)
{
    testsupport::TempProgramFolder home;
    const QString path = home.file(QStringLiteral("english.lng"));
    {
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(qint64{2} << 30));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        int told = 0;
        std::string reason;
        SetIniRefusalReporter([&](const QString& file, const std::string& why) {
            told += file == path ? 1 : 100;
            reason = why;
        });
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        IniLoad status = IniLoad::Ok;
        const bool empty = SharedIniDocument(path, &status)->Empty();
        SharedIniDocument(path); // the same file again: no second report
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        const bool ok = status == IniLoad::Failed && empty && told == 1 && reason == IniRefusal(path) &&
                        reason == "the file is 2147483648 bytes, more than the 8388608 an ini file may have" &&
                        grownKiB < 64 * 1024;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the file was read, or its refusal not told";
}

// A file whose program always writes some sections, every line ended: empty, or ending inside a line
// without one of them, it was cut short and is refused and never written over; a line-ended file without
// them, or one ending inside a line with them all (an operator's edit), is read.
TEST(IniDocument, AFileCutShortIsRefused)
{
    testsupport::TempProgramFolder home;
    RequireIniSections(QStringLiteral("Cut.ini"), {"A", "B"});
    const QString path = home.file(QStringLiteral("cut.ini"));
    const struct {
        const char* what;
        std::string bytes;
        const char* refusal; // empty: read
    } cases[] = {
        {"whole", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n", ""},
        {"cut in a line", "[A]\r\nk=1\r\n[B", "it ends inside a line and has no section [B]: it was cut short"},
        {"empty", "", "it is empty: it was cut short"},
        {"line-ended without a section", "[A]\r\nk=1\r\n", ""},
        {"edited, no last line end", "[A]\r\nk=1\r\n[B]\r\nk=2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileAtomically(path, c.bytes));
        IniLoad status = IniLoad::Ok;
        SharedIniDocument(path, &status);
        EXPECT_EQ(IniRefusal(path), c.refusal);
        EXPECT_EQ(status, *c.refusal ? IniLoad::Failed : IniLoad::Ok);
        EXPECT_EQ(EditIniFile(path, [](IniDocument& d) {
                      d.SetValue("A", "k", "3");
                      return true;
                  }),
                  !*c.refusal);
        if (*c.refusal) {
            std::string bytes;
            ASSERT_EQ(ReadFileBytes(path, bytes), FileReadStatus::Ok);
            EXPECT_EQ(bytes, c.bytes);
        }
    }
    RequireIniSections(QStringLiteral("Cut.ini"), {});
}

