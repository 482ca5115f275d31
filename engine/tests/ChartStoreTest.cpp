// The chart database: writing a dataset, reading it back by key, rectangle and id, properties,
// replacement, concurrent readers and refused databases.
#include "engine/store/ChartStore.h"

#include "engine/store/ObjectId.h"

#include "devtools/testsupport/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ce;

namespace {

// Exercises ChartStore against real database folders in temporary directories. Dataset builds a
// complete write from a cell name, update, scale and rectangle, with its objects made by
// FeatureToWrite and its corners by Rect and Deg; the tests pass it to ReplaceDataset and compare
// what the store reads back. The fixture opens a new store per test, while the ChartStoreOpen
// tests open their own, since they alter the file, its format number or its permissions between
// two openings. For that the first store has to be closed before the file is touched. The last
// test runs readers against a writer and counts bad reads in atomics.
std::int32_t Deg(double d)
{
    // 90 degrees is 2^30, so 10 degrees gives 119304647. 180 gives 2^31, which wraps to the
    // smallest 32-bit value, the same as -180; going through 64 bits and unsigned keeps that wrap
    // defined.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::int64_t>(d * (1 << 30) / 90.0)));
}

// Arguments run west, south, east, north. A west greater than the east describes a rectangle
// across 180 degrees.
GeoRect Rect(double w, double s, double e, double n)
{
    return {Deg(w), Deg(s), Deg(e), Deg(n)};
}

// Builds a point object at the south-west corner of its bounds. The id depends on fidn and cell
// alone among the arguments, so two calls with the same pair describe the same object, whatever
// its class or place.
FeatureWrite FeatureToWrite(const std::string& cell, std::uint32_t fidn, std::int32_t objl, GeoRect bounds)
{
    FeatureWrite f;
    f.guid = MakeObjectGuid(550, fidn, 1, cell);
    f.objl = objl;
    f.geomKind = kGeoMetricsNode;
    f.prim = 1;
    f.hasBounds = true;
    f.bounds = bounds;
    BlobAttributes a;
    a.push_back({116, Variant::Bstr(u"name")});
    f.attributes = EncodeAttributeList(a);
    MetricsGeometry g;
    g.type = kGeoMetricsNode;
    g.node.position = {bounds.west, bounds.south};
    f.metrics = EncodeMetrics(g);
    return f;
}

// Objects are numbered from 1000 and share the dataset's bounds, so a rectangle that meets the
// dataset meets all its objects. Two calls with the same cell give the same keys, which lets the
// tests replace one write by another.
DatasetWrite Dataset(const std::string& cell, std::int32_t update, std::uint32_t scale, GeoRect bounds,
                     int features)
{
    DatasetWrite w;
    w.dataset.cell = cell;
    w.dataset.key = MakeDatasetKey(cell);
    w.dataset.compilationScale = scale;
    w.dataset.updateNumber = update;
    w.dataset.edition = 2;
    w.dataset.bounds = bounds;
    // Differs from the issue dates of the versions below, so a test can tell which of the two a
    // date came from.
    w.dataset.latestUpdate = 45000.0;
    w.dataset.missingUpdate = -1;
    // Ten words, the count DatasetProperties expects back.
    w.dataset.coverage = {0, 1, 0, 3, 1, 2, 3, 4, 5, 6};
    // The encoded record repeats the bounds, scale and update of the row and has to agree with
    // them.
    DatasetRecord r;
    r.bounds = bounds;
    r.compilationScale = scale;
    r.updateNumber = static_cast<std::uint16_t>(update);
    r.sourceFileName = cell + ".000";
    w.dataset.record = r.Encode();
    w.dataset.files = {cell + ".000"};
    for (int i = 0; i < features; ++i)
        w.features.push_back(FeatureToWrite(cell, 1000 + static_cast<std::uint32_t>(i), 75, bounds));
    // Includes the base, so update 2 makes three versions, dated 44000, 44001 and 44002.
    for (int u = 0; u <= update; ++u) {
        DatasetVersionRow v;
        v.cell = cell;
        v.updateNumber = u;
        v.key = MakeVersionKey(cell, u);
        v.issueOleDate = 44000.0 + u;
        w.versions.push_back(v);
    }
    // The first object becomes the parent of the second; a dataset of one object has no relations.
    if (features >= 2)
        w.relations.push_back({w.features[0].guid, w.features[1].guid, 2});
    return w;
}

class ChartStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running with a null store.
        ASSERT_TRUE(dir_.isValid());
        std::string error;
        store_ = ChartStore::Open(dir_.filePath("db"), true, &error);
        ASSERT_TRUE(store_) << error;
    }

    // Declared before the store, so it is destroyed after it and the folder is deleted once the
    // database is closed.
    QTemporaryDir dir_;
    std::unique_ptr<ChartStore> store_;
};

