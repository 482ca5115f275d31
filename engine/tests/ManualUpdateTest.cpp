// Manual updates of an imported database: added, changed, moved, deleted and hidden objects seen through the
// database with their status, marked in the portrayal, kept over a reopening and a re-import, taken back one
// by one; the imported cell data stays as it was; bad requests and a damaged update file are refused.
#include "engine/IEnumGeoObjectRelations.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IManualUpdate.h"
#include "engine/core/ManualUpdateOverlay.h"
#include "engine/present/ManualUpdateMarking.h"
#include "engine/present/PortrayalLibrary.h"
#include "engine/present/S57Codes.h"
#include "engine/store/ManualUpdateStore.h"
#include "engine/store/ObjectId.h"
#include "platform/geodesy/cmgbase.h"

#include "ChartDatabases.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace dc = demochart;
namespace s = present::s57;

namespace {

// Follows manual updates from the request to the file and back. Requests go in through
// IManualUpdate, show in the database only after CommitUpdates, and are withdrawn by
// RejectUpdates. The outcome is read in three ways: through the open database, through
// ManualUpdateStore on the same folder, and through ChartStore, where the imported cell must be
// unchanged. Further tests give the store files written by hand, the portrayal a bare feature and
// the standing check a cell built in memory, so those parts are tested without a database.
const GUID kApproachKeyManualUpdateTest = ce::MakeDatasetKey(dc::kApproachCellName);

// Hands out the objects themselves, in the iterator's order, and ends at the first call that does
// not return S_OK.
std::vector<RefPtr<IGeoObject>> ObjectsOfManualUpdateTest(IGeoDatabase* db, std::int32_t objl)
{
    std::vector<RefPtr<IGeoObject>> out;
    RefPtr<IGeoDataSet> ds;
    EXPECT_EQ(db->OpenDataSet(kApproachKeyManualUpdateTest, ds.Put()), S_OK);
    RefPtr<IGeoObjectIterator> it;
    EXPECT_EQ(ds->GetObjectIterator(objl, 0, it.Put()), S_OK);
    RefPtr<IGeoObject> o;
    while (it->Next(1, o.Put(), nullptr) == S_OK)
        out.push_back(o);
    return out;
}

GUID GuidOf(IGeoObject* o)
{
    GUID id;
    EXPECT_EQ(o->GetGuid(&id), S_OK);
    return id;
}

// Gives 0xFFFFFFFF for an object the database does not have. That value has every bit set, so
// absence is tested by comparing the whole value and not by masking one flag.
std::uint32_t StatusOf(IGeoDatabase* db, const GUID& id)
{
    RefPtr<IGeoObject> o;
    if (db->GetObject(id, o.Put()) != S_OK)
        return 0xFFFFFFFFu;
    Variant v;
    EXPECT_EQ(o->GetProperty(kObjectPropertyStatus, &v), S_OK);
    return v.ulVal;
}

// Takes degrees and converts them to the engine's units before encoding. The caller destroys the
// array.
SAFEARRAY* PointMetricsManualUpdateTest(double lon, double lat)
{
    ce::MetricsGeometry g;
    g.type = kGeoMetricsNode;
    g.node.position = GeoPoint{deg2nrm(lon), deg2nrm(lat)};
    const ce::Bytes bytes = ce::EncodeMetrics(g);
    SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), a->data.begin());
    return a;
}

// Reads the position by decoding the object's metrics blob, so it also covers the encoding. The
// blob belongs to this function, which destroys it; only node geometries give a meaningful result,
// as node.position is what is returned.
GeoPoint PositionOf(IGeoDatabase* db, const GUID& id)
{
    RefPtr<IGeoObject> o;
    EXPECT_EQ(db->GetObject(id, o.Put()), S_OK);
    SAFEARRAY* blob = nullptr;
    EXPECT_EQ(o->GetMetricsBlob(&blob), S_OK);
    ce::MetricsGeometry g;
    EXPECT_TRUE(blob && ce::DecodeMetrics(blob->data.data(), blob->data.size(), &g));
    SafeArrayDestroy(blob);
    return g.node.position;
}

