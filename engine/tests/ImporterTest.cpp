// Importing S-57 cells: a cell written here with GDAL's S-57 writer, checked feature by feature, and the
// damaged files that must be refused without leaving anything behind.
#include "engine/import/Importer.h"

#include "engine/import/S57Reader.h"
#include "engine/import/S57Values.h"
#include "engine/store/ObjectId.h"
#include "engine/tests/TestCellWriter.h"
#include "engine/tests/TestUpdateWriter.h"
#include "platform/geodesy/cmgbase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace ce;
using cetest::MakeFeature;
using cetest::PrimitiveRef;
using cetest::TestCellWriter;
using cetest::TestFeature;

namespace {

// Writes small S-57 cells into a temporary folder, imports them and compares what the ChartStore
// then holds with the literals they were written from. The fixture opens a new store and writes
// ZZ5TEST1.000 before each test; the test runs an Importer on that store and looks features up by
// GUIDs built from agency, FIDN, FIDS and cell name. Geometry and attributes are stored as encoded
// bytes, which the fixture's helpers decode first. A change to WriteTestCell therefore has to be
// carried into the expectations of several tests. Further tests import damaged copies, an update
// file and a whole folder.
constexpr const char* kLightName = "0226000003E90001"; // AGEN 550, FIDN 1001, FIDS 1

// A small cell: a light, a beacon carrying it, soundings, a depth area with a hole (one of its edges
// used in reverse and masked), a coastline across 180 degrees, the coverage and an aggregate.
bool WriteTestCell(const QString& path)
{
    // These values come back in ImportsTheDatasetRecord. The issue date and the update application
    // date differ by one day, so mixing them up would show.
    TestCellWriter w(path, {"S57_CSCL=12000", "S57_INTU=5", "S57_AGEN=550", "S57_EDTN=3", "S57_UPDN=0",
                            "S57_ISDT=20240102", "S57_UADT=20240101"});
    if (!w.ok())
        return false;
    w.IsolatedNode(1, "POINT (10.5 54.25)");
    // One node record holding two soundings, with the depth as the third coordinate.
    w.IsolatedNode(2, "MULTIPOINT Z ((10.1 54.1 3.5),(10.3 54.3 7.2))");
    w.IsolatedNode(3, "POINT (10.6 54.3)");
    w.ConnectedNode(10, 10, 54);
    w.ConnectedNode(11, 11, 55);
    w.ConnectedNode(12, 10.2, 54.6);
    w.ConnectedNode(13, 179.5, 54);
    w.ConnectedNode(14, -179.5, 54.1);
    // Edges 20 and 21 both run from node 10 to node 11, one by way of (11,54) and the other by way
    // of (10,55). They close into a square only when one of them is walked backwards, which is why
    // the areas below use edge 21 in reverse.
    w.Edge(20, 10, 11, {{11, 54}});
    w.Edge(21, 10, 11, {{10, 55}});
    // Starts and ends at node 12, so this single edge is a closed ring. It lies inside the square
    // and serves as the hole.
    w.Edge(22, 12, 12, {{10.4, 54.6}, {10.4, 54.8}});
    // The last segment goes from 179.9 to -179.5 and so crosses 180 degrees.
    w.Edge(23, 13, 14, {{179.9, 54.05}});

    // After the acronym come the object class code, the FIDN, the primitive type (1 point, 2 line,
    // 3 area, 255 none) and the spatial records used, where 110 is an isolated node and 130 an
    // edge.
    TestFeature light = MakeFeature("LIGHTS", 75, 1001, 1, {{110, 1}});
    // Chosen to cover the different value types: lists, a short and a long integer, text, a real
    // number, a full date and a date without a year.
    light.attributes = {{"COLOUR", "1,3"},        {"CATLIT", "1"},    {"LITCHR", "2"},
                        {"OBJNAM", "Test light"}, {"VALNMR", "12.5"}, {"DATSTA", "20200115"},
                        {"PERSTA", "--0401"},     {"SCAMIN", "90000"}};
    w.Feature(light);
    TestFeature beacon = MakeFeature("BCNLAT", 7, 1002, 1, {{110, 3}});
    beacon.attributes = {{"BCNSHP", "1"}};
    // The reference names the light, and the entry at the same position in rind gives the kind of
    // relation. The Relations test expects it with the beacon as parent and kind 2.
    beacon.lnamRefs = {kLightName};
    beacon.rind = {2};
    w.Feature(beacon);
    w.Feature(MakeFeature("SOUNDG", 129, 1003, 1, {{110, 2}}));
    // After the edge number come orientation (2 is reverse), usage (1 is the outer boundary, 2 an
    // inner one) and mask (1 hides the edge, 255 leaves it unmasked). Edge 21 is therefore
    // reversed and hidden, and edge 22 is the hole.
    TestFeature area =
        MakeFeature("DEPARE", 42, 1004, 3, {{130, 20, 1, 1, 255}, {130, 21, 2, 1, 1}, {130, 22, 1, 2, 255}});
    area.attributes = {{"DRVAL1", "5"}, {"DRVAL2", "10"}};
    w.Feature(area);
    w.Feature(MakeFeature("COALNE", 30, 1005, 2, {{130, 23, 1}}));
    // Uses the same square as the depth area but leaves out the hole, so its outline is one plain
    // polygon.
    TestFeature coverage = MakeFeature("M_COVR", 302, 1006, 3, {{130, 20, 1, 1}, {130, 21, 2, 1}});
    coverage.attributes = {{"CATCOV", "1"}};
    w.Feature(coverage);
    TestFeature aggregate = MakeFeature("C_AGGR", 400, 1007, 255, {});
    // The second name is the beacon: hexadecimal 3EA is FIDN 1002.
    aggregate.lnamRefs = {kLightName, "0226000003EA0001"};
    aggregate.rind = {3, 3};
    aggregate.attributes = {{"OBJNAM", "Group"}};
    w.Feature(aggregate);
    // The writer's status is read while it is still open, and the file is looked for only after
    // Close, so a caller that gets true has a finished file to import.
    const bool written = w.ok();
    w.Close();
    return written && QFile::exists(path);
}

// Agency, FIDS and cell name are fixed, so these ids match features of ZZ5TEST1 only, not those of
// the other cells written here.
GUID ObjectId(std::uint32_t fidn)
{
    return MakeObjectGuid(550, fidn, 1, "ZZ5TEST1");
}

// Turns degrees into the unit of the stored positions by the same deg2nrm conversion, so that
// points can be compared for equality.
GeoPoint Eu(double lon, double lat)
{
    return {deg2nrm(lon), deg2nrm(lat)};
}

// The result points into the list, so the list must outlive it; tests keep the decoded list in a
// variable for that reason. Null means that the attribute is absent.
const Variant* Attribute(const BlobAttributes& list, std::int32_t code)
{
    for (const auto& a : list)
        if (a.code == code)
            return &a.value;
    return nullptr;
}

// A value of another type, or one without an array, gives an empty list. The tests compare with
// lists that are not empty, so a wrong type still fails there instead of being copied as shorts.
std::vector<std::int16_t> ShortList(const Variant& v)
{
    std::vector<std::int16_t> out;
    if (v.vt != (VT_ARRAY | VT_I2) || !v.parray)
        return out;
    out.resize(v.parray->ElementCount());
    std::memcpy(out.data(), v.parray->data.data(), out.size() * 2);
    return out;
}

class ImporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        store_ = ChartStore::Open(dir_.filePath("db"), true);
        ASSERT_TRUE(store_);
        QDir().mkpath(dir_.filePath("in"));
        cell_ = dir_.filePath("in/ZZ5TEST1.000");
        ASSERT_TRUE(WriteTestCell(cell_));
    }

    // Nothing of a refused import may remain: no dataset, no stored files, no staging folders.
    void ExpectNothingLeft(const std::string& cell)
    {
        EXPECT_FALSE(store_->DatasetByCell(cell));
        const QDir cells(dir_.filePath("db/cells"));
        EXPECT_FALSE(cells.exists(QString::fromStdString(cell)));
        // Hidden entries are listed as well, since a staging folder whose name starts with a dot
        // would otherwise go unnoticed.
        EXPECT_TRUE(cells.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .filter(QStringLiteral(".staging"))
                        .isEmpty());
    }

    // Uses EXPECT because fatal gtest assertions need a function returning void. A missing feature
    // marks the test as failed and yields an empty row, so the caller carries on without reading
    // an empty optional. The two decoding helpers below work the same way.
    FeatureRow Feature(std::uint32_t fidn)
    {
        const auto f = store_->FeatureByGuid(ObjectId(fidn));
        EXPECT_TRUE(f) << fidn;
        return f.value_or(FeatureRow{});
    }

    MetricsGeometry Geometry(const FeatureRow& f)
    {
        MetricsGeometry g;
        EXPECT_TRUE(DecodeMetrics(f.metrics.data(), f.metrics.size(), &g));
        return g;
    }

    BlobAttributes Attributes(const FeatureRow& f)
    {
        BlobAttributes a;
        EXPECT_TRUE(DecodeAttributeList(f.attributes.data(), f.attributes.size(), &a));
        return a;
    }

    // Declared before store_, so it is destroyed after it: the store is closed before the
    // temporary folder is deleted from under it.
    QTemporaryDir dir_;
    std::unique_ptr<ChartStore> store_;
    QString cell_;
};

