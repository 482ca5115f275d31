// Importing the shared NOAA cells and the S-58 negative test cells: counts per class, updates applied
// one after the other, refused updates, and readers that see the old or the new cell during an import.
#include "engine/import/Importer.h"

#include "engine/store/ObjectId.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace ce;

namespace {

// Classes without objects get no entry, so at() throws for a missing class and count() of 0 proves
// that the cell has none. Returning true from the callback keeps the walk going.
std::map<std::int32_t, std::int64_t> CountByClass(const ChartStore& store, const std::string& cell)
{
    std::map<std::int32_t, std::int64_t> out;
    store.ForEachFeatureOfDataset(MakeDatasetKey(cell), [&](const FeatureRow& f) {
        ++out[f.objl];
        return true;
    });
    return out;
}

// Each test has a store of its own in a temporary folder, so imports of the same cell in different
// tests do not meet.
class SharedCellsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        store_ = ChartStore::Open(dir_.filePath("db"), true);
        ASSERT_TRUE(store_);
    }

    // A copy of some files of a shared folder in a folder of the test's own.
    QString CopyOf(const QString& sharedFolder, const QStringList& names)
    {
        // Every copy gets a new numbered folder, since QFile::copy does not overwrite. The folder
        // holds just the named files, which lets a test decide which updates lie beside a base.
        const QString to = dir_.filePath(QStringLiteral("copy-%1").arg(++copies_));
        QDir().mkpath(to);
        for (const QString& n : names)
            EXPECT_TRUE(QFile::copy(QDir(sharedFolder).filePath(n), QDir(to).filePath(n))) << n.toStdString();
        return to;
    }

    // Declared before the store so that it is destroyed after it: the store is closed before its
    // folder is removed.
    QTemporaryDir dir_;
    std::unique_ptr<ChartStore> store_;
    int copies_ = 0;
};

// S-57 object class codes under their acronyms, compared with the `objl` of the stored features.
constexpr std::int32_t SOUNDG = 129, WRECKS = 159, DEPARE = 42, DEPCNT = 43, UWTROC = 153, LIGHTS = 75,
                       COALNE = 30, SLCONS = 122, BCNSPP = 9, RIVERS = 114, OBSTRN = 86;

TEST_F(SharedCellsTest, ChesapeakeWithItsThreeUpdates)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    Importer importer(*store_);
    // Only the base file is named; the importer finds the updates .001 to .003 beside it, hence
    // update 3 in the result.
    const ImportResult r = importer.ImportCell(base);
    ASSERT_EQ(r.status, ImportResult::Status::Imported) << r.Summary();
    EXPECT_EQ(r.edition, 31);
    EXPECT_EQ(r.update, 3);
    const auto counts = CountByClass(*store_, "US4MD81M");
    EXPECT_EQ(counts.at(SOUNDG), 56);
    EXPECT_EQ(counts.at(WRECKS), 111);
    EXPECT_EQ(counts.at(DEPARE), 525);
    EXPECT_EQ(counts.at(LIGHTS), 151);

    const GUID key = MakeDatasetKey("US4MD81M");
    const auto d = store_->DatasetByKey(key);
    ASSERT_TRUE(d);
    // The encoded record is decoded again to check that what was stored agrees with what the
    // import reported.
    const auto record = DatasetRecord::Decode(d->record.data(), d->record.size());
    EXPECT_EQ(record->updateNumber, 3);
    EXPECT_EQ(record->compilationScale, 80000u);
    EXPECT_EQ(record->usageBand, 5);
    EXPECT_EQ(record->issueDate, FileTimeFromDate(2025, 9, 23));
    // The name is that of the last update applied, not of the base file that was imported.
    EXPECT_EQ(record->datasetFileName, "US4MD81M.003");
    Variant v;
    ASSERT_EQ(store_->DatasetProperty(key, kDatasetPropUpdateNumber, &v), S_OK);
    EXPECT_EQ(v.ulVal, 3u);
    ASSERT_EQ(store_->DatasetProperty(key, kDatasetPropMissingUpdate, &v), S_OK);
    // -1 stands for no missing update; a cell whose first update was refused has 1 here, as
    // FailedUpdatesAreRefusedAndReported checks.
    EXPECT_EQ(v.lVal, -1);
    ASSERT_EQ(store_->DatasetProperty(key, kDatasetPropLatestUpdate, &v), S_OK);
    EXPECT_EQ(v.date, OleDateFromCivil(2025, 9, 23));

    // Every version is stored, with what each update changed.
    const auto versions = store_->VersionsOfCell("US4MD81M");
    // The base and three updates make four versions, and the index is the update number: 0 is the
    // base, 3 the last update.
    ASSERT_EQ(versions.size(), 4u);
    EXPECT_EQ(versions[3].file, "US4MD81M.003");
    EXPECT_EQ(versions[1].issueDate, "20250730");
    std::map<std::int32_t, int> changes;
    for (const FeatureVersionRow& f : store_->FeatureVersionsOfCell("US4MD81M"))
        ++changes[f.updateNumber];
    EXPECT_EQ(changes.size(), 3u);

    // Spatial attributes of the primitives travel with the geometry.
    bool quality = false;
    // One edge with either attribute is enough, so the callback returns false to end the walk at
    // the first match. Features whose geometry cannot be decoded are passed over.
    store_->ForEachFeatureOfDataset(key, [&](const FeatureRow& f) {
        MetricsGeometry g;
        if (!DecodeMetrics(f.metrics.data(), f.metrics.size(), &g))
            return true;
        for (const MetricsEdge& e : g.edges)
            for (const BlobAttribute& a : e.attributes)
                quality = quality || a.code == 402 || a.code == 401;
        return !quality;
    });
    EXPECT_TRUE(quality);
}

