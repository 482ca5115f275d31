// The committed manual updates handed out by the engine: the datasets holding them and each update as an
// object with its identifier, the object it changed, status bits and meta attributes.
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IManualUpdate.h"
#include "engine/core/ManualUpdate.h"
#include "engine/present/S57Codes.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"
#include "platform/geodesy/cmgbase.h"

#include "ChartDatabases.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <QString>

#include <gtest/gtest.h>

namespace dc = demochart;
namespace s = present::s57;

namespace {

// Key derived from the approach cell's name. It opens the dataset in FirstOf and is also what the
// update walk is expected to return, so the cell built here and the cell the updates touch must be
// the same one.
const GUID kApproachKey = ce::MakeDatasetKey(dc::kApproachCellName);

// Drains the dataset walk one key at a time until Next returns something other than S_OK, so an
// empty walk gives an empty vector. The checks are EXPECT because gtest's ASSERT can only be used
// in functions returning void; the test on `it` keeps a failed enumeration from being
// dereferenced.
std::vector<GUID> UpdatedKeys(IManualUpdate* updates)
{
    std::vector<GUID> keys;
    RefPtr<IGeoDataSetIterator> it;
    EXPECT_EQ(updates->EnumUpdatedDataSets(it.Put()), S_OK);
    GUID key;
    while (it && it->Next(1, &key, nullptr) == S_OK)
        keys.push_back(key);
    return keys;
}

// Collects the update records of one dataset in the order the iterator hands them out. The tests
// compare by index, so that order must not be disturbed here. Each element holds its own reference
// and outlives the iterator.
std::vector<RefPtr<IGeoObject>> Records(IManualUpdate* updates, const GUID& key)
{
    std::vector<RefPtr<IGeoObject>> out;
    RefPtr<IGeoObjectIterator> it;
    EXPECT_EQ(updates->EnumUpdateObjects(&key, it.Put()), S_OK);
    RefPtr<IGeoObject> o;
    while (it && it->Next(1, o.Put(), nullptr) == S_OK)
        out.push_back(o);
    return out;
}

// Returns whichever object of class `objl` the approach cell's iterator gives first. Callers read
// the GUID from the result instead of expecting a particular object.
RefPtr<IGeoObject> FirstOf(IGeoDatabase* db, std::int32_t objl)
{
    RefPtr<IGeoDataSet> ds;
    EXPECT_EQ(db->OpenDataSet(kApproachKey, ds.Put()), S_OK);
    RefPtr<IGeoObjectIterator> it;
    EXPECT_EQ(ds->GetObjectIterator(objl, 0, it.Put()), S_OK);
    RefPtr<IGeoObject> o;
    EXPECT_EQ(it->Next(1, o.Put(), nullptr), S_OK);
    return o;
}

// For properties that must exist: a failure is reported as a test failure, unlike AttributeOf,
// where absence is an ordinary answer.
Variant PropertyOf(IGeoObject* o, std::int32_t n)
{
    Variant v;
    EXPECT_EQ(o->GetProperty(n, &v), S_OK);
    return v;
}

// A missing attribute is not a failure here: the Variant stays as constructed, and the test below
// recognises that as VT_EMPTY.
Variant AttributeOf(IGeoObject* o, std::int32_t code)
{
    RefPtr<IGeoAttribute> a;
    Variant v;
    if (o->GetAttribute(code, a.Put()) == S_OK)
        a->GetValue(&v);
    return v;
}

} // namespace