TEST_F(ChartStoreTest, WritesAndReadsADataset)
{
    // Three objects leave one outside the single relation, and update 2 gives more than one
    // version to list.
    const DatasetWrite w = Dataset("AA100001", 2, 22000, Rect(10, 54, 11, 55), 3);
    std::string error;
    ASSERT_TRUE(store_->ReplaceDataset(w, &error)) << error;

    const auto d = store_->DatasetByKey(MakeDatasetKey("AA100001"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->cell, "AA100001");
    EXPECT_EQ(d->record, w.dataset.record);
    EXPECT_EQ(d->updateNumber, 2);
    EXPECT_EQ(d->coverage, w.dataset.coverage);
    EXPECT_EQ(d->files, w.dataset.files);
    EXPECT_EQ(store_->DatasetByCell("AA100001")->key, d->key);
    // A key that was never written gives an empty result.
    EXPECT_FALSE(store_->DatasetByKey(MakeDatasetKey("AA100002")));

    // Objects come back in the order written, which the index comparisons below depend on.
    const auto features = store_->FeaturesOfDataset(d->key);
    ASSERT_EQ(features.size(), 3u);
    EXPECT_EQ(features[1].guid, w.features[1].guid);
    EXPECT_EQ(features[1].attributes, w.features[1].attributes);
    EXPECT_EQ(features[1].metrics, w.features[1].metrics);
    EXPECT_EQ(store_->FeatureCount(d->key), 3);

    const auto one = store_->FeatureByGuid(w.features[2].guid);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->objl, 75);
    EXPECT_FALSE(store_->FeatureByGuid(MakeObjectGuid(1, 2, 3, "AA100001")));

    // Asked from the child's side: the second object finds the first as its parent.
    const auto relations = store_->RelationsOf(w.features[1].guid);
    ASSERT_EQ(relations.size(), 1u);
    EXPECT_EQ(relations[0].parent, w.features[0].guid);
    EXPECT_EQ(relations[0].kind, 2);

    // Three keys for update 2, of which the first reads back as version -1 and the last as 2.
    const auto versions = store_->VersionKeys();
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(VersionOfKey(versions[0]), -1);
    EXPECT_EQ(VersionOfKey(versions[2]), 2);
}

TEST_F(ChartStoreTest, DatasetProperties)
{
    ASSERT_TRUE(store_->ReplaceDataset(Dataset("AA100001", 2, 22000, Rect(10, 54, 11, 55), 1)));
    const GUID key = MakeDatasetKey("AA100001");
    struct Case {
        GUID key;
        std::int32_t n;
        HRESULT hr;
        VARTYPE vt;
        double value;
    } cases[] = {
        {key, kDatasetPropUpdateNumber, S_OK, VT_UI4, 2},
        {MakeVersionKey("AA100001", 1), kDatasetPropUpdateNumber, S_OK, VT_UI4, 1},
        {key, kDatasetPropStatus, S_OK, VT_I4, 0},
        {key, kDatasetPropState, S_OK, VT_I4, 0},
        {key, kDatasetPropLatestUpdate, S_OK, VT_DATE, 45000.0},
        {MakeVersionKey("AA100001", 0), kDatasetPropLatestUpdate, S_OK, VT_DATE, 44000.0},
        {key, kDatasetPropMissingUpdate, S_OK, VT_I4, -1},
        {key, kDatasetPropKind, S_OK, VT_UI1, 0},
        {key, 999, E_INVALIDARG, VT_EMPTY, 0},
        {MakeDatasetKey("NOSUCH"), kDatasetPropUpdateNumber, E_FAIL, VT_EMPTY, 0},
        {MakeVersionKey("AA100001", 7), kDatasetPropUpdateNumber, E_FAIL, VT_EMPTY, 0},
    };
    // A refused property must leave the variant empty; its value is compared just on success. The
    // current key answers with update 2 and date 45000, a version key with its own update and
    // issue date. An unknown property number gives E_INVALIDARG, an unknown cell or version
    // E_FAIL.
    for (const Case& c : cases) {
        Variant v;
        EXPECT_EQ(store_->DatasetProperty(c.key, c.n, &v), c.hr) << c.n;
        EXPECT_EQ(v.vt, c.vt) << c.n;
        if (c.hr == S_OK) {
            EXPECT_EQ(v.ToDouble(), c.value) << c.n;
        }
    }
    // Checked outside the table because an array has no single number to compare.
    Variant coverage;
    ASSERT_EQ(store_->DatasetProperty(key, kDatasetPropCoverage, &coverage), S_OK);
    ASSERT_EQ(coverage.vt, VT_ARRAY | VT_I4);
    EXPECT_EQ(coverage.parray->ElementCount(), 10u);
    EXPECT_EQ(store_->DatasetProperty(key, 2, nullptr), E_POINTER);
}