TEST_F(ImporterTest, ImportsTheDatasetRecord)
{
    Importer importer(*store_);
    const ImportResult r = importer.ImportCell(cell_);
    ASSERT_EQ(r.status, ImportResult::Status::Imported) << r.error;
    EXPECT_EQ(r.edition, 3);
    EXPECT_EQ(r.update, 0);
    // The light, beacon, soundings, depth area, coastline, coverage and aggregate.
    EXPECT_EQ(r.featureCount, 7);
    EXPECT_EQ(r.classCounts.at("DEPARE"), 1);
    EXPECT_EQ(r.Summary(), "ZZ5TEST1.000: imported edition 3 update 0, 7 features");

    const auto d = store_->DatasetByKey(MakeDatasetKey("ZZ5TEST1"));
    ASSERT_TRUE(d);
    const auto record = DatasetRecord::Decode(d->record.data(), d->record.size());
    ASSERT_TRUE(record);
    // This is the square of the coverage. The coastline near 180 degrees lies outside it, so the
    // bounds cannot be the union of all features.
    EXPECT_EQ(record->bounds, (GeoRect{deg2nrm(10), deg2nrm(54), deg2nrm(11), deg2nrm(55)}));
    EXPECT_EQ(record->compilationScale, 12000u);
    // One more than the INTU value of 5 written to the cell, which intendedUsage below holds
    // unchanged.
    EXPECT_EQ(record->usageBand, 6);
    EXPECT_EQ(record->edition, 3);
    EXPECT_EQ(record->updateNumber, 0);
    EXPECT_EQ(record->issueDate, FileTimeFromDate(2024, 1, 2));
    EXPECT_EQ(record->updateApplicationDate, FileTimeFromDate(2024, 1, 1));
    EXPECT_EQ(record->auxiliaryMarker, 0);
    EXPECT_EQ(record->producingAgency, 550);
    EXPECT_EQ(record->sourceAgency, 550);
    EXPECT_EQ(record->layerCode, 0u);
    EXPECT_EQ(record->sourceFileName, "ZZ5TEST1.000");
    EXPECT_EQ(record->datasetFileName, "ZZ5TEST1.000");
    EXPECT_EQ(record->intendedUsage, 5);

    // The coverage: one polygon, no hole, closed outline through the four corners.
    Variant coverage;
    ASSERT_EQ(store_->DatasetProperty(d->key, kDatasetPropCoverage, &coverage), S_OK);
    std::vector<std::int32_t> words(coverage.parray->ElementCount());
    std::memcpy(words.data(), coverage.parray->data.data(), words.size() * 4);
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ(words[1], 1);
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(words[3], 5);
    // Four leading words, the fourth being the point count, then two words for each point: 4 + 2 *
    // 5 = 14. The fifth point repeats the first corner to close the outline.
    EXPECT_EQ(words.size(), 4u + 2 * 5);
    EXPECT_EQ(QDir(importer.CellFolder("ZZ5TEST1")).entryList(QDir::Files), QStringList{"ZZ5TEST1.000"});
}

