// Every object of the shared NOAA cells and the S-58 test cells portrayed by the presentation library's
// tables, in both point tables and both boundary tables: the per-class table is printed, and an object may
// fall back only where the tables hold no row for its class or the symbol library lacks a name the tables
// write (the list below): every procedure the tables call on the cells has its code.
#include "platform/chartengine/core/CellData.h"
#include "platform/chartengine/import/Importer.h"
#include "platform/chartengine/import/S57Dictionary.h"
#include "platform/chartengine/present/TablePortrayal.h"
#include "platform/chartengine/store/ChartStore.h"
#include "platform/chartengine/store/ObjectId.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

using namespace present;

namespace {

// Names the tables write that the symbol library does not hold (drawn with the fallback mark).
const std::set<std::string> kLibraryLacks = {
    "SY(BOYLAT52)", "SY(BOYLAT53)",       "SY(BOYLAT54)", "SY(BOYLAT55)", "SY(BOYLAT56)", "SY(BOYSPH79)",
    "SY(BOYSPP35)", "SY(BOYSPR02)",       "SY(BOYSPR03)", "SY(BCNCON81)", "SY(BCNSTK82)", "SY(BCNSTK83)",
    "SY(DANGER53)", "SY(FLTHAZ02)",       "SY(NEWOBJ01)", "SY(TOPSHP33)", "SY(TOPSHPD5)", "SY(TOPMAR90)",
    "SY(TOPMAR93)", "SY(DGPS01DRFSTA01)", "SY(CROSSX02)", "LC(ARCSLN01)", "LC(ESSARE01)", "LC(PSSARE01)",
};

struct ClassCount {
    int objects = 0;
    int classFallbacks = 0;
    std::map<std::string, int> missing;
};

TEST(TableCoverage, SharedCellsFallBackOnlyWhereTheTablesOrLibraryLack)
{
    CORVI_REQUIRE_SHARED(enc, "enc");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(dir.filePath("db"), true);
    ASSERT_TRUE(store);
    ce::Importer importer(*store);
    std::set<std::string> cells;
    for (const QString& folder : QDir(enc).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const ce::ImportResult& r : importer.Import(QDir(enc).filePath(folder)))
            if (!r.Refused())
                cells.insert(r.cell);
    ASSERT_GE(cells.size(), 8u);

    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    std::vector<DisplaySettings> settings(2);
    settings[1].simplifiedSymbols = true;
    settings[1].plainBoundaries = true;
    std::map<std::string, ClassCount> perClass;
    int objects = 0;
    for (const std::string& cell : cells) {
        store->ForEachFeatureOfDataset(ce::MakeDatasetKey(cell), [&](const ce::FeatureRow& row) {
            RenderFeature f;
            if (!ce::DecodeRenderFeature(row, &f))
                return true;
            ++objects;
            const ce::S57ClassInfo* info = ce::S57Dictionary::Instance().ClassByCode(f.objl);
            ClassCount& count = perClass[info ? info->acronym : std::to_string(f.objl)];
            ++count.objects;
            for (const DisplaySettings& s : settings) {
                const Portrayal p = PortrayByTables(library, f, s, FeatureContext{});
                count.classFallbacks += p.classFallback ? 1 : 0;
                for (const std::string& m : p.missing)
                    ++count.missing[m];
            }
            return true;
        });
    }
    EXPECT_GT(objects, 10000);

    std::printf("%-8s %8s %10s  %s\n", "class", "objects", "not held", "fell back");
    for (const auto& [name, count] : perClass) {
        std::string missing;
        for (const auto& [what, n] : count.missing)
            missing += what + " " + std::to_string(n) + "  ";
        std::printf("%-8s %8d %10d  %s\n", name.c_str(), count.objects, count.classFallbacks,
                    missing.c_str());
        for (const auto& [what, n] : count.missing)
            EXPECT_TRUE(kLibraryLacks.count(what)) << name << ": " << what << " (" << n << " times)";
        // Only a class the tables hold no row for is drawn by the default row.
        if (count.classFallbacks > 0) {
            for (const LookupRow& row : library.Rows())
                EXPECT_NE(row.objectClass, name) << "held by the tables, yet drawn by the default row";
        }
    }
    std::fflush(stdout);
}

} // namespace