// The base alone first, then its first update file: the updates beside it come along and the database
// rebuilds the cell from the stored base.
TEST_F(SharedCellsTest, UpdatesImportedAfterTheBase)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(first, "enc/US4MD81M/US4MD81M.001");
    // In the shared folder the importer would take the updates along, so the base is copied to a
    // folder where it lies alone.
    const QString alone = CopyOf(QFileInfo(base).absolutePath(), {"US4MD81M.000"});
    Importer importer(*store_);
    ImportResult r = importer.ImportCell(QDir(alone).filePath("US4MD81M.000"));
    ASSERT_EQ(r.status, ImportResult::Status::Imported) << r.Summary();
    EXPECT_EQ(r.update, 0);
    auto counts = CountByClass(*store_, "US4MD81M");
    EXPECT_EQ(counts.at(SOUNDG), 52);
    EXPECT_EQ(counts.at(WRECKS), 110);

    r = importer.ImportCell(first);
    ASSERT_EQ(r.status, ImportResult::Status::Imported) << r.Summary();
    EXPECT_EQ(r.update, 3);
    // The rebuilt cell replaces the earlier one. Were its objects added to those already stored,
    // there would be 52 + 56 = 108 soundings instead of 56.
    counts = CountByClass(*store_, "US4MD81M");
    EXPECT_EQ(counts.at(SOUNDG), 56);
    EXPECT_EQ(counts.at(WRECKS), 111);
    // The base and its three updates, and the six texts the cell's objects name (TXTDSC), which lay beside it.
    const QDir kept(importer.CellFolder("US4MD81M"));
    EXPECT_EQ(kept.entryList({"US4MD81M.0*"}, QDir::Files).size(), 4);
    EXPECT_EQ(kept.entryList({"*.TXT"}, QDir::Files),
              (QStringList{"US4MD81A.TXT", "US4MD81B.TXT", "US4MD81C.TXT", "US4MD81D.TXT", "US4MD81E.TXT",
                           "US4MD81F.TXT"}));

    // An update that skips one is refused and changes nothing.
    const QString gap = CopyOf(QFileInfo(first).absolutePath(), {"US4MD81M.003"});
    // The store is at update 3, so 4 is the next it can take. The file named .005 lies alone in
    // its folder, and no update 4 can be found beside it.
    QFile::rename(QDir(gap).filePath("US4MD81M.003"), QDir(gap).filePath("US4MD81M.005"));
    r = importer.ImportCell(QDir(gap).filePath("US4MD81M.005"));
    EXPECT_TRUE(r.Refused());
    EXPECT_EQ(store_->DatasetByCell("US4MD81M")->updateNumber, 3);
}

