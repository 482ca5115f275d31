#include "chartlibrary/RemovableMedia.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace removablemedia;

TEST(RemovableMedia, FindsTheMediumOfAPathAndMovesThePathToAnother)
{
    struct Case {
        const char* path;
        const char* medium;
        const char* newMedium;
        const char* moved;
    };
    const Case cases[] = {
        // A stick arriving as F: with the last load on E: looks in the same folder on F:.
        {"E:\\ENC_ROOT", "E:", "F:", "F:\\ENC_ROOT"},
        {"/media/mate/STICK/ENC_ROOT", "/media/mate/STICK", "/media/mate/CHARTS", "/media/mate/CHARTS/ENC_ROOT"},
        {"/run/media/mate/DISC/AIO", "/run/media/mate/DISC", "/run/media/mate/NEW", "/run/media/mate/NEW/AIO"},
        {"/mnt/usb/ENC_ROOT", "/mnt/usb", "/mnt/usb1", "/mnt/usb1/ENC_ROOT"},
        {"/media/mate/STICK", "/media/mate/STICK", "/media/mate/B", "/media/mate/B"},
        // Paths without a medium part (network, home, a bare /media folder) stay as they are.
        {"//server/charts/ENC_ROOT", "", "F:", "//server/charts/ENC_ROOT"},
        {"/home/mate/ENC_ROOT", "", "/media/mate/B", "/home/mate/ENC_ROOT"},
        {"/media/mate", "", "/media/mate/B", "/media/mate"},
        {"", "", "F:", ""},
        // No new medium text: unchanged.
        {"E:\\ENC_ROOT", "E:", "", "E:\\ENC_ROOT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MediumOf(QString::fromLatin1(c.path)), QString::fromLatin1(c.medium));
        EXPECT_EQ(OnMedium(QString::fromLatin1(c.path), QString::fromLatin1(c.newMedium)),
                  QString::fromLatin1(c.moved));
    }
}

TEST(RemovableMedia, ReadsMountPointsWithEscapedBlanks)
{
    const QString table = QStringLiteral("proc /proc proc rw 0 0\n"
                                         "/dev/sdb1 /media/mate/MY\\040STICK vfat rw 0 0\n"
                                         "broken-line\n");
    EXPECT_EQ(MountPoints(table), (QStringList{QStringLiteral("/proc"), QStringLiteral("/media/mate/MY STICK")}));
}

TEST(RemovableMedia, ReportsOnlyMediaThatArrivedSinceTheLastReading)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mounts"));
    const auto write = [&](const char* text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    write("/dev/sda1 / ext4 rw 0 0\n");
    MountTable table(file);
    EXPECT_TRUE(table.Arrived().isEmpty());
    // A stick and a non-medium mount arrive: only the stick counts.
    write("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/mate/STICK vfat rw 0 0\ntmpfs /tmp/x tmpfs rw 0 0\n");
    EXPECT_EQ(table.Arrived(), QStringList{QStringLiteral("/media/mate/STICK")});
    EXPECT_TRUE(table.Arrived().isEmpty()) << "reported once";
    // Removed and inserted again: arrives again.
    write("/dev/sda1 / ext4 rw 0 0\n");
    EXPECT_TRUE(table.Arrived().isEmpty());
    write("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/mate/STICK vfat rw 0 0\n");
    EXPECT_EQ(table.Arrived(), QStringList{QStringLiteral("/media/mate/STICK")});
    // An unreadable table reports nothing.
    MountTable missing(dir.filePath(QStringLiteral("none")));
    EXPECT_TRUE(missing.Arrived().isEmpty());
}

} // namespace
