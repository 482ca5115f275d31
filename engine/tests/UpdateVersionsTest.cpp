// Stored versions of an updated cell: what each update changed or deleted, with the object as it stood
// before, kept by the import and handed out by the version's dataset.
#include "ChartDatabases.h"
#include "TestCellWriter.h"
#include "TestUpdateWriter.h"

#include "engine/IGeoAttribute.h"
#include "platform/geodesy/cmgbase.h"

#include <QFile>

#include <optional>

using cetest::MakeFeature;
using cetest::TestCellWriter;
using cetest::TestFeature;
using cetest::TestFeatureChange;

namespace {

// Goes into the object GUIDs, the version keys and the update writer, and matches the base name of
// the .000, .001 and .002 files. A change here has to be made in those file names as well.
constexpr const char* kCell = "ZZ5REVIW";
// Numeric codes for the update writer and for attribute lookup; the base cell below spells the
// same attribute by its name, OBJNAM.
constexpr int kObjnam = 116;
constexpr int kBoylat = 17;

// Two lateral buoys (records 1 and 2) and the coverage.
bool WriteBase(const QString& path)
{
    // The agency number 550 is the one Buoy() puts into object GUIDs, and update number 0 is what
    // makes the base edition version 0 in the tests.
    TestCellWriter w(path, {"S57_CSCL=12000", "S57_INTU=5", "S57_AGEN=550", "S57_EDTN=1", "S57_UPDN=0",
                            "S57_ISDT=20240102", "S57_UADT=20240101"});
    if (!w.ok())
        return false;
    w.IsolatedNode(1, "POINT (10.5 54.5)");
    w.IsolatedNode(2, "POINT (10.3 54.3)");
    // The two edges both run from node 10 at (10, 54) to node 11 at (11, 55), one by the corner
    // (11, 54) and the other by (10, 55). Together they enclose a one-degree square that contains
    // both buoys.
    w.ConnectedNode(10, 10, 54);
    w.ConnectedNode(11, 11, 55);
    w.Edge(20, 10, 11, {{11, 54}});
    w.Edge(21, 10, 11, {{10, 55}});
    // Feature number, node record, name. The node number ties each buoy to its isolated node, and
    // the second test relies on Bravo standing on node 2.
    for (const auto& [fidn, node, name] : {std::tuple{2001, 1, "Alpha"}, std::tuple{2002, 2, "Bravo"}}) {
        TestFeature buoy = MakeFeature("BOYLAT", kBoylat, fidn, 1, {{110, node}});
        buoy.attributes = {{"BOYSHP", "2"}, {"CATLAM", "2"}, {"COLOUR", "4"}, {"OBJNAM", name}};
        w.Feature(buoy);
    }
    // Edge 20 is taken forward (1) and edge 21 in reverse (2). As both start at node 10, reversing
    // the second is what closes the ring.
    TestFeature coverage = MakeFeature("M_COVR", 302, 2003, 3, {{130, 20, 1, 1}, {130, 21, 2, 1}});
    coverage.attributes = {{"CATCOV", "1"}};
    w.Feature(coverage);
    // The writer's state is read before Close, and the file's existence is checked after it.
    const bool written = w.ok();
    w.Close();
    return written && QFile::exists(path);
}

// Rebuilds the GUID the import gives a buoy from agency, feature number, subdivision and cell
// name, so the tests can find an object without searching for it.
GUID Buoy(std::uint32_t fidn)
{
    return ce::MakeObjectGuid(550, fidn, 1, kCell);
}

// Gives an empty string for a null object, a missing attribute or a value that is not text, so a
// failure shows up as a wrong name in the caller's comparison.
std::u16string NameOf(IGeoObject* o)
{
    RefPtr<IGeoAttribute> a;
    Variant v;
    if (!o || FAILED(o->GetAttribute(kObjnam, a.Put())) || FAILED(a->GetValue(&v)) || v.vt != VT_BSTR)
        return {};
    return v.bstrVal;
}

// The fallback has to be a value no test expects. Zero would not do, because 0 is a valid previous
// update number.
std::uint32_t UI4Property(IGeoObject* o, std::int32_t n)
{
    Variant v;
    return o && SUCCEEDED(o->GetProperty(n, &v)) && v.vt == VT_UI4 ? v.ulVal : 0xFFFFFFFFu;
}

// Values copied out during the walk, so results can be compared after the iterator and its objects
// are gone.
struct Walked {
    GUID id;
    std::u16string name;
    std::uint32_t status = 0;
    std::uint32_t previousUpdate = 0;
};

// Walks the version's dataset, which yields just the objects that update changed or deleted. To
// read an object the update left alone, use NameInVersion, which looks it up by GUID.
std::vector<Walked> WalkVersion(IGeoDatabase* db, std::int32_t update)
{
    std::vector<Walked> out;
    RefPtr<IGeoDataSet> version;
    EXPECT_EQ(db->OpenDataSet(ce::MakeVersionKey(kCell, update), version.Put()), S_OK);
    RefPtr<IGeoObjectIterator> it;
    if (!version || FAILED(version->GetObjectIterator(0, 0, it.Put())))
        return out;
    RefPtr<IGeoObject> o;
    while (it->Next(1, o.Put(), nullptr) == S_OK) {
        Walked w;
        o->GetGuid(&w.id);
        w.name = NameOf(o.Get());
        w.status = UI4Property(o.Get(), kObjectPropertyStatus);
        w.previousUpdate = UI4Property(o.Get(), kObjectPropertyPreviousUpdate);
        out.push_back(w);
    }
    return out;
}

// Returns the marker "(none)" when the version or the object cannot be opened, to keep that apart
// from the empty string NameOf gives for an object without a name.
std::u16string NameInVersion(IGeoDatabase* db, std::int32_t update, const GUID& id)
{
    RefPtr<IGeoDataSet> version;
    RefPtr<IGeoObject> o;
    if (db->OpenDataSet(ce::MakeVersionKey(kCell, update), version.Put()) != S_OK ||
        version->GetObject(id, o.Put()) != S_OK)
        return u"(none)";
    return NameOf(o.Get());
}

} // namespace