RefPtr<IManualUpdate> UpdatesOf(IGeoDatabase* db)
{
    RefPtr<IManualUpdate> updates;
    EXPECT_EQ(db->QueryInterface(IID_IManualUpdate, updates.PutVoid()), S_OK);
    return updates;
}

// Runs the feature through the portrayal tables with default settings and an empty context, and
// lists the library symbols and line styles used, in the order of the instructions.
std::vector<std::string> SymbolsOf(const RenderFeature& f)
{
    const present::PortrayalLibrary& library = present::PortrayalLibrary::Builtin();
    present::DisplaySettings settings;
    const present::Portrayal p = present::PortrayByTables(library, f, settings, present::FeatureContext{});
    std::vector<std::string> names;
    for (const present::Instruction& in : p.instructions) {
        // A negative index means that the instruction names no library drawing, and it must not be
        // used on Symbols().
        if (in.op == present::Op::Symbol && in.librarySymbol >= 0)
            names.push_back(library.Symbols()[in.librarySymbol].name);
        if (in.op == present::Op::Line && in.librarySymbol >= 0)
            names.push_back(library.Symbols()[in.librarySymbol].name);
    }
    return names;
}

bool Has(const std::vector<std::string>& v, const char* name)
{
    return std::find(v.begin(), v.end(), name) != v.end();
}

