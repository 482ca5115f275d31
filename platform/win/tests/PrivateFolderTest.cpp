// Private folders: made owner-only, refused when planted by someone else or replaced by a link, and removed
// without ever following a link.
#include "platform/win/PrivateFolder.h"

#include "devtools/testsupport/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tests private folders on real files: plants folders, links and files in a QTemporaryDir, calls
// the function under test, then looks at what is left with lstat. The small helpers turn Qt paths
// into native ones, read modes without following links and set environment variables for a scope.
// Cases that need a second user run only where the test can act as one.
std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Gives 0 when the path is missing. The mask keeps the set-id and sticky bits, so a match with
// 0700 also means that none of them is set.
mode_t Mode(const QString& path)
{
    struct stat st {};
    return lstat(Native(path).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Unlike QFile::exists, this also sees a link whose target is gone.
bool Exists(const QString& path)
{
    struct stat st {};
    return lstat(Native(path).c_str(), &st) == 0;
}

// A folder open to everyone, where the other user can plant things.
QString OpenFolder(const QTemporaryDir& dir)
{
    // QTemporaryDir makes its folder for the owner alone; others need to pass through it to reach
    // the open one inside.
    chmod(Native(dir.path()).c_str(), 0755);
    const QString open = dir.filePath(QStringLiteral("open"));
    QDir().mkpath(open);
    // Set by chmod because the umask would narrow the mode given at creation.
    chmod(Native(open).c_str(), 01777);
    return open;
}

// Sets or unsets an environment variable for the lifetime of the object.
class EnvSetting {
public:
    // A null value unsets the variable, while an empty one that isn't null sets it to nothing. The
    // name is kept as a pointer and read again in the destructor, so it must outlive the object;
    // the callers pass literals.
    EnvSetting(const char* name, const QString& value) : name_(name)
    {
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    ~EnvSetting()
    {
        // old_ is empty both for an unset and for an empty variable, so had_ decides.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_ = false;
};

TEST(PrivateFolder, RemovalNeverFollowsALink)
{
    const struct {
        const char* name;
        bool removeLink; // the path given is a link to the tree rather than the tree
        const char* suffix;
    } cases[] = {
        {"tree holding links", false, ""},
        {"tree given with a trailing separator", false, "/"},
        {"link given in place of the tree", true, ""},
        {"link given with a trailing separator", true, "/"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim"));
        QDir().mkpath(victim + QStringLiteral("/inner"));
        std::ofstream(Native(victim + QStringLiteral("/kept.txt"))) << "kept";
        std::ofstream(Native(victim + QStringLiteral("/inner/kept.txt"))) << "kept";
        const QString tree = dir.filePath(QStringLiteral("tree"));
        QDir().mkpath(tree + QStringLiteral("/sub/deeper"));
        std::ofstream(Native(tree + QStringLiteral("/sub/deeper/cell.000"))) << "cell";
        ASSERT_EQ(symlink(Native(victim).c_str(), Native(tree + QStringLiteral("/to-victim")).c_str()), 0);
        ASSERT_EQ(symlink(Native(victim + QStringLiteral("/kept.txt")).c_str(),
                          Native(tree + QStringLiteral("/sub/to-file")).c_str()),
                  0);
        // A folder left without write access is still emptied.
        chmod(Native(tree + QStringLiteral("/sub/deeper")).c_str(), 0500);
        QString given = tree;
        if (c.removeLink) {
            given = dir.filePath(QStringLiteral("link"));
            ASSERT_EQ(symlink(Native(victim).c_str(), Native(given).c_str()), 0);
        }
        // With a trailing slash the system resolves a link to the folder behind it, so "link/"
        // names the victim itself. Removal has to take away the link and leave the victim's files.
        EXPECT_TRUE(RemoveTreeNoFollow(given + QString::fromLatin1(c.suffix))) << c.name;
        EXPECT_FALSE(Exists(given)) << c.name;
        EXPECT_TRUE(QFile::exists(victim + QStringLiteral("/kept.txt"))) << c.name;
        EXPECT_TRUE(QFile::exists(victim + QStringLiteral("/inner/kept.txt"))) << c.name;
        // In the first two cases the tree is already gone, so a missing path must count as
        // removed. In the link cases it still stands, and goes now with the links inside it.
        EXPECT_EQ(RemoveTreeNoFollow(tree), true) << c.name;
        EXPECT_FALSE(Exists(tree)) << c.name;
    }
}

TEST(PrivateFolder, OnlyAnOwnRealFolderIsMadePrivate)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    // Wider than 0700, so a mode change made through the link would show in the last check.
    chmod(Native(target).c_str(), 0755);
    const struct {
        const char* name;
        std::function<void(const QString&)> plant;
        bool usable;
    } cases[] = {
        {"missing", [](const QString&) {}, true},
        {"own folder open to all", [](const QString& p) { QDir().mkpath(p), chmod(Native(p).c_str(), 0777); },
         true},
        {"link to an own folder",
         [&](const QString& p) { (void)!symlink(Native(target).c_str(), Native(p).c_str()); }, false},
        {"file", [](const QString& p) { std::ofstream(Native(p)) << "x"; }, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("p%1").arg(++n));
        c.plant(path);
        // The folder open to all starts at 0777 and has to come out at 0700: a wide mode on an own
        // folder is mended, while a link or a file is refused.
        EXPECT_EQ(EnsurePrivateFolder(path), c.usable) << c.name;
        EXPECT_EQ(IsPrivateFolder(path), c.usable) << c.name;
        if (c.usable) {
            EXPECT_EQ(Mode(path), 0700u) << c.name;
        }
    }
    EXPECT_EQ(Mode(target), 0755u); // the link's target was left as it was
}

TEST(PrivateFolder, AnotherUsersFolderIsRefused)
{
    if (!testsupport::CanActAsOtherUser())
        GTEST_SKIP() << "no second user can be made here";
    QTemporaryDir dir;
    const QString open = OpenFolder(dir);
    const QString planted = open + QStringLiteral("/planted");
    // Made inside the open folder, as the other user may pass through the one above it but not
    // write there.
    ASSERT_TRUE(testsupport::RunAsOtherUser([&] { return mkdir(Native(planted).c_str(), 0777) == 0; }));
    chmod(Native(planted).c_str(), 0700); // as narrow as ours, but not ours
    EXPECT_FALSE(EnsurePrivateFolder(planted));
    EXPECT_FALSE(IsPrivateFolder(planted));
}

TEST(PrivateFolder, NewFoldersAreFreshAndOwnerOnly)
{
    QTemporaryDir dir;
    const QString a = MakePrivateFolder(dir.path(), QStringLiteral("job-"));
    const QString b = MakePrivateFolder(dir.path(), QStringLiteral("job-"));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    // Both calls use the same parent and prefix, so the rest of the name has to differ.
    EXPECT_NE(a, b);
    EXPECT_TRUE(QDir(a).dirName().startsWith(QStringLiteral("job-")));
    EXPECT_TRUE(IsPrivateFolder(a));
    EXPECT_TRUE(IsPrivateFolder(b));
    // A missing parent is not created; the result is an empty path.
    EXPECT_TRUE(MakePrivateFolder(dir.filePath(QStringLiteral("missing")), QStringLiteral("job-")).isEmpty());
}

TEST(PrivateFolder, RuntimeFolderIsNeverOneSomeoneElsePlanted)
{
    QTemporaryDir dir;
    const QString temp = OpenFolder(dir);
    const EnvSetting tmp("TMPDIR", temp);
    // Has to match the name UserRuntimeFolder builds from the temporary folder and the user's
    // number, or the plants below would miss it.
    const QString fallback = temp + QStringLiteral("/corvi3-%1").arg(geteuid());
    const QString target = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    chmod(Native(target).c_str(), 0700);
    const QString openRuntime = dir.filePath(QStringLiteral("open-runtime"));
    QDir().mkpath(openRuntime);
    chmod(Native(openRuntime).c_str(), 0777);

    const struct {
        const char* name;
        QString runtime; // XDG_RUNTIME_DIR; null for unset
        std::function<void()> plant;
        QString expected;
    } cases[] = {
        {"private runtime folder", target, [] {}, target},
        {"runtime folder open to all falls back", openRuntime, [] {}, fallback},
        {"fallback made when missing", QString(), [] {}, fallback},
        {"planted link in the fallback's place", QString(),
         [&] { (void)!symlink(Native(target).c_str(), Native(fallback).c_str()); }, QString()},
    };
    for (const auto& c : cases) {
        // Earlier rounds leave a folder here: the second row creates the fallback that the third
        // expects to be missing, and symlink in the fourth would fail on an existing path.
        RemoveTreeNoFollow(fallback);
        const EnvSetting runtime("XDG_RUNTIME_DIR", c.runtime);
        c.plant();
        EXPECT_EQ(UserRuntimeFolder(), c.expected) << c.name;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(Mode(c.expected), 0700u) << c.name;
        }
    }
    // Takes away the link planted by the last row, so the other user's mkdir finds the name free.
    RemoveTreeNoFollow(fallback);

    if (!testsupport::CanActAsOtherUser())
        return;
    // Another user creates the fallback folder first.
    const EnvSetting runtime("XDG_RUNTIME_DIR", QString());
    ASSERT_TRUE(testsupport::RunAsOtherUser([&] { return mkdir(Native(fallback).c_str(), 0777) == 0; }));
    // A fallback owned by someone else gives an empty path, not another place to use.
    EXPECT_EQ(UserRuntimeFolder(), QString());
}

TEST(PrivateFolder, HoldIsSeenByOthersUntilReleased)
{
    QTemporaryDir dir;
    const QString folder = MakePrivateFolder(dir.path(), QStringLiteral("job-"));
    EXPECT_FALSE(FolderHold::IsHeld(folder));
    {
        FolderHold hold;
        ASSERT_TRUE(hold.Take(folder));
        EXPECT_TRUE(FolderHold::IsHeld(folder));
        FolderHold second;
        // Refused although both holds are in one process, so a hold belongs to its object and not
        // to the process.
        EXPECT_FALSE(second.Take(folder));
    }
    // Nothing released the hold by name; its destructor did at the end of the block.
    EXPECT_FALSE(FolderHold::IsHeld(folder));
}

} // namespace