TEST_F(SharedCellsTest, AlaskaCellsWithTheirClassCounts)
{
    CORVI_REQUIRE_SHARED(folder, "enc/US3AK12M_ENC_ROOT");
    const QString enc = QFileInfo(folder).absolutePath();
    Importer importer(*store_);
    int imported = 0;
    // One cell's folder is required above, but every sibling of this name pattern is imported.
    // Another such folder among the shared files would change the total of 7.
    for (const QString& set : QDir(enc).entryList({"US*_ENC_ROOT"}, QDir::Dirs))
        for (const ImportResult& r : importer.Import(QDir(enc).filePath(set))) {
            EXPECT_EQ(r.status, ImportResult::Status::Imported) << r.Summary();
            ++imported;
        }
    EXPECT_EQ(imported, 7);
    struct Case {
        const char* cell;
        std::int32_t objl;
        std::int64_t count;
    } cases[] = {
        {"US3AK12M", DEPARE, 705}, {"US3AK12M", DEPCNT, 729}, {"US3AK12M", UWTROC, 1511},
        {"US3AK12M", COALNE, 618}, {"US3AK12M", LIGHTS, 31},  {"US3AK12M", SOUNDG, 7},
        {"US4AK4OG", UWTROC, 233}, {"US4AK4OG", SOUNDG, 9},   {"US4AK4PH", SLCONS, 52},
        {"US4AK4PH", DEPCNT, 416}, {"US5AK5SJ", DEPARE, 108}, {"US5AK5SJ", BCNSPP, 3},
        {"US5AK5SI", SLCONS, 181}, {"US5AK5SI", LIGHTS, 16},  {"US5AK5PE", DEPARE, 46},
        {"US5AK5PE", SOUNDG, 5},   {"US5AK5PF", UWTROC, 158}, {"US5AK5PF", OBSTRN, 19},
    };
    std::map<std::string, std::map<std::int32_t, std::int64_t>> counts;
    // Several rows ask about the same cell, so its features are walked once and the counts kept. A
    // class that does not occur reads as 0 here and shows as a wrong count instead of an
    // exception.
    for (const Case& c : cases) {
        if (!counts.count(c.cell))
            counts[c.cell] = CountByClass(*store_, c.cell);
        EXPECT_EQ(counts[c.cell][c.objl], c.count) << c.cell << " class " << c.objl;
    }
    // Nesting: the harbour cell lies in the coastal one, and selection by scale tells them apart.
    const auto coastal = store_->DatasetByCell("US3AK12M");
    const auto harbour = store_->DatasetByCell("US5AK5SI");
    ASSERT_TRUE(coastal && harbour);
    // A small rectangle just inside the south-west corner of the harbour cell's bounds, in the
    // engine's own units. Both cells must be found there when no scale is given.
    const GeoRect inHarbour = {harbour->bounds.west + 1000, harbour->bounds.south + 1000,
                               harbour->bounds.west + 2000, harbour->bounds.south + 2000};
    const auto all = store_->DatasetsInRect(inHarbour);
    EXPECT_NE(std::find(all.begin(), all.end(), coastal->key), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), harbour->key), all.end());
    // With the scale range 0 to 30000 only the harbour cell is left, compared as a whole list so
    // that no other cell may appear.
    EXPECT_EQ(store_->DatasetsInRect(inHarbour, 0, 30000), (std::vector<GUID>{harbour->key}));
    // In these tests the stored band is one more than the digit in the cell's name: US3 gives 4,
    // US4 gives 5 and US5 gives 6.
    EXPECT_EQ(coastal->usageBand, 4);
    EXPECT_EQ(harbour->usageBand, 6);
}

TEST_F(SharedCellsTest, NegativeTestCellWithBothUpdatesApplied)
{
    CORVI_REQUIRE_SHARED(base, "enc/s58_negative_tests/AA500006/ENC_ROOT/AA500006.000");
    Importer importer(*store_);
    const ImportResult r = importer.ImportCell(base);
    ASSERT_EQ(r.status, ImportResult::Status::Imported) << r.Summary();
    EXPECT_EQ(r.update, 2);
    const auto counts = CountByClass(*store_, "AA500006");
    EXPECT_EQ(counts.at(SOUNDG), 27);
    // The map holds only classes that occur, so this proves that no object of the class is left
    // after both updates.
    EXPECT_EQ(counts.count(RIVERS), 0u);
}