// Makes three updates to one wreck (rename, delete, hide) over two commits and checks what is
// handed out before, between and after them, ending with the rejection of the whole dataset's
// updates.
TEST(UpdateRecords, DatasetsAndRecordsOfCommittedUpdatesOnly)
{
    chartdb::TestDatabase demo("Demo", chartdb::DemoCells());
    ASSERT_TRUE(demo.Get());
    RefPtr<IManualUpdate> updates;
    ASSERT_EQ(demo.Get()->QueryInterface(IID_IManualUpdate, updates.PutVoid()), S_OK);
    // Nothing yet: an empty walk, not a failure.
    EXPECT_TRUE(UpdatedKeys(updates.Get()).empty());
    EXPECT_TRUE(Records(updates.Get(), kApproachKey).empty());

    const RefPtr<IGeoObject> wreck = FirstOf(demo.Get(), s::WRECKS);
    ASSERT_TRUE(wreck);
    GUID wreckId;
    ASSERT_EQ(wreck->GetGuid(&wreckId), S_OK);
    // Parallel to `values`: entry i of one belongs to entry i of the other, and the 3 in `rename`
    // must match their length. 45003 and 45004 are read back from the update record further down.
    std::int32_t codes[] = {s::OBJNAM, 45003, 45004};
    Variant values[] = {Variant::Bstr(u"Renamed"), Variant::Bstr(u"NtM 7/26"), Variant::Bstr(u"Mate")};
    const GeoAttributeArrays rename{values, codes, 3, 0};
    GUID renamed, hidden, deleted;
    // The dataset key is null because the object's GUID is enough to find what is changed. The
    // last argument receives the identifier of the update itself, which differs from the wreck's.
    ASSERT_EQ(updates->UpdateObject(nullptr, &wreckId, kUpdateAttributes, 0, &rename, 0, nullptr, &renamed),
              S_OK);
    // No attribute arrays go with the deletion, which is why its record has an empty 45003 at the
    // end of the checks.
    ASSERT_EQ(updates->UpdateObject(nullptr, &wreckId, kUpdateDelete, 0, nullptr, 0, nullptr, &deleted), S_OK);
    // Uncommitted updates are not handed out.
    EXPECT_TRUE(UpdatedKeys(updates.Get()).empty());
    // A null key names no dataset; the rename and the deletion pending at this point are both
    // committed by this one call.
    ASSERT_EQ(updates->CommitUpdates(nullptr), S_OK);
    // A deleted object can still be hidden from the chart.
    ASSERT_EQ(updates->UpdateObject(nullptr, &wreckId, kUpdateHide, 0, nullptr, 0, nullptr, &hidden), S_OK);
    ASSERT_EQ(updates->CommitUpdates(nullptr), S_OK);

    // Three updates in the same cell still list its key once, so the walk is over distinct
    // datasets and not over updates.
    EXPECT_EQ(UpdatedKeys(updates.Get()), std::vector<GUID>{kApproachKey});
    const auto records = Records(updates.Get(), kApproachKey);
    // ASSERT, since the loop and the checks after it index records 0 to 2.
    ASSERT_EQ(records.size(), 3u);
    struct Expected {
        GUID id;
        std::uint32_t operationBits;
    };
    // Rows follow the order in which the updates were made: rename, delete, hide. The hide was
    // committed separately and still comes last.
    const Expected expected[] = {{renamed, kObjectStatusModified},
                                 {deleted, kObjectStatusDeleted},
                                 {hidden, kObjectStatusRemoved}};
    // The GUID text property names the changed object, not the update, so one string serves for
    // the three records. It is converted to UTF-16 to compare with a BSTR.
    const std::u16string wreckText = QString::fromStdString(wreckId.ToString()).toStdU16String();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        IGeoObject* r = records[i].Get();
        GUID id;
        ASSERT_EQ(r->GetGuid(&id), S_OK);
        EXPECT_EQ(id, expected[i].id);
        // Compared as a whole value, so a stray extra status bit fails as surely as a missing one.
        EXPECT_EQ(PropertyOf(r, kObjectPropertyStatus).ulVal, kObjectStatusManualUpdate | expected[i].operationBits);
        EXPECT_EQ(PropertyOf(r, kObjectPropertyGuidText).bstrVal, wreckText);
        std::int32_t objl = 0;
        EXPECT_EQ(r->GetClassCode(&objl), S_OK);
        EXPECT_EQ(objl, s::WRECKS);
        EXPECT_EQ(AttributeOf(r, 45001).vt, VT_DATE); // every update is dated
        // The changed object itself, as the database shows it now.
        RefPtr<IGeoObject> master;
        // The master can be fetched even though the wreck has been deleted and hidden by now.
        ASSERT_EQ(r->GetMaster(master.Put()), S_OK);
        GUID masterId;
        master->GetGuid(&masterId);
        EXPECT_EQ(masterId, wreckId);
    }
    EXPECT_EQ(AttributeOf(records[0].Get(), 45003).bstrVal, u"NtM 7/26");
    EXPECT_EQ(AttributeOf(records[0].Get(), 45004).bstrVal, u"Mate");
    EXPECT_EQ(AttributeOf(records[1].Get(), 45003).vt, VT_EMPTY);

    // A walk can be cloned, skipped past its end and reset.
    RefPtr<IGeoObjectIterator> it, copy;
    ASSERT_EQ(updates->EnumUpdateObjects(&kApproachKey, it.Put()), S_OK);
    // Of the three records this passes the rename and the deletion, leaving the walk at the hide.
    // The clone takes over that position and moves on independently: exhausting `it` below must
    // not affect `copy`.
    EXPECT_EQ(it->Skip(2), S_OK);
    ASSERT_EQ(it->Clone(copy.Put()), S_OK);
    // One record is left, so a skip of five falls short and reports S_FALSE.
    EXPECT_EQ(it->Skip(5), S_FALSE);
    RefPtr<IGeoObject> last;
    EXPECT_EQ(copy->Next(1, last.Put(), nullptr), S_OK);
    GUID lastId;
    last->GetGuid(&lastId);
    EXPECT_EQ(lastId, hidden);
    EXPECT_EQ(it->Reset(), S_OK);
    // A start value that cannot be the right answer, so an untouched count would show.
    ULONG fetched = 9;
    IGeoObject* four[4] = {};
    // Asking for four of three records gives S_FALSE but still delivers the three. They arrive as
    // raw pointers with a reference each, hence the Release loop bounded by `fetched`.
    EXPECT_EQ(it->Next(4, four, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    for (ULONG i = 0; i < fetched; ++i)
        four[i]->Release();

    // Every update taken back: no dataset is listed any more.
    ASSERT_EQ(updates->RejectUpdates(kRejectAllOfDataSet, &kApproachKey, nullptr), S_OK);
    EXPECT_TRUE(UpdatedKeys(updates.Get()).empty());
}

TEST(UpdateRecords, AddedObjectRecordCarriesItsGeometryAndNullKeyIsRefused)
{
    chartdb::TestDatabase demo("Demo", chartdb::DemoCells());
    ASSERT_TRUE(demo.Get());
    RefPtr<IManualUpdate> updates;
    ASSERT_EQ(demo.Get()->QueryInterface(IID_IManualUpdate, updates.PutVoid()), S_OK);
    ce::MetricsGeometry g;
    g.type = kGeoMetricsNode;
    // Shifted 0.002 degrees of longitude from an existing demo buoy, so the new position differs
    // from that buoy's. Positions are held in normalised units, hence deg2nrm.
    g.node.position = GeoPoint{deg2nrm(dc::kBuoy1.lon + 0.002), deg2nrm(dc::kBuoy1.lat)};
    const ce::Bytes bytes = ce::EncodeMetrics(g);
    SAFEARRAY* at = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), at->data.begin());
    GUID buoy;
    // The reverse of the calls in the first test: an added object has no GUID yet, so the dataset
    // key is given and the object is null. The 1 is followed by the geometry blob.
    ASSERT_EQ(updates->UpdateObject(&kApproachKey, nullptr, kUpdateAdd, s::BOYLAT, nullptr, 1, at, &buoy), S_OK);
    // Destroyed before the commit, so the geometry read back below has to come from what
    // UpdateObject kept for itself.
    SafeArrayDestroy(at);
    ASSERT_EQ(updates->CommitUpdates(&kApproachKey), S_OK);

    const auto records = Records(updates.Get(), kApproachKey);
    ASSERT_EQ(records.size(), 1u);
    std::int32_t type = 0;
    EXPECT_EQ(records[0]->GetGeometryType(&type), S_OK);
    EXPECT_EQ(type, kGeoMetricsNode);
    SAFEARRAY* blob = nullptr;
    // The caller receives an array of its own and has to destroy it once it is decoded.
    ASSERT_EQ(records[0]->GetMetricsBlob(&blob), S_OK);
    ce::MetricsGeometry back;
    EXPECT_TRUE(ce::DecodeMetrics(blob->data.data(), blob->data.size(), &back));
    SafeArrayDestroy(blob);
    EXPECT_EQ(back.node.position, g.node.position);
    EXPECT_EQ(PropertyOf(records[0].Get(), kObjectPropertyStatus).ulVal,
              kObjectStatusManualUpdate | kObjectStatusAdded);

    RefPtr<IGeoObjectIterator> it;
    // A null key is refused with E_POINTER and the output stays null, where CommitUpdates above
    // accepts null.
    EXPECT_EQ(updates->EnumUpdateObjects(nullptr, it.Put()), E_POINTER);
    EXPECT_FALSE(it);
    // An update object attached to no database has nothing to read.
    RefPtr<IManualUpdate> detached;
    // Made directly by the factory instead of being queried from a database, so it has no store
    // behind it and reports E_UNEXPECTED.
    ASSERT_EQ(ce::CreateManualUpdate(IID_IManualUpdate, detached.PutVoid()), S_OK);
    RefPtr<IGeoDataSetIterator> none;
    EXPECT_EQ(detached->EnumUpdatedDataSets(none.Put()), E_UNEXPECTED);
}
