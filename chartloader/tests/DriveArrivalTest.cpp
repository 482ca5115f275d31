// The last load folders moved onto a drive that arrived.
#include "chartloader/DriveArrival.h"

#include <gtest/gtest.h>

// Runs MovedToDrive over a table of paths and compares each result with the expected one. Rows
// whose result equals their path cover the cases in which nothing may be replaced.
TEST(DriveArrival, MovesTheLastLoadFolderOntoTheArrivedDrive)
{
    // The drive letter and the removable mount folder are not in this list, so those rows depend
    // on the medium being recognised from the path itself.
    const QStringList drives{QStringLiteral("/srv/drives/E"), QStringLiteral("/srv/drives/F")};
    struct Case {
        const char* what;
        std::string path;
        QString drive;
        std::string moved;
    };
    // The "/srv/drives/EX" row guards the slash in the prefix test: without it the result would be
    // "/srv/drives/FX/SERVICE".
    const Case cases[] = {
        {"a drive letter", "E:/charts/SERVICE", QStringLiteral("/srv/drives/F"), "/srv/drives/F/charts/SERVICE"},
        {"a removable mount folder", "/media/op/STICK1/SERVICE", QStringLiteral("/media/op/STICK2"),
         "/media/op/STICK2/SERVICE"},
        {"a drive folder of the settings", "/srv/drives/E/SERVICE", QStringLiteral("/srv/drives/F"),
         "/srv/drives/F/SERVICE"},
        {"the drive folder itself", "/srv/drives/E", QStringLiteral("/srv/drives/F"), "/srv/drives/F"},
        {"a folder only beginning like a drive folder", "/srv/drives/EX/SERVICE", QStringLiteral("/srv/drives/F"),
         "/srv/drives/EX/SERVICE"},
        {"a path on no drive", "/home/op/charts", QStringLiteral("/srv/drives/F"), "/home/op/charts"},
        {"no drive given", "/srv/drives/E/SERVICE", QString(), "/srv/drives/E/SERVICE"},
        {"empty path", "", QStringLiteral("/srv/drives/F"), ""},
    };
    // EXPECT_EQ lets the remaining rows run after a failure, and the streamed text names the row
    // that failed.
    for (const Case& c : cases)
        EXPECT_EQ(chartupdates::MovedToDrive(c.path, c.drive, drives), c.moved) << c.what;
}
