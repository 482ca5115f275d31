// The generated overlay set: laid out as an overlay exchange set the loader recognises, its cells read
// with the overlay's notice classes, and marked not for navigation.
#include "devtools/overlayset/OverlaySet.h"

#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63FileNames.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Generates the set without options, so only the built-in notices are counted and no signatures
// are made, then imports both cells into an empty store.
TEST(OverlaySetTest, IsAnOverlayExchangeSetOfNoticesNotForNavigation)
{
    // The set and the database both lie in this folder.
    testsupport::TempProgramFolder home;
    const QString set = home.file("overlay");
    std::string error;
    ASSERT_TRUE(overlayset::GenerateOverlaySet(set.toStdString(), &error)) << error;
    // Written twice, the set is replaced in place.
    ASSERT_TRUE(overlayset::GenerateOverlaySet(set.toStdString(), &error)) << error;

    EXPECT_TRUE(IsAIOSource(nullptr, set.toStdString()));
    QFile serial(set + "/SERIAL.AIO");
    ASSERT_TRUE(serial.open(QIODevice::ReadOnly));
    EXPECT_TRUE(serial.readAll().startsWith(overlayset::kDataServerCode));
    QFile readme(set + "/README.txt");
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    EXPECT_TRUE(readme.readAll().startsWith(demochart::kNotForNavigation));

    auto store = ce::ChartStore::Open(home.file("db"), true, &error);
    ASSERT_TRUE(store) << error;
    ce::Importer importer(*store);
    // Sums over both cells; a class that was never imported reads as 0 and fails its check below.
    std::map<std::string, std::int64_t> classes;
    for (const char* cell : overlayset::kOverlayCells) {
        SCOPED_TRACE(cell);
        EXPECT_TRUE(IsAIOFileName(std::string(cell) + ".000"));
        // Both %1 marks are replaced by the cell name, giving ENC_ROOT/XX800001/XX800001.000 for
        // the first cell.
        const ce::ImportResult r =
            importer.ImportCell(QDir(set).filePath(QString("ENC_ROOT/%1/%1.000").arg(cell)));
        ASSERT_FALSE(r.Refused()) << r.error;
        for (const auto& [cls, count] : r.classCounts)
            classes[cls] += count;
    }
    // Two areas, a point and a line, all from the first cell.
    EXPECT_EQ(classes["aiotmp"], 4);
    EXPECT_EQ(classes["aiopre"], 2);
    EXPECT_EQ(classes["aionin"], 1);
    // One coverage object from each cell, which shows that both were read.
    EXPECT_EQ(classes["M_COVR"], 2);
}

} // namespace
