// Faults once found on the shared cells, searched for in every object of them as the presentation library's
// tables draw it: special-purpose buoys and beacons without a topmark of their own, drying heights beside
// rocks that cover and uncover, and rocks of known depth drawn with the unknown-depth symbol; and the
// overscale pattern over a cell's coverage when it is shown beyond its compilation scale beside a finer
// cell, and never over the finest cell of the picture.
#include "engine/core/CellData.h"
#include "engine/import/Importer.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"
#include "engine/present/TablePortrayal.h"
#include "engine/store/ChartStore.h"
#include "engine/store/ObjectId.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace present;
namespace s = present::s57;

namespace {

std::vector<std::string> LibraryNames(const PortrayalLibrary& library, const std::vector<Instruction>& out)
{
    std::vector<std::string> names;
    for (const Instruction& in : out)
        if (in.librarySymbol >= 0)
            names.push_back(library.Symbols()[in.librarySymbol].name);
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& prefix)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
}

TEST(RealCellFaults, MarksAndRocksAreDrawnAsTheirAttributesSay)
{
    CORVI_REQUIRE_SHARED(enc, "enc");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(dir.filePath("db"), true);
    ASSERT_TRUE(store);
    ce::Importer importer(*store);
    std::vector<std::string> cells;
    for (const QString& folder : QDir(enc).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const ce::ImportResult& r : importer.Import(QDir(enc).filePath(folder)))
            if (!r.Refused())
                cells.push_back(r.cell);

    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    DisplaySettings paper;
    DisplaySettings simplified;
    simplified.simplifiedSymbols = true;
    // In shallow water, so that no hazard becomes an isolated danger instead.
    FeatureContext shallow;
    shallow.surroundingDepth = 0.0;
    std::map<std::string, int> seen;
    for (const std::string& cell : cells) {
        const std::optional<ce::DatasetRow> dataset = store->DatasetByCell(cell);
        ASSERT_TRUE(dataset);
        const std::uint32_t compiled = dataset->compilationScale;
        store->ForEachFeatureOfDataset(ce::MakeDatasetKey(cell), [&](const ce::FeatureRow& row) {
            RenderFeature f;
            if (!ce::DecodeRenderFeature(row, &f))
                return true;
            // The overscale pattern over the cell's coverage only when it is shown beyond its scale where
            // a finer cell shares the picture.
            if (f.objl == s::M_COVR && f.geometry == kGeoMetricsArea &&
                AttrInt(f, s::CATCOV).value_or(1) == 1 && compiled > 0) {
                ++seen["coverage"];
                FeatureContext at;
                at.compilationScale = compiled;
                for (const std::uint32_t finest : {compiled, compiled / 4})
                    for (const std::uint32_t shown : {compiled / 2, compiled, compiled * 2}) {
                        at.finestCompilationScale = finest;
                        at.displayScale = shown;
                        const std::vector<std::string> names =
                            LibraryNames(library, PortrayByTables(library, f, paper, at).instructions);
                        EXPECT_EQ(Has(names, "OVERSC01"), finest < compiled && shown < compiled)
                            << cell << " at 1:" << shown << " with a cell of 1:" << finest;
                    }
            }
            if (f.geometry != kGeoMetricsNode)
                return true;
            SCOPED_TRACE(cell + " class " + std::to_string(f.objl));
            const std::vector<std::string> tables[] = {
                LibraryNames(library, PortrayByTables(library, f, paper, shallow).instructions),
                LibraryNames(library, PortrayByTables(library, f, simplified, shallow).instructions)};
            const auto level = AttrInt(f, s::WATLEV).value_or(0);
            if (f.objl == s::BOYSPP || f.objl == s::BCNSPP) {
                ++seen["special mark"];
                for (const auto& names : tables)
                    EXPECT_FALSE(Has(names, "TOPMAR") || Has(names, "TMARDEF") || Has(names, "TOPSHP"));
            }
            if (f.objl == s::UWTROC && HasAttr(f, s::VALSOU)) {
                const bool dries = level == 4 || level == 5;
                ++seen[dries ? "rock that dries, with its height" : "rock of known depth"];
                for (const auto& names : tables) {
                    EXPECT_FALSE(Has(names, "UWTROC03"));
                    EXPECT_EQ(Has(names, "DANGER"), !dries);
                    // its depth in the library's sounding digits, no drying height
                    EXPECT_EQ(Has(names, "SOUNDG") || Has(names, "SOUNDS"), !dries);
                }
            }
            return true;
        });
    }
    for (const char* kind :
         {"special mark", "rock that dries, with its height", "rock of known depth", "coverage"})
        EXPECT_GE(seen[kind], 1) << kind;
}

} // namespace