TEST(ManualUpdates, AddMoveChangeDeleteAreSeenKeptAndTakenBack)
{
    chartdb::TestDatabase demo("Demo", chartdb::DemoCells());
    ASSERT_TRUE(demo.Get());
    const auto lights = ObjectsOfManualUpdateTest(demo.Get(), s::LIGHTS);
    const auto wrecks = ObjectsOfManualUpdateTest(demo.Get(), s::WRECKS);
    ASSERT_FALSE(lights.empty());
    ASSERT_FALSE(wrecks.empty());
    const GUID light = GuidOf(lights.front().Get());
    const GUID wreck = GuidOf(wrecks.front().Get());
    const GeoPoint lightWas = PositionOf(demo.Get(), light);
    // Reads the wreck straight from the imported cell before any update is made, for comparison at
    // the end. The store is local to the lambda and is let go before the updates begin.
    const std::optional<ce::FeatureRow> storedWreck = [&] {
        auto store = ce::ChartStore::Open(demo.Folder(), false);
        return store->FeatureByGuid(wreck);
    }();
    ASSERT_TRUE(storedWreck);

    RefPtr<IManualUpdate> updates = UpdatesOf(demo.Get());
    ASSERT_TRUE(updates);
    // A lateral buoy, a light moved, the wreck's name changed and then the wreck deleted, a note on each.
    std::int32_t codes[] = {s::OBJNAM, 45003};
    // Values and codes pair up by position, and the count of 2 in the struct must match both
    // arrays.
    Variant values[] = {Variant::Bstr(u"New buoy"), Variant::Bstr(u"NtM 12/26")};
    const GeoAttributeArrays buoyAttributes{values, codes, 2, 0};
    SAFEARRAY* buoyAt = PointMetricsManualUpdateTest(dc::kBuoy1.lon + 0.002, dc::kBuoy1.lat);
    SAFEARRAY* lightTo =
        PointMetricsManualUpdateTest(dc::kSectorLight.lon + 0.001, dc::kSectorLight.lat + 0.001);
    // For an addition the identifier handed back names both the update and the new object. For the
    // other three it names only the update: the light and the wreck keep their own identifiers,
    // and "deleted" is what RejectUpdates needs later.
    GUID buoy, moved, renamed, deleted;
    EXPECT_EQ(updates->UpdateObject(&kApproachKeyManualUpdateTest, nullptr, kUpdateAdd, s::BOYLAT,
                                    &buoyAttributes, 1, buoyAt, &buoy),
              S_OK);
    // No dataset key is passed here; the object's identifier is enough to find what is changed.
    EXPECT_EQ(updates->UpdateObject(nullptr, &light, kUpdateGeometry, 0, nullptr, 1, lightTo, &moved), S_OK);
    std::int32_t nameCode[] = {s::OBJNAM};
    Variant name[] = {Variant::Bstr(u"Renamed wreck")};
    const GeoAttributeArrays rename{name, nameCode, 1, 0};
    EXPECT_EQ(updates->UpdateObject(nullptr, &wreck, kUpdateAttributes, 0, &rename, 0, nullptr, &renamed),
              S_OK);
    // Destroyed before the commit, so a pending update has to hold the geometry itself and cannot
    // lean on the caller's array.
    SafeArrayDestroy(buoyAt);
    SafeArrayDestroy(lightTo);
    // Nothing shows before the commit.
    EXPECT_EQ(StatusOf(demo.Get(), buoy), 0xFFFFFFFFu);
    EXPECT_EQ(updates->CommitUpdates(&kApproachKeyManualUpdateTest), S_OK);
    // The new object's identifier carries the name of the cell it was added to.
    EXPECT_EQ(ce::CellNameOf(buoy), dc::kApproachCellName);

    // The buoy's status is compared whole, since an added object has just these two flags. The
    // light and the wreck are tested by mask, so other flags may be set as well.
    EXPECT_EQ(StatusOf(demo.Get(), buoy), kObjectStatusManualUpdate | kObjectStatusAdded);
    EXPECT_NE(StatusOf(demo.Get(), light) & (kObjectStatusManualUpdate | kObjectStatusChanged), 0u);
    EXPECT_NE(StatusOf(demo.Get(), wreck) & kObjectStatusModified, 0u);
    EXPECT_NE(PositionOf(demo.Get(), light), lightWas);
    // Exact equality is right here: both sides come from the same conversion, and encoding and
    // decoding must not change the value.
    EXPECT_EQ(PositionOf(demo.Get(), light),
              (GeoPoint{deg2nrm(dc::kSectorLight.lon + 0.001), deg2nrm(dc::kSectorLight.lat + 0.001)}));

    EXPECT_EQ(updates->UpdateObject(nullptr, &wreck, kUpdateDelete, 0, nullptr, 0, nullptr, &deleted), S_OK);
    EXPECT_EQ(updates->CommitUpdates(nullptr), S_OK);
    // A deleted object can still be fetched and is told by its flag, unlike the buoy before its
    // commit, which could not be fetched at all.
    EXPECT_NE(StatusOf(demo.Get(), wreck) & kObjectStatusDeleted, 0u);

    // Reopened (the program started again): all four are still there, in the order made.
    RefPtr<IGeoDatabase2> again = chartdb::NewDatabaseObject();
    ASSERT_EQ(again->Open(u"Demo"), S_OK);
    EXPECT_EQ(StatusOf(again.Get(), buoy), kObjectStatusManualUpdate | kObjectStatusAdded);
    // The same store is asked again at the end of the test, after the rejections made through the
    // database, and must then be empty. It therefore has to follow changes made elsewhere for this
    // folder.
    auto store = ce::ManualUpdateStore::ForFolder(demo.Folder());
    const auto records = store->Records(dc::kApproachCellName);
    ASSERT_EQ(records.size(), 4u);
    // The order is addition, move, renaming, deletion: the first three come from the first commit,
    // the last from the second.
    EXPECT_EQ(records[0].operation, kUpdateAdd);
    EXPECT_EQ(records[3].operation, kUpdateDelete);
    EXPECT_EQ(records[3].objectId, wreck);
    // Read back from the file alone.
    EXPECT_EQ(ce::ManualUpdateStore(demo.Folder()).Records().size(), 4u);

    // The imported cell is as it was.
    {
        // Updates live beside the imported data, so the stored wreck keeps its attributes and
        // flags, and the buoy is unknown to the chart store.
        auto chart = ce::ChartStore::Open(demo.Folder(), false);
        const auto now = chart->FeatureByGuid(wreck);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->attributes, storedWreck->attributes);
        EXPECT_EQ(now->flags, storedWreck->flags);
        EXPECT_FALSE(chart->FeatureByGuid(buoy));
    }

    // Taken back: the deletion, then the buoy; the wreck keeps its new name, the buoy is gone.
    EXPECT_EQ(updates->RejectUpdates(kRejectOne, &kApproachKeyManualUpdateTest, &deleted), S_OK);
    EXPECT_EQ(StatusOf(demo.Get(), wreck) & kObjectStatusDeleted, 0u);
    EXPECT_EQ(updates->RejectUpdates(kRejectOne, &kApproachKeyManualUpdateTest, &buoy), S_OK);
    EXPECT_EQ(StatusOf(demo.Get(), buoy), 0xFFFFFFFFu);
    // The buoy's update is already gone, so its identifier no longer names anything to take back.
    EXPECT_EQ(updates->RejectUpdates(kRejectOne, &kApproachKeyManualUpdateTest, &buoy), E_INVALIDARG);
    // Two of the four updates are left at this point, the light's move and the wreck's new name;
    // this takes both back without naming them.
    EXPECT_EQ(updates->RejectUpdates(kRejectAllOfDataSet, &kApproachKeyManualUpdateTest, nullptr), S_OK);
    EXPECT_TRUE(store->Records().empty());
    EXPECT_EQ(PositionOf(demo.Get(), light), lightWas);
}

