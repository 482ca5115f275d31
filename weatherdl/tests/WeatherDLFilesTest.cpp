// The download's text files (UTF-16 with a mark or 8-bit), the clean-up of the control's product lists
// and the text of a failing result.
#include "weatherdl/WeatherDLFiles.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Opening for writing empties an existing file, which lets the load test reuse one name for every
// case. A name may contain a subfolder, but that folder has to exist already.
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
        // Lengths are given because the texts hold zero bytes. Some literals are split after the
        // mark because A and B are hexadecimal digits and would be read as part of the escape
        // before them. In the Windows-1252 case the bytes AC 20 are the unit 20AC, the euro sign,
        // which becomes the single byte 80.
        QByteArray bytes;
        bool ok;
        // On failure this is the value the string had before the call. A file holding only the
        // mark counts as 8-bit text and comes back as those two bytes.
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
    // An empty text still gives a file with the two bytes of the mark, and this file is what the
    // next save replaces.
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
    // Matching respects case and needs the dot before the word, so A.Products.xml and
    // Subscription.xml stay. This call passes the folder with a slash at its end, the one for the
    // missing folder without.
    PurgeProductFiles(folder.path() + QLatin1Char('/'));
    QStringList left = QDir(folder.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"A.Products.xml", "Subscription.xml", "notes.txt"}));
    PurgeProductFiles(folder.file(QStringLiteral("missing"))); // nothing to do
}

// The delivered subscription replaces the saved one; when it cannot be saved (a full disk: a file-size limit
// in a child, the signal ignored) the saved one stays whole and the delivered one stays where it came.
TEST(WeatherDLFiles, ADeliveredSubscriptionReplacesTheSavedOneOnlyWhenSaved)
{
    testsupport::TempProgramFolder folder;
    const QString came = folder.file(QStringLiteral("Data/Subscription.xml"));
    const QString saved = folder.file(QStringLiteral("Subscription/Subscription.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(came).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(saved).absolutePath()));
    const std::string old = "<Subscription old=\"1\"/>";
    // 14 + 4096 + 15 characters make 4125 bytes, well over the child's limit of 1024, so the copy
    // fails partway through.
    const std::string delivered = "<Subscription>" + std::string(4096, ' ') + "</Subscription>";
    Write(folder, "Subscription/Subscription.xml", old.c_str());
    Write(folder, "Data/Subscription.xml", delivered.c_str());
    // The text for a file that cannot be opened differs from an empty string, so a lost file is
    // not confused with an emptied one.
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<none>");
    };

    // The limit holds for a whole process, and an ordinary process cannot raise its hard limit
    // again, so it is set in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends a child that hangs; it then dies by a signal and the WIFEXITED check fails.
        alarm(60);
        // By default this signal would kill the child at the limit. Ignored, it lets the write
        // fail with an error that the code under test has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Leaves without running the test program's exit handlers a second time. A claimed success
        // gives 1, a reported failure 0.
        _exit(TakeDeliveredSubscription(came, saved) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save was taken as done";
    EXPECT_EQ(bytes(saved), old);
    EXPECT_EQ(bytes(came), delivered);

    // The parent has no such limit, so the same call now succeeds and removes the delivered file.
    EXPECT_TRUE(TakeDeliveredSubscription(came, saved));
    EXPECT_EQ(bytes(saved), delivered);
    EXPECT_FALSE(QFileInfo::exists(came));
}

TEST(WeatherDLFiles, FolderTreeUnderTheProgramFolder)
{
    // MakeWeatherFolders takes no path, so this object has to exist before the call for the
    // folders to appear under it.
    testsupport::TempProgramFolder home;
    ASSERT_TRUE(MakeWeatherFolders());
    for (const char* name : {"Weather/DCAM", "Weather/Subscription", "Weather/winfo", "Weather/WeatherGeoDBs",
                             "Weather/Send", "Weather/Received"})
        EXPECT_TRUE(QFileInfo(home.file(QString::fromLatin1(name))).isDir()) << name;
}

TEST(WeatherDLFiles, FormatHResultText)
{
    // Six hexadecimal digits are the minimum width, not the maximum: 21 is 0x15 and prints as
    // 000015, while 80004005 keeps its eight. Codes with the top bit set are negative as int32_t
    // but print as unsigned. A description that is given replaces the looked-up text.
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