TEST_F(SharedCellsTest, FailedUpdatesAreRefusedAndReported)
{
    CORVI_REQUIRE_SHARED(base, "enc/s58_negative_tests/AA500007/ENC_ROOT/AA500007.000");
    Importer importer(*store_);
    const ImportResult r = importer.ImportCell(base);
    // A bad update does not cost the user the cell: the base is imported at update 0, and the
    // refused number is listed in the result.
    ASSERT_EQ(r.status, ImportResult::Status::ImportedWithoutUpdates) << r.Summary();
    EXPECT_EQ(r.update, 0);
    EXPECT_EQ(r.refusedUpdates, std::vector<std::int32_t>{1});
    // These are looked for anywhere in the error text, so their order does not matter here, unlike
    // in the list of checks below.
    for (const char* message : {"An update to RCNM=130,RCID=26 failed", "An update to RCNM=100,RCID=2 failed",
                                "An update to RCNM=100,RCID=45 failed"})
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    EXPECT_NE(r.Summary().find("update 1 refused"), std::string::npos);
    // Each planted fault is told with the S-58 check it fails and the record it is in.
    std::vector<std::string> checks;
    // Keeps the lines that name a check and cuts off their common start, so "update 1 refused:
    // [S58-29] ..." becomes "[S58-29] ...". Other refusal lines are left out of the comparison.
    for (const std::string& line : r.refusals)
        if (line.rfind("update 1 refused: [S58-", 0) == 0)
            checks.push_back(line.substr(std::string("update 1 refused: ").size()));
    const std::string count = "Invalid number of records/pointers in the following ";
    // The whole list is compared, order included. Six lines come from five records, as record
    // 130/26 fails on two pointer counts: checking goes on after the first fault, within a record
    // and from one record to the next.
    EXPECT_EQ(checks, (std::vector<std::string>{
                          "[S58-29] " + count + "VRPC-NVPT (RCNM=130,RCID=26)",
                          "[S58-29] " + count + "SGCC-CCNC (RCNM=130,RCID=26)",
                          "[S58-29] " + count + "FSPC-NSPT (RCNM=100,RCID=2)",
                          "[S58-32] Record update does not refer to a valid record NAME (RCNM=255,RCID=3)",
                          "[S58-29] " + count + "FFPC-NFPT (RCNM=100,RCID=45)",
                          "[S58-33] Attribute update does not refer to valid record NAME and attribute "
                          "label/code (RCNM=100,RCID=50, attribute 65535)",
                      }));

    const GUID key = MakeDatasetKey("AA500007");
    Variant missing;
    // The missing update is the first that could not be applied, while the dataset itself stays at
    // update 0.
    ASSERT_EQ(store_->DatasetProperty(key, kDatasetPropMissingUpdate, &missing), S_OK);
    EXPECT_EQ(missing.lVal, 1);
    EXPECT_EQ(store_->DatasetByKey(key)->updateNumber, 0);
    // The refused update is not kept, and the database goes on working.
    EXPECT_EQ(QDir(importer.CellFolder("AA500007")).entryList(QDir::Files), QStringList{"AA500007.000"});
    CORVI_REQUIRE_SHARED(other, "enc/s58_negative_tests/AA500006/ENC_ROOT/AA500006.000");
    EXPECT_EQ(importer.ImportCell(other).status, ImportResult::Status::Imported);
    // The cell without its update still counts as current beside the one imported after it.
    EXPECT_EQ(store_->CurrentDatasetKeys().size(), 2u);
}

// Readers on other threads while the cell is imported again and again, alternately without and with its
// updates: each read sees the whole cell at update 0 (52 soundings) or at update 3 (56), never a mix.
TEST_F(SharedCellsTest, ReadersDuringAnImportSeeTheOldOrTheNewCell)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    const QString alone = CopyOf(QFileInfo(base).absolutePath(), {"US4MD81M.000"});
    const QString withUpdates = QFileInfo(base).absoluteFilePath();
    Importer importer(*store_);
    // The cell must be stored before the readers start, or they would count 0 soundings and report
    // a bad read.
    ASSERT_FALSE(importer.ImportCell(QDir(alone).filePath("US4MD81M.000")).Refused());
    const GUID key = MakeDatasetKey("US4MD81M");
    std::atomic<bool> done{false};
    std::atomic<int> bad{0}, reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            // The second condition keeps the readers going until six reads have been made in all,
            // even if the imports end before the threads have got started.
            while (!done || reads < 6) {
                int soundings = 0;
                store_->ForEachFeatureOfDataset(key, [&](const FeatureRow& f) {
                    soundings += f.objl == SOUNDG ? 1 : 0;
                    return true;
                });
                // A separate read from the walk above, so a commit may fall between them: 52
                // soundings followed by update number 3 is accepted, 54 soundings never.
                const auto d = store_->DatasetByKey(key);
                const bool oldCell = soundings == 52 && d && d->updateNumber == 0;
                const bool newCell = soundings == 56 && d && d->updateNumber == 3;
                // The two reads may straddle a commit; each must still be one whole version.
                if ((soundings != 52 && soundings != 56) || !d ||
                    (d->updateNumber != 0 && d->updateNumber != 3))
                    ++bad;
                (void)oldCell;
                (void)newCell;
                ++reads;
            }
        });
    // The store starts at update 0 and even turns bring the updates, so the cell goes to 3, 0, 3,
    // 0 and every import changes what readers see. EXPECT is used because leaving the test here
    // would destroy running threads, which ends the program.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(
            importer.ImportCell(i % 2 ? QDir(alone).filePath("US4MD81M.000") : withUpdates).Refused());
    // Must come before the joins, since the readers loop until it is set.
    done = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(bad, 0);
    EXPECT_GE(reads, 6);
}

} // namespace
