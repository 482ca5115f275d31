// Program instances: a socket or folder another local user plants in the shared temporary folder never
// makes a program think it runs already, and a refused claim says why.
#include "platform/win/AppInstance.h"

#include "devtools/testsupport/OtherUser.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/win/PrivateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Checks when AppInstance lets a program claim a folder and title, and when it reports one as
// running. Each test takes a fresh TempProgramFolder, so claims of one test don't meet those of
// another. Two tests plant something where a predictable name would lead, a socket or a link, and
// then expect claims to go on as usual. The others look at where the socket lives and at how a
// second claim fares before and after the first is released.
const QString kTitle = QStringLiteral("Skarvon");

// Listens on a Unix socket at `path`; the descriptor, or -1.
int ListenAt(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and the copy leaves out the last byte, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

// The name anyone can work out from the program folder, in the shared temporary folder.
std::string GuessableSocket(const QString& folder)
{
    const QByteArray key =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    // SHA-1 gives 40 hex digits, of which the first 12 are kept, so the name is "Skarvon-" and
    // those 12 digits.
    return QFile::encodeName(
               QDir(QDir::tempPath()).filePath(kTitle + QLatin1Char('-') + QString::fromLatin1(key.left(12))))
        .toStdString();
}

TEST(AppInstance, SocketPlantedInTheSharedTemporaryFolderDoesNotCount)
{
    testsupport::TempProgramFolder home;
    const std::string planted = GuessableSocket(home.path());
    // Planted by this user, and by another one where the test can act as one.
    for (const bool otherUser : {false, true}) {
        // bind fails on a path that exists, even one whose socket is closed, so the name is
        // cleared before each round.
        unlink(planted.c_str());
        int fd = -1;
        testsupport::OtherUserProcess squatter;
        if (otherUser) {
            if (!testsupport::CanActAsOtherUser())
                continue;
            // The lambda doesn't close the descriptor, so the socket goes on listening until the
            // process that ran it ends.
            ASSERT_TRUE(squatter.Start([&] { return ListenAt(planted) >= 0; }));
        } else {
            fd = ListenAt(planted);
            ASSERT_GE(fd, 0);
        }
        // Asked before Claim, because an instance's own claim makes IsRunning true.
        EXPECT_FALSE(AppInstance::IsRunning(home.path(), kTitle)) << otherUser;
        AppInstance instance;
        EXPECT_TRUE(instance.Claim(home.path(), kTitle)) << qPrintable(instance.Failure());
        instance.Release();
        if (fd >= 0)
            close(fd);
        squatter.Stop();
        // Closing a Unix socket leaves its file behind.
        unlink(planted.c_str());
    }
}

TEST(AppInstance, SocketLivesInTheUsersOwnFolder)
{
    testsupport::TempProgramFolder home;
    const QString name = AppInstance::ServerName(home.path(), kTitle);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(IsPrivateFolder(QFileInfo(name).path())) << qPrintable(name);
    AppInstance instance;
    ASSERT_TRUE(instance.Claim(home.path(), kTitle));
    struct stat st {};
    // lstat doesn't follow links, so a link to a socket would fail the check below.
    ASSERT_EQ(lstat(QFile::encodeName(name).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_uid, geteuid());
}

TEST(AppInstance, SecondClaimSaysThatTheFirstRuns)
{
    testsupport::TempProgramFolder home;
    AppInstance first, second;
    ASSERT_TRUE(first.Claim(home.path(), kTitle));
    EXPECT_TRUE(AppInstance::IsRunning(home.path(), kTitle));
    EXPECT_FALSE(second.Claim(home.path(), kTitle));
    EXPECT_EQ(second.Failure(), kTitle + QStringLiteral(" is already running in ") + home.path());
    first.Release();
    EXPECT_FALSE(AppInstance::IsRunning(home.path(), kTitle));
    // The instance refused above can claim once the first lets go, and its old failure text is
    // cleared by the success.
    EXPECT_TRUE(second.Claim(home.path(), kTitle));
    EXPECT_TRUE(second.Failure().isEmpty());
}

// Without a runtime folder of its own the lock alone tells a running instance.
TEST(AppInstance, PlantedRuntimeFolderLeavesTheLockToDecide)
{
    testsupport::TempProgramFolder home;
    QTemporaryDir temp;
    chmod(QFile::encodeName(temp.path()).constData(), 01777);
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so the flags
    // tell which to restore.
    const QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR"),
               hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = temp.filePath(QStringLiteral("corvi3-%1").arg(geteuid()));
    // The link leads to a folder of this user, yet it still must not be taken as the runtime
    // folder.
    ASSERT_EQ(symlink(QFile::encodeName(home.path()).constData(), QFile::encodeName(fallback).constData()),
              0);

    EXPECT_TRUE(AppInstance::ServerName(home.path(), kTitle).isEmpty());
    AppInstance first, second;
    EXPECT_TRUE(first.Claim(home.path(), kTitle));
    EXPECT_TRUE(AppInstance::IsRunning(home.path(), kTitle));
    EXPECT_FALSE(second.Claim(home.path(), kTitle));
    first.Release();
    EXPECT_FALSE(AppInstance::IsRunning(home.path(), kTitle));

    if (hadTmp)
        qputenv("TMPDIR", oldTmp);
    else
        qunsetenv("TMPDIR");
    // Needs no else: the variable was unset above and stays so.
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

} // namespace