// Update 1 renames buoy Alpha and deletes Bravo; update 2, imported later on its own, renames Alpha again.
TEST(UpdateVersions, AVersionHoldsWhatItsUpdateChangedOrDeletedAndTheObjectsAsTheyStoodThen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString baseFolder = dir.filePath("base"), firstFolder = dir.filePath("first"),
                  secondFolder = dir.filePath("second");
    // One folder for the base and one for each update, so that an import can be given the second
    // update without the first.
    for (const QString& f : {baseFolder, firstFolder, secondFolder})
        ASSERT_TRUE(QDir().mkpath(f));
    const QString base = QDir(baseFolder).filePath("ZZ5REVIW.000");
    ASSERT_TRUE(WriteBase(base));
    // The fifth value of a change is the S-57 update instruction, 3 to modify and 2 to delete. The
    // sixth is the record version: 2 for Alpha here and 3 in the next update.
    ASSERT_TRUE(cetest::WriteTestUpdate(
        base, QDir(firstFolder).filePath("ZZ5REVIW.001"), kCell, 1, "20240301",
        {{1, kBoylat, 1, 2001, 3, 2, {{kObjnam, "Charlie"}}}, {2, kBoylat, 1, 2002, 2, 2, {}}}));
    ASSERT_TRUE(cetest::WriteTestUpdate(base, QDir(secondFolder).filePath("ZZ5REVIW.002"), kCell, 2,
                                        "20240401", {{1, kBoylat, 1, 2001, 3, 3, {{kObjnam, "Delta"}}}}));
    chartdb::TestDatabase db("Review", {baseFolder, firstFolder});
    ASSERT_TRUE(db.Get());

    // The objects as they are now: Alpha renamed, Bravo gone.
    RefPtr<IGeoObject> now;
    ASSERT_EQ(db->GetObject(Buoy(2001), now.Put()), S_OK);
    EXPECT_EQ(NameOf(now.Get()), u"Charlie");
    EXPECT_NE(db->GetObject(Buoy(2002), now.Put()), S_OK);

    // The base edition's version walks nothing; the first update's holds the renamed buoy as the update left
    // it and the deleted one as it was.
    EXPECT_TRUE(WalkVersion(db.Get(), 0).empty());
    std::vector<Walked> first = WalkVersion(db.Get(), 1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, Buoy(2001));
    EXPECT_EQ(first[0].name, u"Charlie");
    EXPECT_EQ(first[0].status, static_cast<std::uint32_t>(kObjectStatusChanged));
    // The update that left the state being replaced: 0, the base edition, as nothing had touched
    // Alpha before. In version 2 the same property is 1.
    EXPECT_EQ(first[0].previousUpdate, 0u);
    EXPECT_EQ(first[1].id, Buoy(2002));
    EXPECT_EQ(first[1].name, u"Bravo");
    EXPECT_EQ(first[1].status, static_cast<std::uint32_t>(kObjectStatusDeleted));
    // Any object as the base edition had it.
    EXPECT_EQ(NameInVersion(db.Get(), 0, Buoy(2001)), u"Alpha");
    EXPECT_EQ(NameInVersion(db.Get(), 0, Buoy(2002)), u"Bravo");

    // The second update alone: the states the first import kept stay, the second's are added.
    {
        // The block limits the life of the store and the importer, so both are gone before the
        // database is opened again. The importer refers to the store and is declared after it, so
        // it is destroyed first.
        std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(db.Folder(), false);
        ASSERT_TRUE(store);
        ce::Importer importer(*store);
        // An import that returned no results would pass this loop; the count of replaced rows
        // below catches that case.
        for (const ce::ImportResult& r : importer.Import(secondFolder))
            ASSERT_EQ(r.status, ce::ImportResult::Status::Imported) << r.Summary();
        const std::vector<ce::ReplacedFeatureRow> replaced = store->ReplacedFeaturesOfCell(kCell);
        // Alpha and Bravo as update 1 found them, then Alpha as update 2 found it. A second import
        // that rewrote the history would lose the first two.
        ASSERT_EQ(replaced.size(), 3u);
        EXPECT_EQ(replaced[0].updateNumber, 1);
        EXPECT_EQ(replaced[2].updateNumber, 2);
        EXPECT_EQ(replaced[2].feature.guid, Buoy(2001));
        // The stored row carries the number of the update that produced it, and the state replaced
        // here, Charlie, came from update 1.
        EXPECT_EQ(replaced[2].feature.previousUpdate, 1u);
    }
    // Opened again so that the checks below run against a database that has taken in the second
    // import.
    ASSERT_EQ(db->Open(u"Review"), S_OK);
    first = WalkVersion(db.Get(), 1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name, u"Charlie"); // as update 1 left it, not as it is now
    const std::vector<Walked> second = WalkVersion(db.Get(), 2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].name, u"Delta");
    EXPECT_EQ(second[0].status, static_cast<std::uint32_t>(kObjectStatusChanged));
    EXPECT_EQ(second[0].previousUpdate, 1u);
    EXPECT_EQ(NameInVersion(db.Get(), 0, Buoy(2001)), u"Alpha");
    EXPECT_EQ(NameInVersion(db.Get(), 1, Buoy(2001)), u"Charlie");
    EXPECT_EQ(NameInVersion(db.Get(), 2, Buoy(2001)), u"Delta");
    EXPECT_EQ(NameInVersion(db.Get(), 2, Buoy(2002)), u"(none)"); // deleted before
}