TEST_F(ChartStoreTest, RectangleQueries)
{
    // The two cells differ in scale as well as place, so the scale range case can separate them
    // while its rectangle covers both.
    ASSERT_TRUE(store_->ReplaceDataset(Dataset("AA100001", 0, 22000, Rect(10, 54, 11, 55), 1)));
    ASSERT_TRUE(store_->ReplaceDataset(Dataset("AA100002", 0, 90000, Rect(20, 54, 21, 55), 1)));
    // A dataset and its feature across 180 degrees.
    ASSERT_TRUE(store_->ReplaceDataset(Dataset("AA100003", 0, 22000, Rect(179.5, 54, -179.5, 55), 1)));
    // Expected cells are listed in the order the store must return them. The touching case meets
    // the first cell in the single corner (11, 55), which counts as a hit. The last three cases
    // reach the dataset across 180 degrees from either side and with a rectangle that itself
    // crosses.
    struct Case {
        const char* what;
        GeoRect rect;
        std::uint32_t minScale, maxScale;
        std::vector<std::string> cells;
    } cases[] = {
        {"west part", Rect(10.5, 54.5, 10.6, 54.6), 0, 0xFFFFFFFFu, {"AA100001"}},
        {"both", Rect(0, 50, 30, 60), 0, 0xFFFFFFFFu, {"AA100001", "AA100002"}},
        {"scale range", Rect(0, 50, 30, 60), 50000, 100000, {"AA100002"}},
        {"touching edge", Rect(11, 55, 12, 56), 0, 0xFFFFFFFFu, {"AA100001"}},
        {"nothing there", Rect(12, 50, 13, 51), 0, 0xFFFFFFFFu, {}},
        {"east of 180", Rect(179.6, 54.2, 179.9, 54.3), 0, 0xFFFFFFFFu, {"AA100003"}},
        {"west of 180", Rect(-179.9, 54.2, -179.6, 54.3), 0, 0xFFFFFFFFu, {"AA100003"}},
        {"query across 180", Rect(170, 50, -170, 60), 0, 0xFFFFFFFFu, {"AA100003"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> cells;
        for (const GUID& k : store_->DatasetsInRect(c.rect, c.minScale, c.maxScale))
            cells.push_back(CellNameOf(k));
        EXPECT_EQ(cells, c.cells) << c.what;
        std::vector<std::string> featureCells;
        // FeaturesInRect takes no scale range, so the case with a lower limit is left out. With
        // one object per dataset, the objects' cells must equal the datasets' cells.
        if (c.minScale == 0)
            for (const FeatureRow& f : store_->FeaturesInRect(c.rect))
                featureCells.push_back(CellNameOf(f.guid));
        if (c.minScale == 0) {
            EXPECT_EQ(featureCells, c.cells) << c.what;
        }
    }
    const GUID key = MakeDatasetKey("AA100002");
    // The same rectangle holds objects of two cells; the key narrows the result to one.
    EXPECT_EQ(store_->FeaturesInRect(Rect(0, 50, 30, 60), &key).size(), 1u);
}

TEST_F(ChartStoreTest, ReplacingAndRemoving)
{
    // The second write moves the cell elsewhere and has fewer objects, so any row left from the
    // first would show in the counts or in the old rectangle.
    ASSERT_TRUE(store_->ReplaceDataset(Dataset("AA100001", 0, 22000, Rect(10, 54, 11, 55), 5)));
    ASSERT_TRUE(store_->ReplaceDataset(Dataset("AA100001", 1, 22000, Rect(40, 10, 41, 11), 2)));
    EXPECT_EQ(store_->CurrentDatasetKeys().size(), 1u);
    EXPECT_EQ(store_->FeatureCount(MakeDatasetKey("AA100001")), 2);
    EXPECT_TRUE(store_->FeaturesInRect(Rect(10, 54, 11, 55)).empty()); // old index rows are gone
    EXPECT_EQ(store_->FeaturesInRect(Rect(40, 10, 41, 11)).size(), 2u);
    EXPECT_EQ(store_->VersionKeys().size(), 2u);

    ASSERT_TRUE(store_->RemoveDataset("AA100001"));
    EXPECT_TRUE(store_->CurrentDatasetKeys().empty());
    // The east side stops at 179.9 because 180 would wrap to the same value as -180 and leave a
    // rectangle of no width.
    EXPECT_TRUE(store_->FeaturesInRect(Rect(-180, -90, 179.9, 90)).empty());
    EXPECT_TRUE(store_->VersionKeys().empty());
    // Removing a cell that is already gone still succeeds.
    EXPECT_TRUE(store_->RemoveDataset("AA100001"));

    // A dataset without a cell name must be refused with a message.
    DatasetWrite unnamed = Dataset("", 0, 1, Rect(0, 0, 1, 1), 1);
    std::string error;
    EXPECT_FALSE(store_->ReplaceDataset(unnamed, &error));
    EXPECT_FALSE(error.empty());
}

// The object states the updates replaced go with the cell: read back by update, replaced with it, removed
// with it.
TEST_F(ChartStoreTest, ReplacedObjectStatesGoWithTheCell)
{
    DatasetWrite w = Dataset("AA100001", 2, 22000, Rect(10, 54, 11, 55), 2);
    // Update 2 is added before update 1, so the order checked below shows that the store sorts by
    // update: replaced[0] read back is the second entry here.
    w.replaced.emplace_back(2, FeatureToWrite("AA100001", 1000, 75, Rect(10.5, 54.5, 10.5, 54.5)));
    // Number 1007 is not among the cell's objects, which are 1000 and 1001, so a state can be kept
    // for an object the cell no longer holds.
    w.replaced.emplace_back(1, FeatureToWrite("AA100001", 1007, 74, Rect(10.2, 54.2, 10.2, 54.2)));
    // Covers a state without bounds, which must come back as such.
    w.replaced.back().second.hasBounds = false;
    w.replaced.back().second.previousUpdate = 0;
    std::string error;
    ASSERT_TRUE(store_->ReplaceDataset(w, &error)) << error;
    const std::vector<ReplacedFeatureRow> replaced = store_->ReplacedFeaturesOfCell("AA100001");
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0].updateNumber, 1);
    EXPECT_EQ(replaced[0].feature.guid, MakeObjectGuid(550, 1007, 1, "AA100001"));
    EXPECT_EQ(replaced[0].feature.objl, 74);
    EXPECT_FALSE(replaced[0].feature.hasBounds);
    EXPECT_EQ(replaced[1].updateNumber, 2);
    EXPECT_EQ(replaced[1].feature.metrics, w.replaced[0].second.metrics);
    EXPECT_EQ(replaced[1].feature.attributes, w.replaced[0].second.attributes);
    EXPECT_EQ(replaced[1].feature.bounds, w.replaced[0].second.bounds);
    // Not among the cell's objects.
    EXPECT_EQ(store_->FeatureCount(MakeDatasetKey("AA100001")), 2);
    EXPECT_TRUE(store_->ReplacedFeaturesOfCell("AA100002").empty());

    // A new write that carries no replaced states must clear those of the write before.
    ASSERT_TRUE(store_->ReplaceDataset(Dataset("AA100001", 0, 22000, Rect(10, 54, 11, 55), 2)));
    EXPECT_TRUE(store_->ReplacedFeaturesOfCell("AA100001").empty());
    // Puts the states back, so that the removal has something to take away.
    ASSERT_TRUE(store_->ReplaceDataset(w));
    ASSERT_TRUE(store_->RemoveDataset("AA100001"));
    EXPECT_TRUE(store_->ReplacedFeaturesOfCell("AA100001").empty());
}