TEST_F(ImporterTest, AttributesHaveTheEngineValueTypes)
{
    Importer importer(*store_);
    ASSERT_FALSE(importer.ImportCell(cell_).Refused());
    const FeatureRow light = Feature(1001);
    EXPECT_EQ(light.objl, 75);
    // SCAMIN is held in the row itself as well as in the attribute list. Its 90000 does not fit
    // into 16 bits, and attribute 133 is expected as VT_I4, while LITCHR is a VT_I2.
    EXPECT_EQ(light.scamin, 90000);
    const BlobAttributes a = Attributes(light);
    struct Case {
        std::int32_t code;
        VARTYPE vt;
    } cases[] = {{75, VT_ARRAY | VT_I2}, {37, VT_ARRAY | VT_I2}, {107, VT_I2},   {116, VT_BSTR},
                 {178, VT_R8},           {86, VT_DATE},          {119, VT_DATE}, {133, VT_I4}};
    for (const Case& c : cases) {
        const Variant* v = Attribute(a, c.code);
        ASSERT_TRUE(v) << c.code;
        EXPECT_EQ(v->vt, c.vt) << c.code;
    }
    EXPECT_EQ(ShortList(*Attribute(a, 75)), (std::vector<std::int16_t>{1, 3}));
    // A single value still arrives as a list, because the type follows the attribute and not the
    // number of values in the cell.
    EXPECT_EQ(ShortList(*Attribute(a, 37)), (std::vector<std::int16_t>{1}));
    EXPECT_EQ(Attribute(a, 107)->iVal, 2);
    EXPECT_EQ(Attribute(a, 116)->bstrVal, u"Test light");
    EXPECT_EQ(Attribute(a, 178)->dblVal, 12.5);
    EXPECT_EQ(FlaggedDateFlags(Attribute(a, 86)->date), 0x06);
    EXPECT_EQ(FlaggedDateFlags(Attribute(a, 119)->date), 0x26);
    // PERSTA was written as --0401, without a year, and is expected on 1 April 2000. The cast
    // keeps just the whole days of the OLE date, so a fraction of a day does not affect the
    // comparison.
    EXPECT_EQ(static_cast<std::int64_t>(Attribute(a, 119)->date),
              static_cast<std::int64_t>(OleDateFromCivil(2000, 4, 1)));
    EXPECT_FALSE(Attribute(a, 79)); // absent attributes stay absent
}