namespace {

// Metrics that cannot be decoded give a default point, which equals neither of the positions the
// test expects.
GeoPoint PositionOf(const ce::FeatureRow& row)
{
    ce::MetricsGeometry g;
    return ce::DecodeMetrics(row.metrics.data(), row.metrics.size(), &g) ? g.node.position : GeoPoint{};
}

} // namespace

// An update that moves buoy Bravo through its node alone, without a record of the buoy: the buoy counts as
// changed by it, with its earlier position kept.
TEST(UpdateVersions, AnObjectMovedThroughItsNodeIsChangedByTheUpdate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString baseFolder = dir.filePath("base"), firstFolder = dir.filePath("first");
    ASSERT_TRUE(QDir().mkpath(baseFolder) && QDir().mkpath(firstFolder));
    const QString base = QDir(baseFolder).filePath("ZZ5REVIW.000");
    ASSERT_TRUE(WriteBase(base));
    // The list of feature changes is empty. The single node change names record 2 of type 110,
    // Bravo's node, with record version 2 and a new position.
    ASSERT_TRUE(cetest::WriteTestUpdate(base, QDir(firstFolder).filePath("ZZ5REVIW.001"), kCell, 1,
                                        "20240301", {}, {{110, 2, 2, 10.35, 54.35}}));
    chartdb::TestDatabase db("Review", {baseFolder, firstFolder});
    ASSERT_TRUE(db.Get());
    std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(db.Folder(), false);
    ASSERT_TRUE(store);
    const std::optional<ce::FeatureRow> now = store->FeatureByGuid(Buoy(2002));
    ASSERT_TRUE(now);
    EXPECT_EQ(PositionOf(*now), (GeoPoint{deg2nrm(10.35), deg2nrm(54.35)}));
    // Marked as coming from update 1 although the update file has no record of the buoy.
    EXPECT_EQ(now->previousUpdate, 1u);

    const std::vector<ce::FeatureVersionRow> changes = store->FeatureVersionsOfCell(kCell);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].guid, Buoy(2002));
    // The same number as the S-57 instruction to modify: the move is recorded as a change and not
    // as a deletion followed by an insertion.
    EXPECT_EQ(changes[0].operation, 3);
    const std::vector<ce::ReplacedFeatureRow> replaced = store->ReplacedFeaturesOfCell(kCell);
    ASSERT_EQ(replaced.size(), 1u);
    // The kept state has the geometry from before the move, not just the attributes, which did not
    // change.
    EXPECT_EQ(PositionOf(replaced[0].feature), (GeoPoint{deg2nrm(10.3), deg2nrm(54.3)}));

    const std::vector<Walked> first = WalkVersion(db.Get(), 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].name, u"Bravo");
    EXPECT_EQ(first[0].status, static_cast<std::uint32_t>(kObjectStatusChanged));
}
