// The zone-of-confidence table: its column widths by window width, which cells carry a note, and its zone
// rows against the zones the real cells' quality objects use.
#include "overlays/ZocTable.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDirIterator>

#include <gdal.h>
#include <ogr_api.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

TEST(ZocTableTest, OneOfTheLastTwoColumnsIsFixedByTheWindowWidth)
{
    struct Case {
        int window;
        int col3;
        int col4;
    };
    // Grid as wide as the window, a 17 pixel scroll bar: the rest is width - 246 - 17 - fixed.
    for (const Case& c :
         {Case{1100, 400, 1100 - 263 - 400}, Case{1090, 400, 1090 - 263 - 400},
          Case{1089, 1089 - 263 - 420, 420}, Case{1000, 1000 - 263 - 420, 420},
          Case{877, 877 - 263 - 420, 420}, Case{876, 185, 876 - 263 - 185}, Case{700, 185, 700 - 263 - 185},
          Case{651, 185, 651 - 263 - 185}, Case{650, 650 - 263 - 192, 192}, Case{600, 600 - 263 - 192, 192},
          Case{576, 576 - 263 - 192, 192}, Case{575, 115, 575 - 263 - 115},
          Case{500, 115, 500 - 263 - 115}}) {
        SCOPED_TRACE(c.window);
        const auto w = ZocColumnWidths(c.window, c.window, 17);
        EXPECT_EQ(w[0], 40);
        EXPECT_EQ(w[1], 100);
        EXPECT_EQ(w[2], 100);
        EXPECT_EQ(w[3], c.col3);
        EXPECT_EQ(w[4], c.col4);
    }
}

TEST(ZocTableTest, NotesBelongToTheTitlesAndTheBetterZonesOnly)
{
    struct Case {
        int row;
        int col;
        const char* begins; // nullptr: no note
    };
    for (const Case& c : {
             Case{0, 0, "ZOC:\nThe allocation of a ZOC indicates"},
             Case{0, 1, "Position Accuracy:\n"},
             Case{0, 2, "Depth Accuracy:\n"},
             Case{0, 3, nullptr},
             Case{0, 4, "Typical Survey Characteristics:\n"},
             Case{1, 0, nullptr},
             Case{1, 1, nullptr},
             Case{1, 2, "ZOC A1:\nDepth\t(Accuracy)\n10 m\t(\u00b1 0.6 m)"},
             Case{4, 2, "ZOC C:\n"},
             Case{5, 2, nullptr},
             Case{1, 3, "Significant seafloor features:\n"},
             Case{2, 3, "Significant seafloor features:\n"},
             Case{3, 3, nullptr},
             Case{1, 4, "Controlled, systematic surveys:\n"},
             Case{5, 4, nullptr},
             Case{6, 4, nullptr},
             Case{-1, 2, nullptr},
             Case{2, 7, nullptr},
         }) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        const QString note = ZocNote(c.row, c.col);
        if (c.begins == nullptr)
            EXPECT_TRUE(note.isEmpty()) << note.toStdString();
        else
            EXPECT_TRUE(note.startsWith(QString::fromUtf8(c.begins))) << note.toStdString();
    }
    // The echosounder paragraph follows the survey note of A2 and B only.
    EXPECT_FALSE(ZocNote(1, 4).contains(QStringLiteral("Modern survey echosounder")));
    EXPECT_TRUE(ZocNote(2, 4).endsWith(QStringLiteral("(See also 1.Cl.42)\n")));
    EXPECT_EQ(ZocNote(2, 4), ZocNote(3, 4));
    EXPECT_TRUE(ZocDepthAccuracyNote(1, 2) && ZocDepthAccuracyNote(4, 2));
    EXPECT_FALSE(ZocDepthAccuracyNote(0, 2) || ZocDepthAccuracyNote(5, 2) || ZocDepthAccuracyNote(1, 3));
    // The depth-accuracy texts keep their literal "%d".
    EXPECT_EQ(ZocCellText(1, 2), QStringLiteral("= 0.50 + 1%d"));
    EXPECT_EQ(ZocCellText(1, 1), QStringLiteral("\u00b15m + 5% depth"));
}

// CATZOC of every quality object of a cell, as OGR's S-57 driver reads it, with the count of each value.
std::map<int, int> CatzocByOgr(const QString& cell)
{
    std::map<int, int> zones;
    GDALDatasetH ds =
        GDALOpenEx(cell.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (ds == nullptr)
        return zones;
    if (OGRLayerH layer = GDALDatasetGetLayerByName(ds, "M_QUAL")) {
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            const int field = OGR_F_GetFieldIndex(f, "CATZOC");
            if (field >= 0 && OGR_F_IsFieldSetAndNotNull(f, field))
                ++zones[OGR_F_GetFieldAsInteger(f, field)];
            OGR_F_Destroy(f);
        }
    }
    GDALClose(ds);
    return zones;
}

TEST(ZocTableTest, EveryZoneTheRealCellsUseHasItsRow)
{
    const QString enc = testsupport::SharedDataDir() + QStringLiteral("/enc");
    if (testsupport::SharedDataDir().isEmpty() || !QDir(enc).exists())
        GTEST_SKIP() << "no shared ENC cells";
    GDALAllRegister();
    // The CATZOC values of S-57: 1 A1, 2 A2, 3 B, 4 C, 5 D, 6 U.
    const char* const names[] = {"A1", "A2", "B", "C", "D", "U"};
    std::set<int> seen;
    int cells = 0;
    QDirIterator files(enc, {QStringLiteral("*.000")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString cell = files.next();
        SCOPED_TRACE(cell.toStdString());
        ++cells;
        for (const auto& [zone, count] : CatzocByOgr(cell)) {
            ASSERT_GE(zone, 1);
            ASSERT_LE(zone, 6);
            EXPECT_GT(count, 0);
            EXPECT_EQ(ZocCellText(zone, 0), QString::fromLatin1(names[zone - 1]));
            seen.insert(zone);
        }
    }
    ASSERT_GT(cells, 0);
    // The shared cells between them use every zone: each row of the table describes real data.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

} // namespace
