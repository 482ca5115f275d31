// Whether the route snapshot of the previous exit can still be restored.
#include "routes/RouteSnapshotState.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds a fresh program folder for each row, with just the files the row asks for, and checks
// whether RouteSnapshotPending reports a snapshot to restore.
TEST(RouteSnapshotStateTest, AvailableOnlyWithBothFilesAndNotRestored)
{
    struct Case {
        bool id, list;
        // A missing route_restored entry counts as not restored: the third row has the section
        // header alone and is still available.
        const char* idText;
        bool available;
    } cases[] = {
        {true, true, "[RouteSnapshot]\r\nroute_restored=1\r\n", false},
        {true, true, "[RouteSnapshot]\r\nroute_restored=0\r\n", true},
        {true, true, "[RouteSnapshot]\r\n", true},
        {false, true, "", false},
        {true, false, "[RouteSnapshot]\r\nroute_restored=0\r\n", false},
    };
    for (const Case& c : cases) {
        testsupport::TempProgramFolder home;
        QDir(home.path()).mkpath(QStringLiteral("Data"));
        if (c.id) {
            QFile f(home.file(QStringLiteral("Data/RouteSnapshot.id")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.idText);
        }
        if (c.list) {
            QFile f(home.file(QStringLiteral("Data/RouteSnapshot.lst")));
            // Opening for writing creates the list and leaves it empty, so its presence is enough.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(RouteSnapshotPending(home.path()), c.available) << c.id << c.list << c.idText;
    }
}

} // namespace