TEST_F(ImporterTest, GeometryFromThePrimitives)
{
    Importer importer(*store_);
    ASSERT_FALSE(importer.ImportCell(cell_).Refused());

    // A point with its node's identity.
    const MetricsGeometry light = Geometry(Feature(1001));
    ASSERT_EQ(light.type, kGeoMetricsNode);
    EXPECT_EQ(light.node.position, Eu(10.5, 54.25));
    // The id is made from the record type, record number and cell name, so it identifies the node
    // itself and not the light placed on it.
    EXPECT_EQ(light.node.id, MakePrimitiveGuid(110, 1, "ZZ5TEST1"));

    // Soundings: one point set with the depths.
    const FeatureRow soundingRow = Feature(1003);
    EXPECT_EQ(soundingRow.geomKind, kGeoMetricsPoints3D);
    const MetricsGeometry soundings = Geometry(soundingRow);
    ASSERT_EQ(soundings.type, kGeoMetricsPoints3D);
    ASSERT_EQ(soundings.pointSet.points.size(), 2u);
    EXPECT_DOUBLE_EQ(soundings.pointSet.points[0].z, 3.5);
    EXPECT_DOUBLE_EQ(soundings.pointSet.points[1].z, 7.2);
    EXPECT_EQ((GeoPoint{soundings.pointSet.points[1].lon, soundings.pointSet.points[1].lat}), Eu(10.3, 54.3));

    // The depth area: one face, its outer ring of two edges (the second reversed and masked), the hole.
    const MetricsGeometry area = Geometry(Feature(1004));
    ASSERT_EQ(area.type, kGeoMetricsArea);
    ASSERT_EQ(area.faces.size(), 1u);
    ASSERT_EQ(area.faces[0].rings.size(), 2u);
    const MetricsRing& outer = area.faces[0].rings[0];
    ASSERT_EQ(outer.edges.size(), 2u);
    EXPECT_EQ(outer.word, 0);
    EXPECT_EQ(outer.edges[0].word, kEdgeWordShown);
    // Only the reversed bit: the shown bit is missing because the edge was written as masked.
    EXPECT_EQ(outer.edges[1].word, kEdgeWordReversed);
    EXPECT_EQ(outer.edges[0].points, (std::vector<GeoPoint>{Eu(10, 54), Eu(11, 54), Eu(11, 55)}));
    // The points stay in the order the edge was written, from node 10 to node 11. Code that
    // follows the ring has to walk them backwards when the reversed bit is set.
    EXPECT_EQ(outer.edges[1].points, (std::vector<GeoPoint>{Eu(10, 54), Eu(10, 55), Eu(11, 55)}));
    EXPECT_EQ(outer.edges[0].id, MakePrimitiveGuid(130, 20, "ZZ5TEST1"));
    EXPECT_EQ(outer.bounds, (GeoRect{deg2nrm(10), deg2nrm(54), deg2nrm(11), deg2nrm(55)}));
    const MetricsRing& hole = area.faces[0].rings[1];
    EXPECT_EQ(hole.word, kRingWordInner);
    ASSERT_EQ(hole.edges.size(), 1u);
    EXPECT_EQ(hole.edges[0].word, kEdgeWordInnerRing | kEdgeWordShown);
    // Node 12, the two points between, and node 12 again.
    EXPECT_EQ(hole.edges[0].points.size(), 4u);

    // Without geometry: no blob, no bounds.
    const FeatureRow aggregate = Feature(1007);
    EXPECT_EQ(aggregate.geomKind, kGeoMetricsNone);
    EXPECT_TRUE(aggregate.metrics.empty());
    EXPECT_FALSE(aggregate.hasBounds);
}