// The objects related to one, by identifier.
std::vector<GUID> RelatedTo(IGeoDatabase* db, const GUID& id)
{
    // Stays empty for a missing object as well as for one without relations, so an empty result
    // does not show that the object exists.
    std::vector<GUID> out;
    RefPtr<IGeoObject> o;
    if (db->GetObject(id, o.Put()) != S_OK)
        return out;
    RefPtr<IEnumGeoObjectRelations> related;
    if (o->EnumRelations(related.Put()) != S_OK)
        return out;
    RefPtr<IGeoObject> r;
    while (related->Next(1, r.Put(), nullptr) == S_OK)
        out.push_back(GuidOf(r.Get()));
    return out;
}

// Relations are made between the identifiers of pending additions, then committed with them. They
// must outlast a deletion that is taken back, but go when the addition of the parent object is
// taken back.
TEST(ManualUpdates, PartsRelatedByUpdatesAreKeptDeletedAndTakenBackWithTheirObject)
{
    chartdb::TestDatabase demo("Demo", chartdb::DemoCells());
    ASSERT_TRUE(demo.Get());
    RefPtr<IManualUpdate> updates = UpdatesOf(demo.Get());
    // Counted before any update, so that the stored cell can be shown to have gained no relation.
    const std::size_t storedRelations = [&] {
        auto chart = ce::ChartStore::Open(demo.Folder(), false);
        return chart->RelationsOfDataset(kApproachKeyManualUpdateTest).size();
    }();
    // A buoy with its light and topmark, each at the buoy's position, related as the window saves them.
    SAFEARRAY* at = PointMetricsManualUpdateTest(dc::kBuoy1.lon + 0.002, dc::kBuoy1.lat);
    GUID buoy{}, light{}, topmark{};
    ASSERT_EQ(updates->UpdateObject(&kApproachKeyManualUpdateTest, nullptr, kUpdateAdd, s::BOYLAT, nullptr, 1,
                                    at, &buoy),
              S_OK);
    ASSERT_EQ(updates->UpdateObject(&kApproachKeyManualUpdateTest, nullptr, kUpdateAdd, s::LIGHTS, nullptr, 1,
                                    at, &light),
              S_OK);
    ASSERT_EQ(updates->UpdateObject(&kApproachKeyManualUpdateTest, nullptr, kUpdateAdd, s::TOPMAR, nullptr, 1,
                                    at, &topmark),
              S_OK);
    SafeArrayDestroy(at);
    // Formed like an update identifier of this cell, but with a number that no update here has
    // been given.
    const GUID unknown = ce::MakeObjectGuid(0, 999999, 0x4D55, dc::kApproachCellName);
    // Parent and child are pointers so that a row can pass no parent at all, which is a different
    // input from the zero GUID.
    struct Case {
        const char* what;
        const GUID* parent;
        const GUID* child;
        HRESULT expected;
    };
    const GUID zero{};
    // A relation that cannot be made is passed over with S_FALSE and is not an error. Two of the
    // six rows are accepted, and the file is later expected to hold exactly two relations.
    for (const Case& c :
         {Case{"light of the buoy", &buoy, &light, S_OK}, Case{"topmark of the buoy", &buoy, &topmark, S_OK},
          Case{"no parent (a hidden object's)", nullptr, &light, S_FALSE},
          Case{"zero child", &buoy, &zero, S_FALSE}, Case{"an update never made", &buoy, &unknown, S_FALSE},
          Case{"the object with itself", &buoy, &buoy, S_FALSE}})
        EXPECT_EQ(updates->AddRelation(&kApproachKeyManualUpdateTest, c.parent, c.child, 0, 0), c.expected)
            << c.what;
    // Not related before the commit.
    EXPECT_TRUE(RelatedTo(demo.Get(), buoy).empty());
    ASSERT_EQ(updates->CommitUpdates(&kApproachKeyManualUpdateTest), S_OK);
    // The comparison depends on order: parts are listed as they were related, the light first.
    EXPECT_EQ(RelatedTo(demo.Get(), buoy), (std::vector<GUID>{light, topmark}));
    {
        RefPtr<IGeoObject> o, master;
        // The same relation seen from the part: the light names the buoy as its master.
        ASSERT_EQ(demo.Get()->GetObject(light, o.Put()), S_OK);
        ASSERT_EQ(o->GetMaster(master.Put()), S_OK);
        EXPECT_EQ(GuidOf(master.Get()), buoy);
    }
    // Kept in the file; the stored cell has no relation more.
    EXPECT_EQ(ce::ManualUpdateStore(demo.Folder()).Relations(dc::kApproachCellName).size(), 2u);
    {
        auto chart = ce::ChartStore::Open(demo.Folder(), false);
        EXPECT_EQ(chart->RelationsOfDataset(kApproachKeyManualUpdateTest).size(), storedRelations);
    }

    // The topmark deleted: no longer a part; the deletion taken back: a part again.
    GUID deleted{};
    ASSERT_EQ(updates->UpdateObject(nullptr, &topmark, kUpdateDelete, 0, nullptr, 0, nullptr, &deleted),
              S_OK);
    ASSERT_EQ(updates->CommitUpdates(nullptr), S_OK);
    // The relation is left out while the topmark is deleted, but not dropped, because taking the
    // deletion back restores it in its old place.
    EXPECT_EQ(RelatedTo(demo.Get(), buoy), (std::vector<GUID>{light}));
    ASSERT_EQ(updates->RejectUpdates(kRejectOne, &kApproachKeyManualUpdateTest, &deleted), S_OK);
    EXPECT_EQ(RelatedTo(demo.Get(), buoy), (std::vector<GUID>{light, topmark}));

    // The buoy taken back: its parts and their relations with it.
    ASSERT_EQ(updates->RejectUpdates(kRejectOne, &kApproachKeyManualUpdateTest, &buoy), S_OK);
    // Only the buoy was named in the rejection, yet all three additions must be gone, or the parts
    // would be left without their object.
    for (const GUID& id : {buoy, light, topmark})
        EXPECT_EQ(StatusOf(demo.Get(), id), 0xFFFFFFFFu);
    auto store = ce::ManualUpdateStore::ForFolder(demo.Folder());
    EXPECT_TRUE(store->Records().empty());
    EXPECT_TRUE(store->Relations().empty());
}

