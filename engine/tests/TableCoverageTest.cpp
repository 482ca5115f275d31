// Every object of the shared NOAA cells and the S-58 test cells portrayed by the presentation library's
// tables, in both point tables and both boundary tables: the per-class table is printed, and an object may
// fall back only where the tables hold no row for its class. Every symbol, line style and pattern the rows
// name for them is in the library, and every procedure the rows call has its code.
#include "engine/core/CellData.h"
#include "engine/import/Importer.h"
#include "engine/import/S57Dictionary.h"
#include "engine/present/TablePortrayal.h"
#include "engine/store/ChartStore.h"
#include "engine/store/ObjectId.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

using namespace present;

namespace {

struct ClassCount {
    int objects = 0;
    int classFallbacks = 0;
    std::map<std::string, int> missing;
};

TEST(TableCoverage, SharedCellsFallBackOnlyWhereTheTablesLackTheClass)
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
            ADD_FAILURE() << name << ": " << what << " (" << n << " times)";
        // Only a class the tables hold no row for is drawn by the default row.
        if (count.classFallbacks > 0) {
            for (const LookupRow& row : library.Rows())
                EXPECT_NE(row.objectClass, name) << "held by the tables, yet drawn by the default row";
        }
    }
    std::fflush(stdout);
}

} // namespace