TEST_F(ImporterTest, FeatureAcross180IsFoundOnBothSides)
{
    Importer importer(*store_);
    ASSERT_FALSE(importer.ImportCell(cell_).Refused());
    const FeatureRow coast = Feature(1005);
    ASSERT_TRUE(coast.hasBounds);
    // A west side greater than the east side marks a box across 180 degrees, here from 179.5 to
    // -179.5.
    EXPECT_GT(coast.bounds.west, coast.bounds.east);
    // The third rectangle crosses 180 degrees itself, so its west is also greater than its east.
    // The last one, 170 to 171, lies between -179.5 and 179.5: a search that took the coastline's
    // box as running from the smaller to the larger longitude would wrongly find it.
    struct Case {
        const char* what;
        GeoRect rect;
        bool found;
    } cases[] = {
        {"east of 180", {deg2nrm(179.6), deg2nrm(53.9), deg2nrm(179.8), deg2nrm(54.2)}, true},
        {"west of 180", {deg2nrm(-179.8), deg2nrm(53.9), deg2nrm(-179.6), deg2nrm(54.2)}, true},
        {"across 180", {deg2nrm(179), deg2nrm(53), deg2nrm(-179), deg2nrm(55)}, true},
        {"far away", {deg2nrm(170), deg2nrm(53), deg2nrm(171), deg2nrm(55)}, false},
    };
    for (const Case& c : cases) {
        bool found = false;
        for (const FeatureRow& f : store_->FeaturesInRect(c.rect))
            found = found || f.guid == coast.guid;
        EXPECT_EQ(found, c.found) << c.what;
    }
}

TEST_F(ImporterTest, Relations)
{
    Importer importer(*store_);
    ASSERT_FALSE(importer.ImportCell(cell_).Refused());
    const auto relations = store_->RelationsOf(ObjectId(1001));
    bool master = false, aggregate = false;
    for (const RelationRow& r : relations) {
        // The parent is the feature that held the reference and the child the one it named; kind
        // is the rind value written with it.
        master = master || (r.parent == ObjectId(1002) && r.child == ObjectId(1001) && r.kind == 2);
        aggregate = aggregate || (r.parent == ObjectId(1007) && r.child == ObjectId(1001) && r.kind == 3);
    }
    EXPECT_TRUE(master);
    EXPECT_TRUE(aggregate);
    // Beacon to light, aggregate to light and aggregate to beacon.
    EXPECT_EQ(store_->RelationsOfDataset(MakeDatasetKey("ZZ5TEST1")).size(), 3u);
}