// Writes the earlier file form by hand, reads it with the present store, then has the store write
// it again with a relation added.
TEST(ManualUpdates, AFileWrittenBeforeRelationsWereKeptIsStillRead)
{
    QTemporaryDir dir;
    ce::ManualUpdateRecord r;
    r.updateId = ce::MakeObjectGuid(0, 1, 0x4D55, "XX4DEMO1");
    r.objectId = ce::MakeObjectGuid(550, 7, 1, "XX4DEMO1");
    r.operation = kUpdateHide;
    r.objl = s::LIGHTS;
    {
        // The file lives in this block so that it is closed, and its buffer written out, before
        // the store reads it.
        QFile f(QDir(dir.path()).filePath(ce::ManualUpdateStore::kFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDataStream out(&f);
        out.setVersion(QDataStream::Qt_6_0);
        // Field order, widths and stream version are the earlier layout and must stay fixed here.
        // Writing this through the store would produce the present form and test nothing.
        out << quint32(0x43564D55) << quint32(1) << quint32(1) << quint32(1);
        // Raw bytes without a length in front, 16 for each GUID, whereas the QByteArray fields
        // below are streamed with a length.
        out.writeRawData(reinterpret_cast<const char*>(&r.updateId), sizeof(GUID));
        out.writeRawData(reinterpret_cast<const char*>(&r.objectId), sizeof(GUID));
        out << qint32(r.operation) << qint32(r.objl) << qint32(1) << qint32(0) << QByteArray()
            << QByteArray();
    }
    {
        ce::ManualUpdateStore store(dir.path());
        ASSERT_EQ(store.Records().size(), 1u);
        EXPECT_EQ(store.Records()[0].objectId, r.objectId);
        EXPECT_TRUE(store.Relations().empty());
        // Written again in the present form, with the relation.
        const GUID part = ce::MakeObjectGuid(0, 2, 0x4D55, "XX4DEMO1");
        // No new record, only a relation: the existing record must be carried over when the file
        // is written again.
        ASSERT_TRUE(store.Append({}, {{r.updateId, part}}));
    }
    ce::ManualUpdateStore again(dir.path());
    EXPECT_EQ(again.Records().size(), 1u);
    ASSERT_EQ(again.Relations("XX4DEMO1").size(), 1u);
    // Relations refer to the identifier of the update and not to that of the object; the two
    // differ in this record.
    EXPECT_EQ(again.Relations("XX4DEMO1")[0].parentUpdate, r.updateId);
    // The earlier form must be read as valid, not set aside as damaged.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(ce::ManualUpdateStore::kFileName) + ".bad"));
}

TEST(ManualUpdates, RefusesRequestsThatCannotBeMade)
{
    chartdb::TestDatabase demo("Demo", chartdb::DemoCells());
    ASSERT_TRUE(demo.Get());
    RefPtr<IManualUpdate> updates = UpdatesOf(demo.Get());
    // Names the real cell but an object number it does not have, so the refusal comes from the
    // object and not from the cell.
    const GUID unknownObject = ce::MakeObjectGuid(550, 999999, 1, dc::kApproachCellName);
    const GUID unknownCell = ce::MakeDatasetKey("ZZ9NONE1");
    SAFEARRAY* point = PointMetricsManualUpdateTest(dc::kBuoy1.lon, dc::kBuoy1.lat);
    // Five bytes are too few to decode as a geometry.
    SAFEARRAY* damaged = SafeArrayCreateVector(VT_UI1, 0, 5);
    struct Case {
        const char* what;
        const GUID* key;
        const GUID* object;
        std::int32_t operation;
        std::int32_t objl;
        SAFEARRAY* metrics;
        HRESULT expected;
    };
    // Each row has one thing wrong with it. A request naming neither a cell nor an object gives
    // E_POINTER; the others give E_INVALIDARG.
    const Case cases[] = {
        {"unknown operation", &kApproachKeyManualUpdateTest, nullptr, 9, s::BOYLAT, point, E_INVALIDARG},
        {"add without geometry", &kApproachKeyManualUpdateTest, nullptr, kUpdateAdd, s::BOYLAT, nullptr,
         E_INVALIDARG},
        {"add without class", &kApproachKeyManualUpdateTest, nullptr, kUpdateAdd, 0, point, E_INVALIDARG},
        {"add with a damaged geometry", &kApproachKeyManualUpdateTest, nullptr, kUpdateAdd, s::BOYLAT,
         damaged, E_INVALIDARG},
        {"add to an unknown cell", &unknownCell, nullptr, kUpdateAdd, s::BOYLAT, point, E_INVALIDARG},
        {"delete an unknown object", nullptr, &unknownObject, kUpdateDelete, 0, nullptr, E_INVALIDARG},
        {"no object nor cell", nullptr, nullptr, kUpdateDelete, 0, nullptr, E_POINTER},
    };
    for (const Case& c : cases) {
        GUID id;
        EXPECT_EQ(updates->UpdateObject(c.key, c.object, c.operation, c.objl, nullptr, 0, c.metrics, &id),
                  c.expected)
            << c.what;
    }
    SafeArrayDestroy(point);
    SafeArrayDestroy(damaged);
    EXPECT_EQ(updates->CommitUpdates(nullptr), S_FALSE); // nothing was recorded
    // Refused requests must not leave even an empty update file behind.
    EXPECT_FALSE(QFile::exists(QDir(demo.Folder()).filePath(ce::ManualUpdateStore::kFileName)));
}

// A deleted object is only hidden or shown, a hidden one only shown, and only a hidden one is shown; each
// step is committed so the next is judged on what the kept updates left.
TEST(ManualUpdates, ChangesTheKeptUpdatesRuleOutAreRefused)
{
    chartdb::TestDatabase demo("Demo", chartdb::DemoCells());
    ASSERT_TRUE(demo.Get());
    const auto wrecks = ObjectsOfManualUpdateTest(demo.Get(), s::WRECKS);
    const auto lights = ObjectsOfManualUpdateTest(demo.Get(), s::LIGHTS);
    ASSERT_FALSE(wrecks.empty());
    ASSERT_FALSE(lights.empty());
    const GUID wreck = GuidOf(wrecks.front().Get());
    const GUID light = GuidOf(lights.front().Get());
    RefPtr<IManualUpdate> updates = UpdatesOf(demo.Get());
    ASSERT_TRUE(updates);
    std::int32_t nameCode[] = {s::OBJNAM};
    Variant name[] = {Variant::Bstr(u"Renamed")};
    const GeoAttributeArrays rename{name, nameCode, 1, 0};
    // The rows depend on one another and must keep their order. The light is hidden, shown and
    // then renamed; the wreck is deleted and then hidden, and each refusal is judged on the state
    // left by the accepted rows before it.
    const struct {
        const char* what;
        const GUID* object;
        std::int32_t operation;
        HRESULT expected;
    } steps[] = {
        {"show a shown object", &light, kUpdateShow, E_ACCESSDENIED},
        {"hide", &light, kUpdateHide, S_OK},
        {"hide again", &light, kUpdateHide, E_ACCESSDENIED},
        {"rename a hidden object", &light, kUpdateAttributes, E_ACCESSDENIED},
        {"delete a hidden object", &light, kUpdateDelete, E_ACCESSDENIED},
        {"show", &light, kUpdateShow, S_OK},
        {"rename when shown again", &light, kUpdateAttributes, S_OK},
        {"delete", &wreck, kUpdateDelete, S_OK},
        {"delete again", &wreck, kUpdateDelete, E_ACCESSDENIED},
        {"rename a deleted object", &wreck, kUpdateAttributes, E_ACCESSDENIED},
        {"hide a deleted object", &wreck, kUpdateHide, S_OK},
    };
    for (const auto& step : steps) {
        GUID id;
        EXPECT_EQ(updates->UpdateObject(nullptr, step.object, step.operation, 0,
                                        step.operation == kUpdateAttributes ? &rename : nullptr, 0, nullptr,
                                        &id),
                  step.expected)
            << step.what;
        // A refused step leaves nothing pending, and a commit would then return S_FALSE, so only
        // accepted steps are committed.
        if (step.expected == S_OK) {
            EXPECT_EQ(updates->CommitUpdates(nullptr), S_OK) << step.what;
        }
    }
    // One record for each accepted step: hide, show, rename, delete, hide. The six refused ones
    // leave none.
    EXPECT_EQ(ce::ManualUpdateStore::ForFolder(demo.Folder())->Records().size(), 5u);
}

TEST(ManualUpdates, DamagedUpdateFileIsSetAsideUnderANameOfItsOwnAndSaidOnce)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(ce::ManualUpdateStore::kFileName);
    // All rows share one folder, so the files set aside earlier are still there and push the next
    // name on from .bad to .bad1 and .bad2. The second content holds zero bytes, so its length of
    // 16 is given; without it the array would end at the first zero.
    const struct {
        QByteArray content;
        const char* aside;
    } cases[] = {
        {QByteArray("garbage"), ".bad"},
        {QByteArray("CVMU\0\0\0\1\0\0\0\0\xFF\xFF\xFF\xFF", 16), ".bad1"},
        {QByteArray("more garbage"), ".bad2"},
    };
    for (const auto& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closed before the store is made, so that the store finds the whole content on disk.
        f.close();
        ce::ManualUpdateStore store(dir.path());
        EXPECT_TRUE(store.Records().empty());
        // The damaged file is moved away and not copied, which leaves the path free for a new one.
        EXPECT_FALSE(QFile::exists(path));
        // Taking the name also clears it, so a second call gives an empty string and the user is
        // told once.
        EXPECT_EQ(store.TakeSetAside(), path + c.aside);
        EXPECT_TRUE(store.TakeSetAside().isEmpty()) << "said once";
        // Each damaged file is kept as it was.
        QFile kept(path + c.aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content);
    }
    // Without a file nothing is said.
    ce::ManualUpdateStore fresh(dir.path());
    EXPECT_TRUE(fresh.TakeSetAside().isEmpty());
}

TEST(ManualUpdates, TouchedObjectsCarryTheManualUpdateMarking)
{
    // A bare point feature is enough, because the marking depends on an attribute of the feature
    // and not on the database.
    RenderFeature light;
    light.objl = s::LIGHTS;
    light.geometry = kGeoMetricsNode;
    light.points = {GeoPoint{deg2nrm(10.0), deg2nrm(59.0)}};
    const auto plain = SymbolsOf(light);
    EXPECT_FALSE(Has(plain, "CHCRID01"));
    // ownSymbols tells whether the light's own symbols are still drawn beside a mark.
    struct Case {
        std::int32_t operation;
        bool marked;
        bool deletedMark;
        bool ownSymbols;
    };
    const Case cases[] = {
        {kUpdateAdd, true, false, true},      {kUpdateAttributes, true, false, true},
        {kUpdateGeometry, true, false, true}, {kUpdateShow, true, false, true},
        {kUpdateDelete, false, true, false},  {kUpdateHide, false, false, false},
    };
    for (const Case& c : cases) {
        RenderFeature f = light;
        // The operation reaches the portrayal through this attribute; without it the feature is
        // drawn plain, as checked above.
        f.attributes[present::kManualUpdateMarkAttribute] = Variant::I4(c.operation);
        const auto symbols = SymbolsOf(f);
        EXPECT_EQ(Has(symbols, "CHCRID01"), c.marked) << c.operation;
        EXPECT_EQ(Has(symbols, "CHCRDEL1"), c.deletedMark) << c.operation;
        // More than one symbol means that something is drawn besides the mark. A deleted light has
        // only its deletion mark, which counts 1, and a hidden one has neither mark.
        EXPECT_EQ(symbols.size() > 1, c.ownSymbols) << c.operation;
    }
}

TEST(ManualUpdates, StandingAgainstTheCellAsItIsNow)
{
    ce::CellData cell;
    const GUID present = ce::MakeObjectGuid(550, 1, 1, "XX4DEMO1");
    const GUID gone = ce::MakeObjectGuid(550, 2, 1, "XX4DEMO1");
    // Only the key is filled in: whether an object is gone is judged by its identifier being known
    // to the cell.
    cell.byGuid[present] = 0;
    struct Case {
        std::int32_t operation;
        GUID object;
        std::int32_t edition, update;
        ce::ManualUpdateStanding expected;
    };
    // Edition and update are those of the cell now, set against a record made at edition 1, update
    // 0. Equal numbers are Current, and a higher update or edition gives OlderIssue. A missing
    // object gives ObjectGone for a deletion, but not for an addition.
    const Case cases[] = {
        {kUpdateAttributes, present, 1, 0, ce::ManualUpdateStanding::Current},
        {kUpdateAttributes, present, 1, 1, ce::ManualUpdateStanding::OlderIssue}, // an update imported since
        {kUpdateAttributes, present, 2, 0, ce::ManualUpdateStanding::OlderIssue}, // a new edition
        {kUpdateDelete, gone, 1, 0, ce::ManualUpdateStanding::ObjectGone},
        {kUpdateAdd, gone, 2, 0,
         ce::ManualUpdateStanding::OlderIssue}, // an added object needs none of the cell's
    };
    for (const Case& c : cases) {
        ce::ManualUpdateRecord r;
        r.operation = c.operation;
        r.objectId = c.object;
        // The issue that the update was made against, the same for each row.
        r.edition = 1;
        r.cellUpdate = 0;
        EXPECT_EQ(ce::StandingOf(r, c.edition, c.update, cell), c.expected) << c.operation;
    }
}

} // namespace