// A database of the format before the replaced states were kept: opened and upgraded where it may be written,
// read without them where not.
TEST(ChartStoreOpen, EarlierFormatWithoutReplacedStates)
{
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        QTemporaryDir dir;
        const QString folder = dir.filePath("db");
        {
            // The inner block closes this store before SQLite opens the same file directly.
            auto store = ChartStore::Open(folder, true);
            ASSERT_TRUE(store);
            ASSERT_TRUE(store->ReplaceDataset(Dataset("AA100001", 1, 22000, Rect(10, 54, 11, 55), 2)));
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath("db/chart.sqlite").toUtf8().constData(), &db), SQLITE_OK);
        // Takes the file back to the earlier format: the table goes and the format number is set
        // to 2.
        ASSERT_EQ(sqlite3_exec(db, "DROP TABLE replaced_features; PRAGMA user_version=2", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        // Root may write in spite of the mode; the reads below must hold either way.
        if (!writable)
            chmod(QFile::encodeName(folder + "/chart.sqlite").constData(), 0444);
        auto store = ChartStore::Open(folder, false);
        ASSERT_TRUE(store);
        // Objects and versions written before must survive the opening, upgraded or not.
        EXPECT_EQ(store->FeatureCount(MakeDatasetKey("AA100001")), 2);
        EXPECT_EQ(store->VersionsOfCell("AA100001").size(), 2u);
        EXPECT_TRUE(store->ReplacedFeaturesOfCell("AA100001").empty());
        // Writing a replaced state and reading it back shows that the upgrade made the table
        // again.
        if (writable) {
            DatasetWrite w = Dataset("AA100001", 1, 22000, Rect(10, 54, 11, 55), 2);
            w.replaced.emplace_back(1, FeatureToWrite("AA100001", 1000, 75, Rect(10, 54, 10, 54)));
            std::string error;
            ASSERT_TRUE(store->ReplaceDataset(w, &error)) << error;
            EXPECT_EQ(store->ReplacedFeaturesOfCell("AA100001").size(), 1u);
        }
    }
}