TEST_F(ImporterTest, ReimportReplacesTheCell)
{
    Importer importer(*store_);
    ASSERT_FALSE(importer.ImportCell(cell_).Refused());
    // If the second import added to the first instead of replacing it, the counts below would
    // double to 14 features and 6 relations.
    ASSERT_FALSE(importer.ImportCell(cell_).Refused());
    EXPECT_EQ(store_->CurrentDatasetKeys().size(), 1u);
    EXPECT_EQ(store_->FeatureCount(MakeDatasetKey("ZZ5TEST1")), 7);
    EXPECT_EQ(store_->RelationsOfDataset(MakeDatasetKey("ZZ5TEST1")).size(), 3u);
}

// Damaged input is refused with a clear reason; nothing stays behind and the database stays usable.
TEST_F(ImporterTest, RefusesDamagedFiles)
{
    QFile good(cell_);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // Each copy has a cell name of its own, so the check for leftovers looks at exactly that cell.
    // The last two rows hold the undamaged bytes and must be refused for their file names: a wrong
    // extension, and an update number without its base cell. The reason is a part of the message,
    // not the whole text.
    struct Case {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"ZZ5TRUNC.000", bytes.left(bytes.size() - 7), "truncated"}, // inside the last record
        {"ZZ5SHORT.000", bytes.left(30), "truncated"},
        {"ZZ5HALF.000", bytes.left(bytes.size() / 2 + 5), "truncated"},
        {"ZZ5GARBA.000", QByteArray(5000, '\x5a'), "not an ISO 8211 file"},
        {"ZZ5EMPTY.000", QByteArray(), "not an ISO 8211 file"},
        {"ZZ5WRONG.abc", bytes, "extension"},
        {"ZZ5ALONE.001", bytes, "does not hold"},
    };
    Importer importer(*store_);
    for (const Case& c : cases) {
        const QString path = dir_.filePath(QStringLiteral("in/") + c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closed before the import so that the bytes are on disk when the importer opens the file.
        f.close();
        const ImportResult r = importer.ImportCell(path);
        EXPECT_TRUE(r.Refused()) << c.name;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
        // Position 0 means that the summary must begin with the plain file name, not just contain
        // it.
        EXPECT_EQ(r.Summary().find(std::string(c.name) + ": refused: "), 0u) << r.Summary();
        ExpectNothingLeft(QFileInfo(path).completeBaseName().toStdString());
    }
    EXPECT_TRUE(importer.ImportCell(dir_.filePath("in/missing.000")).Refused());

    // A descriptive record whose first field runs past its end, read by the driver (the way a cell goes that
    // the direct reader does not take): the driver's refusal names the cell file, not where it was staged.
    QByteArray badHeader = bytes;
    // An ISO 8211 leader is 24 bytes long and gives, as digits, the size of the length field at
    // 20, of the position field at 21 and of the tag at 23. The loop overwrites the length and
    // position of the first directory entry with nines. With sizes 3, 4 and 4, for example, these
    // are bytes 28 to 34.
    const int tagSize = bytes[23] - '0';
    for (int i = 0; i < bytes[20] - '0' + bytes[21] - '0'; ++i)
        badHeader[24 + tagSize + i] = '9';
    const QString header = dir_.filePath(QStringLiteral("in/ZZ5HEADR.000"));
    QFile f(header);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(badHeader);
    f.close();
    // The read path is a static setting that later imports would share, so it is put back right
    // after this import, before any check can fail.
    S57Reader::SetReadPath(S57ReadPath::Gdal);
    const ImportResult refused = importer.ImportCell(header);
    S57Reader::SetReadPath(S57ReadPath::Direct);
    EXPECT_TRUE(refused.Refused());
    EXPECT_NE(refused.error.find("Header record invalid on DDF file `ZZ5HEADR.000'"), std::string::npos)
        << refused.error;
    ExpectNothingLeft("ZZ5HEADR");
    // Still usable.
    EXPECT_EQ(importer.ImportCell(cell_).status, ImportResult::Status::Imported);
    // One dataset in total also shows that none of the refused files became one.
    EXPECT_EQ(store_->CurrentDatasetKeys().size(), 1u);
}

// An update may delete only an attribute the object holds: deleting one it does not hold fails S-58 check 33
// and the update is refused; deleting one it holds is applied.
TEST_F(ImporterTest, AnUpdateDeletingAnAttributeTheObjectLacksIsRefused)
{
    constexpr int kObjnam = 116;
    // The first number of each change is the record number, which follows the order in which the
    // features are written below: buoy 1, light 2, coverage 3. It returns as RCID=3 in the refusal
    // text, so a feature inserted earlier would break these rows. The byte 0x7f is the S-57 delete
    // character, which removes the attribute instead of setting it.
    const struct {
        const char* what;
        cetest::TestFeatureChange change;
        const char* refusal; // empty: applied
    } cases[] = {
        {"the coverage's name, which it lacks", {3, 302, 3, 2003, 3, 2, {{kObjnam, "\x7f"}}},
         "update 1 refused: [S58-33] Attribute update does not refer to valid record NAME and attribute "
         "label/code (RCNM=100,RCID=3, attribute 116)"},
        {"the buoy's name, which it holds", {1, 17, 1, 2001, 3, 2, {{kObjnam, "\x7f"}}}, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cell = "ZZ5ATTD" + std::to_string(++n);
        // A folder for each case keeps the base and its update side by side and apart from the
        // other case. ImportCell is given just the base path and picks up the .001 file from
        // there.
        const QString folder = dir_.filePath(QString::fromStdString("del" + cell));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString base = QDir(folder).filePath(QString::fromStdString(cell + ".000"));
        {
            // There is no Close call here: the writer goes out of scope with this block, before
            // the base is used for the update and imported.
            TestCellWriter w(base, {"S57_CSCL=12000", "S57_INTU=5", "S57_AGEN=550", "S57_EDTN=1", "S57_UPDN=0",
                                    "S57_ISDT=20240102", "S57_UADT=20240101"});
            ASSERT_TRUE(w.ok());
            w.IsolatedNode(1, "POINT (10.5 54.5)");
            w.ConnectedNode(10, 10, 54);
            w.ConnectedNode(11, 11, 55);
            w.Edge(20, 10, 11, {{11, 54}});
            w.Edge(21, 10, 11, {{10, 55}});
            TestFeature buoy = MakeFeature("BOYLAT", 17, 2001, 1, {{110, 1}});
            buoy.attributes = {{"BOYSHP", "2"}, {"COLOUR", "4"}, {"OBJNAM", "Alpha"}};
            w.Feature(buoy);
            TestFeature light = MakeFeature("LIGHTS", 75, 2002, 1, {{110, 1}});
            light.attributes = {{"COLOUR", "3"}};
            w.Feature(light);
            TestFeature coverage = MakeFeature("M_COVR", 302, 2003, 3, {{130, 20, 1, 1}, {130, 21, 2, 1}});
            coverage.attributes = {{"CATCOV", "1"}};
            w.Feature(coverage);
            ASSERT_TRUE(w.ok());
        }
        ASSERT_TRUE(cetest::WriteTestUpdate(base, QDir(folder).filePath(QString::fromStdString(cell + ".001")),
                                            cell, 1, "20240301", {c.change}));
        Importer importer(*store_);
        const ImportResult r = importer.ImportCell(base);
        if (*c.refusal) {
            // Refusing the update does not refuse the cell: the base is still imported, and the
            // reason is listed in refusals.
            EXPECT_EQ(r.status, ImportResult::Status::ImportedWithoutUpdates) << r.Summary();
            EXPECT_EQ(r.refusals, std::vector<std::string>{c.refusal});
        } else {
            EXPECT_EQ(r.status, ImportResult::Status::Imported) << r.Summary();
            EXPECT_EQ(r.update, 1);
        }
    }
}

TEST_F(ImporterTest, FolderImport)
{
    // The same bytes under a second file name must become a dataset of their own, so two keys are
    // expected at the end.
    QFile::copy(cell_, dir_.filePath("in/ZZ5TEST2.000"));
    QFile catalogue(dir_.filePath("in/CATALOG.031"));
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
    // Not valid chart data, yet just two results are expected below: a folder import passes over
    // the catalogue instead of reporting it as refused.
    catalogue.write("not a cell");
    catalogue.close();
    Importer importer(*store_);
    const auto results = importer.Import(dir_.filePath("in"));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results)
        EXPECT_EQ(r.status, ImportResult::Status::Imported) << r.Summary();
    EXPECT_EQ(store_->CurrentDatasetKeys().size(), 2u);
}

} // namespace