TEST_F(ChartStoreTest, MetaAndReopen)
{
    ASSERT_TRUE(store_->SetMeta("name", "(S57 Test)"));
    ASSERT_TRUE(store_->ReplaceDataset(Dataset("AA100001", 0, 22000, Rect(10, 54, 11, 55), 1)));
    // Closes the database, so what follows is read from disk by a new store.
    store_.reset();
    auto again = ChartStore::Open(dir_.filePath("db"), false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Meta("name"), "(S57 Test)");
    // Written by the store itself, as this test sets just the name.
    EXPECT_EQ(again->Meta("format"), "1");
    // A name that was never set gives an empty result, not an empty text.
    EXPECT_FALSE(again->Meta("missing"));
    EXPECT_EQ(again->CurrentDatasetKeys().size(), 1u);
}

TEST(ChartStoreOpen, RefusesWhatIsNotADatabase)
{
    QTemporaryDir dir;
    std::string error;
    // With false as second argument a database must already exist; with true it may be created,
    // though an empty folder name is refused even then.
    EXPECT_FALSE(ChartStore::Open(dir.filePath("none"), false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ChartStore::Open(QString(), true, &error));

    // A file of garbage where the database should be.
    QDir().mkpath(dir.filePath("garbage"));
    QFile f(dir.filePath("garbage/chart.sqlite"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes lack the header SQLite expects at the start of a database file.
    f.write(QByteArray(4096, 'x'));
    f.close();
    // Cleared so that the check below can't pass on the message of an earlier refusal.
    error.clear();
    EXPECT_FALSE(ChartStore::Open(dir.filePath("garbage"), false, &error));
    EXPECT_FALSE(error.empty());

    // A database of a newer format.
    ASSERT_TRUE(ChartStore::Open(dir.filePath("newer"), true));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath("newer/chart.sqlite").toUtf8().constData(), &db), SQLITE_OK);
    // 99 stands for a format later than the store knows; the message has to say so with the word
    // newer.
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    error.clear();
    EXPECT_FALSE(ChartStore::Open(dir.filePath("newer"), false, &error));
    EXPECT_NE(error.find("newer"), std::string::npos);
}

// A database the user may not write is opened or refused as read-only, never called something else. Where
// the test runs as root (who may write anything) the database is opened by another user.
TEST(ChartStoreOpen, ReadOnlyDatabaseIsNamedAsSuch)
{
    // SQLite keeps its journal beside the database, so a folder without write permission hinders
    // writing even where the file itself allows it.
    const struct {
        const char* name;
        mode_t file;
        mode_t folder;
    } cases[] = {
        {"file and folder read-only", 0444, 0555},
        {"folder read-only", 0644, 0555},
        {"file read-only", 0444, 0755},
    };
    const bool otherUser = testsupport::CanActAsOtherUser();
    for (const auto& c : cases) {
        QTemporaryDir dir;
        // QTemporaryDir gives access to its owner alone, and the other user has to pass through
        // this folder to reach the database.
        chmod(QFile::encodeName(dir.path()).constData(), 0755);
        const QString folder = dir.filePath("db");
        ASSERT_TRUE(ChartStore::Open(folder, true));
        const QByteArray file = QFile::encodeName(folder + "/chart.sqlite");
        const QByteArray path = QFile::encodeName(folder);
        if (otherUser) {
            // As owner the other user is subject to the owner bits of the modes set below.
            // Changing the owner takes root, hence the condition.
            ASSERT_EQ(chown(file.constData(), testsupport::OtherUserId(), testsupport::OtherUserId()), 0);
            ASSERT_EQ(chown(path.constData(), testsupport::OtherUserId(), testsupport::OtherUserId()), 0);
        }
        chmod(file.constData(), c.file);
        chmod(path.constData(), c.folder);
        std::string error;
        // Passes when the store opens. If it is refused, the message must contain read-only and
        // must not claim that the file is no chart database.
        const auto open = [&] {
            error.clear();
            auto store = ChartStore::Open(folder, false, &error);
            return store || (error.find("read-only") != std::string::npos &&
                             error.find("not a chart database") == std::string::npos);
        };
        if (otherUser)
            EXPECT_TRUE(testsupport::RunAsOtherUser(open)) << c.name;
        else
            EXPECT_TRUE(open()) << c.name << ": " << error;
        // Gives back write permission on the folder, without which the temporary directory could
        // not delete its contents.
        chmod(path.constData(), 0755);
    }
}

// Readers on several threads while a writer replaces the dataset again and again: every read sees one
// whole version (5 features with update 0, or 9 with update 1), never a mix or nothing.
TEST_F(ChartStoreTest, ReadersSeeWholeVersions)
{
    // The two versions differ in object count as well as update number, so a mixture shows up as a
    // count other than 5 or 9.
    const DatasetWrite a = Dataset("AA100001", 0, 22000, Rect(10, 54, 11, 55), 5);
    const DatasetWrite b = Dataset("AA100001", 1, 22000, Rect(10, 54, 11, 55), 9);
    ASSERT_TRUE(store_->ReplaceDataset(a));
    const GUID key = MakeDatasetKey("AA100001");
    std::atomic<bool> done{false};
    std::atomic<int> bad{0}, reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!done) {
                // The two reads are judged separately, because a replacement may fall between
                // them: 5 from one and 9 from the other is allowed.
                const auto features = store_->FeaturesOfDataset(key);
                const auto inRect = store_->FeaturesInRect(Rect(10.2, 54.2, 10.8, 54.8));
                if ((features.size() != 5 && features.size() != 9) ||
                    (inRect.size() != 5 && inRect.size() != 9))
                    ++bad;
                const auto d = store_->DatasetByKey(key);
                // A missing dataset counts as bad too, since a replacement must not be seen
                // halfway between removal and writing.
                if (!d || (d->updateNumber != 0 && d->updateNumber != 1))
                    ++bad;
                ++reads;
            }
        });
    // Starts with b, as a is already stored, so each round changes the version.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(store_->ReplaceDataset(i % 2 ? a : b));
    // Waits for at least 20 rounds of reading, so the test can't pass because the writer finished
    // before the readers began.
    while (reads < 20)
        std::this_thread::yield();
    // Must be set before the joins, or the reader loops would never end.
    done = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(bad, 0);
}

} // namespace
