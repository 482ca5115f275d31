// The database object over an imported database: opening by name, datasets and their records and
// properties, selection by cover and scale, objects by identifier with their attributes, properties,
// relations and geometry, the dictionary and the database property.
#include "engine/IEnumGeoObjectRelations.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/IGeoDatabaseProperties.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IGeoProperties.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "engine/core/Catalogue.h"
#include "engine/present/S57Codes.h"
#include "engine/store/DatasetRecord.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include "ChartDatabases.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

namespace dc = demochart;
namespace s = present::s57;

namespace {

// Both keys are derived from the cell names, so the tests can compare them directly with the GUIDs
// that the database hands out.
const GUID kApproachKey = ce::MakeDatasetKey(dc::kApproachCellName);
const GUID kHarbourKey = ce::MakeDatasetKey(dc::kHarbourCellName);

// Resets the iterator first, so the result doesn't depend on how far it was already walked, and
// leaves it at its end. Any result other than S_OK ends the loop, so a failing Next looks the same
// as a shorter list.
std::vector<GUID> Keys(IGeoDataSetIterator* it)
{
    std::vector<GUID> keys;
    it->Reset();
    GUID key;
    while (it->Next(1, &key, nullptr) == S_OK)
        keys.push_back(key);
    return keys;
}

// Turns the keys back into cell names in iterator order. The tests compare whole vectors, so they
// also fix that order: the approach cell comes before the harbour cell.
std::vector<std::string> Cells(IGeoDataSetIterator* it)
{
    std::vector<std::string> cells;
    for (const GUID& key : Keys(it))
        cells.push_back(ce::CellNameOf(key));
    return cells;
}

// Gives an empty string when the attribute is absent, when its value can't be read and when the
// value isn't text. The checks must stay in this order, because a is filled by the first call and
// v by the second.
std::u16string TextGeoDatabaseTest(IGeoObject* o, std::int32_t code)
{
    RefPtr<IGeoAttribute> a;
    Variant v;
    if (FAILED(o->GetAttribute(code, a.Put())) || FAILED(a->GetValue(&v)) || v.vt != VT_BSTR)
        return {};
    return v.bstrVal;
}

// The objects of a class in a dataset.
std::vector<RefPtr<IGeoObject>> ObjectsOf(IGeoDatabase* db, const GUID& key, std::int32_t objl)
{
    std::vector<RefPtr<IGeoObject>> out;
    RefPtr<IGeoDataSet> ds;
    EXPECT_EQ(db->OpenDataSet(key, ds.Put()), S_OK);
    RefPtr<IGeoObjectIterator> it;
    EXPECT_EQ(ds->GetObjectIterator(objl, 0, it.Put()), S_OK);
    RefPtr<IGeoObject> o;
    // The vector's copy of the pointer holds each object while o is reused for the next one.
    while (it->Next(1, o.Put(), nullptr) == S_OK)
        out.push_back(o);
    return out;
}

// Returns the first object of the class whose OBJNAM equals the name exactly, or null, which
// callers must check. The class matters as well as the name: in the harbour cell a buoy and its
// light are both called "Merrow Bank West".
RefPtr<IGeoObject> Named(IGeoDatabase* db, const GUID& key, std::int32_t objl, const char16_t* name)
{
    for (const RefPtr<IGeoObject>& o : ObjectsOf(db, key, objl))
        if (TextGeoDatabaseTest(o.Get(), s::OBJNAM) == name)
            return o;
    return nullptr;
}

// Builds a cover from a rectangle whose two corners are the same point, converted from degrees to
// the normalized units of the geometry code. A selection with it therefore asks which datasets
// cover that point.
GeoCover PointCover(const dc::GeoPoint& p)
{
    const GeoRect r{deg2nrm(p.lon), deg2nrm(p.lat), deg2nrm(p.lon), deg2nrm(p.lat)};
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, &r);
    return cover;
}

TEST(GeoDatabase, OpensInstalledDatabasesByName)
{
    // This database stays installed while the cases run, so the null and empty names have a
    // current database to resolve to.
    chartdb::TestDatabase demo("Demo", chartdb::DemoCells());
    ASSERT_TRUE(demo.Get());
    struct Case {
        const char16_t* name;
        HRESULT expected;
        // Null marks a case whose open must fail. The loop branches on this field, so it has to
        // agree with the expected result.
        const char16_t* opened;
    };
    const Case cases[] = {
        {u"Demo", S_OK, u"Demo"},
        {nullptr, S_OK, u"Demo"}, // the current database: the first one installed
        {u"", S_OK, u"Demo"},
        {u"Nowhere", E_INVALIDARG, nullptr},
    };
    // A new object for each case keeps the outcome of one open from affecting the next.
    for (const Case& c : cases) {
        RefPtr<IGeoDatabase2> db = chartdb::NewDatabaseObject();
        EXPECT_EQ(db->Open(c.name), c.expected);
        std::u16string name;
        if (c.opened) {
            EXPECT_EQ(db->GetName(&name), S_OK);
            EXPECT_EQ(name, c.opened);
            GUID topic;
            EXPECT_EQ(db->GetTopic(&topic), S_OK);
            EXPECT_EQ(topic, ce::DatabaseRegistry::kChartTopic);
        } else {
            // A failed open leaves the object closed.
            EXPECT_EQ(db->GetName(&name), E_UNEXPECTED);
            RefPtr<IGeoDataSetIterator> it;
            EXPECT_EQ(db->EnumDataSets(it.Put()), E_UNEXPECTED);
        }
    }
    // A failed open of an open object closes it.
    EXPECT_EQ(demo->Open(u"Nowhere"), E_INVALIDARG);
    // This object was open under "Demo" before the failed call, so E_UNEXPECTED shows that the
    // earlier database isn't kept as a fallback.
    std::u16string name;
    EXPECT_EQ(demo->GetName(&name), E_UNEXPECTED);
}

// Starts with one imported cell, takes an iterator and a dataset from it, adds a second cell
// through a separate store and opens the same object again. The new iterator must list both cells,
// while the earlier iterator and dataset still answer as before.
TEST(GeoDatabase, OpenAgainShowsWhatWasImportedMeanwhile)
{
    chartdb::TestDatabase db("Demo", {chartdb::DemoChartsDir() + "/XX4DEMO1"});
    ASSERT_TRUE(db.Get());
    RefPtr<IGeoDataSetIterator> before;
    ASSERT_EQ(db->EnumDataSets(before.Put()), S_OK);
    EXPECT_EQ(Cells(before.Get()), std::vector<std::string>{dc::kApproachCellName});
    RefPtr<IGeoDataSet> approach;
    ASSERT_EQ(db->OpenDataSet(kApproachKey, approach.Put()), S_OK);

    {
        // The importer works on the store by reference, so the store is declared first and
        // destroyed last. The enclosing block ends the life of both before the database is opened
        // again.
        auto store = ce::ChartStore::Open(db.Folder(), false);
        ASSERT_TRUE(store);
        ce::Importer importer(*store);
        importer.Import(chartdb::DemoChartsDir() + "/XX5DEMO1");
    }
    ASSERT_EQ(db->Open(u"Demo"), S_OK);
    RefPtr<IGeoDataSetIterator> after;
    ASSERT_EQ(db->EnumDataSets(after.Put()), S_OK);
    EXPECT_EQ(Cells(after.Get()), (std::vector<std::string>{dc::kApproachCellName, dc::kHarbourCellName}));
    // What was opened before keeps answering.
    GUID key;
    EXPECT_EQ(approach->GetIdentifier(&key), S_OK);
    EXPECT_EQ(key, kApproachKey);
    // Cells resets the old iterator before reading it, so this also shows that a reset doesn't
    // bring in the harbour cell. The list is fixed when the iterator is made.
    EXPECT_EQ(Cells(before.Get()), std::vector<std::string>{dc::kApproachCellName});
}

// Reads each dataset both through the database by key and through the opened dataset object, and
// expects the two ways to agree on the info record and on the properties.
TEST(GeoDatabase, DatasetRecordsAndProperties)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    struct Case {
        GUID key;
        std::uint32_t scale;
        std::int32_t band;
        const char* file;
    };
    const Case cases[] = {
        {kApproachKey, 45000, 5, "XX4DEMO1.000"},
        {kHarbourKey, 12000, 6, "XX5DEMO1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SAFEARRAY* info = nullptr;
        ASSERT_EQ(db->GetDataSetInfo(c.key, &info), S_OK);
        // The array may be longer than the record, so this asks for a minimum size and leaves the
        // real check to Decode.
        ASSERT_GE(info->data.size(), ce::kDatasetRecordSize);
        const auto record = ce::DatasetRecord::Decode(info->data.data(), info->data.size());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->compilationScale, c.scale);
        EXPECT_EQ(record->usageBand, c.band);
        EXPECT_EQ(record->sourceFileName, c.file);
        EXPECT_EQ(record->auxiliaryMarker, 0);

        RefPtr<IGeoDataSet> ds;
        ASSERT_EQ(db->OpenDataSet(c.key, ds.Put()), S_OK);
        // GetInfo hands over an array that the caller must destroy, as GetDataSetInfo does. The
        // contents are compared before both are released.
        SAFEARRAY* own = nullptr;
        ASSERT_EQ(ds->GetInfo(&own), S_OK);
        EXPECT_EQ(own->data, info->data);
        SafeArrayDestroy(own);
        SafeArrayDestroy(info);
        RefPtr<IGeoDatabase> back;
        ASSERT_EQ(ds->GetDatabase(back.Put()), S_OK);
        // Under COM rules an object's identity is settled by its IUnknown pointer. Pointers to two
        // different interfaces, here IGeoDatabase and IGeoDatabase2, may differ even when they
        // belong to the same object.
        EXPECT_EQ(back.As<IUnknown>().Get(), RefPtr<IGeoDatabase2>(db.Get()).As<IUnknown>().Get());

        struct Property {
            std::int32_t n;
            VARTYPE vt;
            double value; // NaN: not compared
        };
        // NaN can't be mistaken for a real expectation such as 0 or -1. It equals nothing, itself
        // included, so the loop has to test for it with isnan.
        const double any = std::nan("");
        const Property properties[] = {
            {kDataSetPropertyUpdateNumber, VT_UI4, 0},
            {kDataSetPropertyKind, VT_UI1, 0},
            {kDataSetPropertyCoverage, VT_ARRAY | VT_I4, any},
            {kDataSetPropertyStatus, VT_I4, 0},
            {kDataSetPropertyState, VT_I4, 0},
            {kDataSetPropertyUpdateDate, VT_DATE, any},
            {kDataSetPropertyMissingUpdate, VT_I4, -1},
        };
        for (const Property& p : properties) {
            // Both variants are new in each round, so a value left from the previous property
            // can't make the comparison pass.
            Variant byKey, byDataset;
            EXPECT_EQ(db->GetDataSetProperty(c.key, p.n, &byKey), S_OK) << p.n;
            EXPECT_EQ(ds->GetProperty(p.n, &byDataset), S_OK) << p.n;
            EXPECT_EQ(byKey.vt, p.vt) << p.n;
            EXPECT_TRUE(byKey == byDataset) << p.n;
            if (!std::isnan(p.value)) {
                EXPECT_EQ(byKey.ToDouble(), p.value) << p.n;
            }
        }
        // The coverage words hold the cell's coverage polygon.
        Variant coverage;
        ASSERT_EQ(ds->GetProperty(kDataSetPropertyCoverage, &coverage), S_OK);
        // The array stores bytes, so its size is divided by four to get the number of words; 40
        // bytes would give 10 words. The pointer is valid only while coverage holds the array.
        const auto* words = reinterpret_cast<const std::int32_t*>(coverage.parray->data.data());
        const auto polygons =
            ce::ParseCoverageWords({words, words + coverage.parray->data.size() / sizeof(std::int32_t)});
        ASSERT_EQ(polygons.size(), 1u);
        // The scale tells the two cells apart: 12000 is the harbour cell. The approach cell gets a
        // point that lies outside the harbour cell, so the harbour polygon returned by mistake
        // would fail here.
        const dc::GeoPoint inside = c.scale == 12000 ? dc::kHarbourDeepWater : dc::kApproachDeepWater;
        EXPECT_TRUE(ce::PolygonContains(polygons[0], {deg2nrm(inside.lon), deg2nrm(inside.lat)}));

        Variant none;
        // An unknown property number is refused and the variant stays empty, so a caller won't
        // find a stale value in it.
        EXPECT_EQ(ds->GetProperty(99, &none), E_INVALIDARG);
        EXPECT_EQ(none.vt, VT_EMPTY);
        Variant header;
        ASSERT_EQ(ds->GetHeader(&header), S_OK);
        ASSERT_EQ(header.vt, VT_ARRAY | VT_VARIANT);
        // Stops the test before the header entries are read by index from an array that is too
        // short.
        ASSERT_GE(header.parray->variants.size(), 13u);
        // Compares the first eight characters, so "XX4DEMO1.000" is checked as "XX4DEMO1" and
        // whatever follows the cell name in the header is ignored.
        EXPECT_EQ(header.parray->variants[kDataSetHeaderName].bstrVal.substr(0, 8),
                  QString(c.file).left(8).toStdU16String());
        EXPECT_EQ(header.parray->variants[kDataSetHeaderVersion].vt, VT_I2);
    }
    // Unknown keys.
    const GUID unknown = ce::MakeDatasetKey("XX9NONE1");
    // The pointer starts as a non-null dummy that is never dereferenced. The null check after the
    // call thus proves that a failing call clears its output.
    SAFEARRAY* info = reinterpret_cast<SAFEARRAY*>(1);
    EXPECT_EQ(db->GetDataSetInfo(unknown, &info), E_INVALIDARG);
    EXPECT_EQ(info, nullptr);
    IGeoDataSet* ds = reinterpret_cast<IGeoDataSet*>(1);
    EXPECT_EQ(db->OpenDataSet(unknown, &ds), E_INVALIDARG);
    EXPECT_EQ(ds, nullptr);
    Variant v;
    EXPECT_EQ(db->GetDataSetProperty(unknown, 2, &v), E_INVALIDARG);
}

TEST(GeoDatabase, SelectsDatasetsByCoverAndScale)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    const std::vector<std::string> both = {dc::kApproachCellName, dc::kHarbourCellName};
    const std::vector<std::string> approach = {dc::kApproachCellName};
    const std::vector<std::string> harbour = {dc::kHarbourCellName};
    struct Case {
        const char* what;
        std::optional<dc::GeoPoint> at; // null: no cover
        std::uint32_t minScale;
        std::uint32_t maxScale;
        std::vector<std::string> expected;
    };
    // The harbour point lies in both cells, so there the scale range decides. 0 to 20000 admits
    // the harbour cell's 12000 but not the approach cell's 45000, and 20000 upwards does the
    // reverse. The range 12000 to 12000 still finds the harbour cell, so both limits are
    // inclusive.
    const Case cases[] = {
        {"harbour", dc::kHarbourDeepWater, 0, kChartScaleLimit, both},
        {"approach only", dc::kApproachDeepWater, 0, kAnyScale, approach},
        {"outside both", dc::GeoPoint{10.0, 58.0}, 0, kAnyScale, {}},
        {"harbour scales", dc::kHarbourDeepWater, 0, 20000, harbour},
        {"approach scales", dc::kHarbourDeepWater, 20000, kAnyScale, approach},
        {"exact scale", dc::kHarbourDeepWater, 12000, 12000, harbour},
        {"every dataset", std::nullopt, 0, kAnyScale, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeoCover cover;
        if (c.at)
            cover = PointCover(*c.at);
        RefPtr<IGeoDataSetIterator> it;
        // A null cover turns off the selection by place. An empty GeoCover isn't passed for this,
        // which is why the pointer depends on c.at.
        ASSERT_EQ(db->SelectDataSets(c.at ? &cover : nullptr, c.minScale, c.maxScale, it.Put()), S_OK);
        EXPECT_EQ(Cells(it.Get()), c.expected);
        // Cells has already walked the iterator to its end, so this also checks that the count is
        // the size of the whole selection and not of what remains.
        ULONG count = 0;
        EXPECT_EQ(it->GetCount(&count), S_OK);
        EXPECT_EQ(count, c.expected.size());
    }
}

TEST(GeoDatabase, DatasetIteratorWalks)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    RefPtr<IGeoDataSetIterator> it;
    ASSERT_EQ(db->EnumDataSets(it.Put()), S_OK);
    GUID keys[3];
    ULONG fetched = 0;
    // Asking for three keys when there are two gives S_FALSE, yet the two are delivered. Callers
    // that fetch in blocks must look at fetched and not just at the result.
    EXPECT_EQ(it->Next(3, keys, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(it->Reset(), S_OK);
    EXPECT_EQ(it->Skip(1), S_OK);
    RefPtr<IGeoDataSetIterator> clone;
    // The clone takes over the position as well as the list. One dataset was skipped, so its next
    // one is the second, the harbour cell.
    ASSERT_EQ(it->Clone(clone.Put()), S_OK);
    IGeoDataSet* ds = nullptr;
    EXPECT_EQ(clone->NextDataSets(1, &ds, &fetched), S_OK);
    ASSERT_TRUE(ds);
    GUID key;
    ds->GetIdentifier(&key);
    EXPECT_EQ(key, kHarbourKey);
    // NextDataSets returned a raw pointer with a reference that belongs to the caller.
    ds->Release();
    // Reading from the clone didn't move this iterator. It has one dataset left, so skipping five
    // runs past the end and reports S_FALSE.
    EXPECT_EQ(it->Skip(5), S_FALSE);
    // Restriction to a cover and to a layer take effect at the next reset.
    GeoCover cover = PointCover(dc::kApproachDeepWater);
    EXPECT_EQ(it->RestrictToCover(&cover), S_OK);
    EXPECT_EQ(it->Reset(), S_OK);
    EXPECT_EQ(Cells(it.Get()), std::vector<std::string>{dc::kApproachCellName});
    RefPtr<IGeoProperties> props = it.As<IGeoProperties>();
    ASSERT_TRUE(props);
    EXPECT_EQ(props->PutProperty(kDataSetIteratorLayer, Variant::I4(183)), S_OK);
    EXPECT_EQ(it->Reset(), S_OK);
    EXPECT_TRUE(Keys(it.Get()).empty());
    RefPtr<IGeoDatabase> back;
    EXPECT_EQ(it->GetDatabase(back.Put()), S_OK);
    EXPECT_EQ(it->GetDatabase(nullptr), E_POINTER);
}

// Alters one part of a valid identifier at a time, to show that both the cell and the object
// within it must be known to the database.
TEST(GeoDatabase, ObjectsByIdentifierOnlyOfThisDatabase)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    const RefPtr<IGeoObject> light = Named(db.Get(), kHarbourKey, s::LIGHTS, u"Vessa Light");
    ASSERT_TRUE(light);
    GUID id;
    ASSERT_EQ(light->GetGuid(&id), S_OK);
    EXPECT_EQ(ce::CellNameOf(id), dc::kHarbourCellName);

    GUID otherCell = id;
    // The last eight bytes of an identifier carry the cell name. Exactly eight characters are
    // copied, without the terminator, so the object part stays as it was.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&otherCell) + 8, "XX9NONE1", 8);
    GUID unknownObject = id;
    // XOR with a non-zero value is certain to change the byte. The cell name is untouched, so the
    // dataset is found but the object isn't.
    reinterpret_cast<std::uint8_t*>(&unknownObject)[3] ^= 0x5A;
    struct Case {
        GUID id;
        HRESULT expected;
    };
    const Case cases[] = {
        {id, S_OK}, {otherCell, E_INVALIDARG}, {unknownObject, E_INVALIDARG}, {GUID{}, E_INVALIDARG}};
    for (const Case& c : cases) {
        IGeoObject* o = reinterpret_cast<IGeoObject*>(1);
        EXPECT_EQ(db->GetObject(c.id, &o), c.expected);
        if (c.expected == S_OK) {
            ASSERT_TRUE(o);
            std::int32_t objl = 0;
            o->GetClassCode(&objl);
            EXPECT_EQ(objl, s::LIGHTS);
            o->Release();
        } else {
            EXPECT_EQ(o, nullptr);
        }
    }
}

TEST(GeoDatabase, ObjectAttributesPropertiesAndGeometry)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    const RefPtr<IGeoObject> light = Named(db.Get(), kHarbourKey, s::LIGHTS, u"Vessa Light");
    ASSERT_TRUE(light);
    GUID id;
    light->GetGuid(&id);

    std::int32_t type = 0;
    EXPECT_EQ(light->GetGeometryType(&type), S_OK);
    EXPECT_EQ(type, kGeoMetricsNode);
    // Attribute values in the types the catalogue gives them.
    struct Attr {
        std::int32_t code;
        VARTYPE vt;
    };
    for (const Attr& a : {Attr{s::OBJNAM, VT_BSTR}, Attr{s::VALNMR, VT_R8}, Attr{s::LITCHR, VT_I2},
                          Attr{s::COLOUR, VT_ARRAY | VT_I2}}) {
        RefPtr<IGeoAttribute> attribute;
        ASSERT_EQ(light->GetAttribute(a.code, attribute.Put()), S_OK) << a.code;
        Variant v;
        EXPECT_EQ(attribute->GetValue(&v), S_OK);
        EXPECT_EQ(v.vt, a.vt) << a.code;
    }
    RefPtr<IGeoAttribute> missing;
    // An attribute the object doesn't carry gives E_FAIL, unlike the E_INVALIDARG used for an
    // unknown property number below.
    EXPECT_EQ(light->GetAttribute(s::DRVAL1, missing.Put()), E_FAIL);
    RefPtr<IEnumGeoAttributes> attributes;
    ASSERT_EQ(light->EnumAttributes(attributes.Put()), S_OK);
    int count = 0;
    IGeoAttribute* a = nullptr;
    while (attributes->Next(1, &a, nullptr) == S_OK) {
        ++count;
        // Next fills a raw pointer, so each attribute has to be released here.
        a->Release();
    }
    EXPECT_GE(count, 6);

    Variant text, status, previous;
    EXPECT_EQ(light->GetProperty(kObjectPropertyGuidText, &text), S_OK);
    EXPECT_EQ(QString::fromStdU16String(text.bstrVal).toStdString(), id.ToString());
    EXPECT_EQ(light->GetProperty(kObjectPropertyStatus, &status), S_OK);
    EXPECT_EQ(status.vt, VT_UI4);
    EXPECT_EQ(light->GetProperty(kObjectPropertyPreviousUpdate, &previous), S_OK);
    EXPECT_EQ(previous.ulVal, 0u);
    EXPECT_EQ(light->GetProperty(7, &previous), E_INVALIDARG);

    RefPtr<IGeoDataSet> ds;
    ASSERT_EQ(light->GetDataSet(ds.Put()), S_OK);
    GUID key;
    ds->GetIdentifier(&key);
    // An object's identifier is enough to derive the key of its dataset, and that key must match
    // the dataset the object reports.
    EXPECT_EQ(key, ce::DatasetKeyOf(id));

    // Geometry: the blob and the description agree on the position.
    SAFEARRAY* blob = nullptr;
    ASSERT_EQ(light->GetMetricsBlob(&blob), S_OK);
    ce::MetricsGeometry g;
    ASSERT_TRUE(ce::DecodeMetrics(blob->data.data(), blob->data.size(), &g));
    SafeArrayDestroy(blob);
    EXPECT_EQ(g.type, kGeoMetricsNode);
    // The position was rounded to normalized units when it was stored, so degrees are compared
    // with a small tolerance.
    EXPECT_NEAR(nrm2deg(g.node.position.lon), dc::kIslandLight.lon, 1e-6);
    SAFEARRAY* description = nullptr;
    ASSERT_EQ(light->GetGeometryDescription(&description), S_OK);
    ASSERT_GE(description->data.size(), static_cast<std::size_t>(kGeometryDescriptionMinSize));
    // Copying 17 words, 68 bytes, into an aligned array lets the fields be read as integers. The
    // array also outlives the description, which is destroyed right after.
    std::int32_t words[17];
    std::memcpy(words, description->data.data(), sizeof words);
    SafeArrayDestroy(description);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], kGeoMetricsNode);
    // Both sides are in normalized units, so the blob and the description must match exactly, with
    // no tolerance.
    EXPECT_EQ(words[6], g.node.position.lon);
    EXPECT_EQ(words[7], g.node.position.lat);

    // An area's description carries the box of its first ring's first edge.
    const auto lands = ObjectsOf(db.Get(), kHarbourKey, s::LNDARE);
    ASSERT_FALSE(lands.empty());
    ASSERT_EQ(lands[0]->GetGeometryDescription(&description), S_OK);
    std::memcpy(words, description->data.data(), sizeof words);
    SafeArrayDestroy(description);
    EXPECT_EQ(words[1], kGeoMetricsArea);
    EXPECT_LE(words[2], words[13]);
    EXPECT_GE(words[4], words[15]);
}

// Follows the link between a buoy and its light both ways: the light names the buoy as its master,
// and the buoy lists the light as a related object.
TEST(GeoDatabase, MasterAndRelatedObjects)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    const RefPtr<IGeoObject> light = Named(db.Get(), kHarbourKey, s::LIGHTS, u"Merrow Bank West");
    const RefPtr<IGeoObject> buoy = Named(db.Get(), kHarbourKey, s::BOYCAR, u"Merrow Bank West");
    ASSERT_TRUE(light && buoy);
    RefPtr<IGeoObject> master;
    ASSERT_EQ(light->GetMaster(master.Put()), S_OK);
    // The objects are compared by identifier, so the test doesn't require the database to return
    // the same pointer for the same object.
    GUID a, b;
    master->GetGuid(&a);
    buoy->GetGuid(&b);
    EXPECT_EQ(a, b);
    // The buoy has no master, which is reported as S_FALSE and not as an error. A check with
    // FAILED alone would miss it, so callers must also test the pointer.
    EXPECT_EQ(buoy->GetMaster(master.Put()), S_FALSE);
    EXPECT_FALSE(master);

    RefPtr<IEnumGeoObjectRelations> related;
    ASSERT_EQ(buoy->EnumRelations(related.Put()), S_OK);
    IGeoObject* part = nullptr;
    ASSERT_EQ(related->Next(1, &part, nullptr), S_OK);
    part->GetGuid(&a);
    light->GetGuid(&b);
    EXPECT_EQ(a, b);
    part->Release();
    // The light is the single related object, so the second call finds the end of the list.
    EXPECT_EQ(related->Next(1, &part, nullptr), S_FALSE);
}

TEST(GeoDatabase, DatabasePropertyDictionaryAndLayers)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    RefPtr<IGeoDatabaseProperties> props = RefPtr<IGeoDatabase2>(db.Get()).As<IGeoDatabaseProperties>();
    ASSERT_TRUE(props);
    Variant queried;
    EXPECT_EQ(props->GetProperty(kDatabaseQueriedByDataset, &queried), S_OK);
    EXPECT_EQ(queried.vt, VT_UI4);
    EXPECT_NE(queried.ulVal, 0u);
    // This property can be read but not set from outside.
    EXPECT_EQ(props->PutProperty(kDatabaseQueriedByDataset, Variant::UI4(0)), E_INVALIDARG);
    EXPECT_EQ(db->Refresh(), S_OK);

    RefPtr<IGeoDatabaseDictionary> dict = RefPtr<IGeoDatabase2>(db.Get()).As<IGeoDatabaseDictionary>();
    ASSERT_TRUE(dict);
    struct ClassCase {
        const char* acronym;
        std::int32_t code;
    };
    // The second case shows that the search ignores letter case: "lights" finds the same code as
    // "LIGHTS".
    for (const ClassCase& c : {ClassCase{"LIGHTS", 75}, ClassCase{"lights", 75}, ClassCase{"DEPARE", 42},
                               ClassCase{"M_COVR", 302}}) {
        std::int32_t code = 0;
        EXPECT_EQ(dict->FindClassByAcronym(c.acronym, &code), S_OK) << c.acronym;
        EXPECT_EQ(code, c.code);
    }
    std::int32_t code = 0;
    EXPECT_EQ(dict->FindClassByAcronym("NOSUCH", &code), E_INVALIDARG);
    char buffer[8];
    EXPECT_EQ(dict->GetClassAcronym(75, sizeof buffer, buffer), S_OK);
    EXPECT_STREQ(buffer, "LIGHTS");
    // The size counts the terminator, so 4 leaves room for three letters and "LIGHTS" becomes
    // "LIG". Cutting still returns S_OK, so a caller can't detect it from the result. A size of 0
    // has no room even for the terminator and is refused.
    EXPECT_EQ(dict->GetClassAcronym(75, 4, buffer), S_OK); // cut
    EXPECT_STREQ(buffer, "LIG");
    EXPECT_EQ(dict->GetClassAcronym(75, 0, buffer), E_INVALIDARG);
    EXPECT_EQ(dict->GetClassAcronym(99999, sizeof buffer, buffer), E_INVALIDARG);
    std::int32_t length = 0;
    EXPECT_EQ(dict->GetClassNameLength(75, &length), S_OK);
    EXPECT_GT(length, 0);
    EXPECT_EQ(dict->FindAttributeByAcronym("COLOUR", &code), S_OK);
    // Classes and attributes are numbered separately: 75 is LIGHTS as a class and COLOUR as an
    // attribute, so a code means nothing without knowing which kind it is.
    EXPECT_EQ(code, 75);
    VARTYPE vt = VT_EMPTY;
    EXPECT_EQ(dict->GetAttributeType(s::COLOUR, &vt), S_OK);
    EXPECT_EQ(vt, VT_ARRAY | VT_I2);
    char value[32];
    EXPECT_EQ(dict->GetValueText(s::COLOUR, 1, sizeof value, value), S_OK);
    EXPECT_STREQ(value, "white");
    std::int32_t classes = 0, returned = 0;
    EXPECT_EQ(dict->GetClassCount(&classes), S_OK);
    // The count is asked for first to size the array, and the second call must then fill it
    // completely.
    std::vector<std::int32_t> codes(static_cast<std::size_t>(classes));
    EXPECT_EQ(dict->GetClassCodes(classes, codes.data(), &returned), S_OK);
    EXPECT_EQ(returned, classes);

    // S-57 databases have no supplementary layers.
    RefPtr<IGeoSupplementaryLayers> layers = RefPtr<IGeoDatabase2>(db.Get()).As<IGeoSupplementaryLayers>();
    ASSERT_TRUE(layers);
    std::int32_t types[kMaxSupplementaryLayers];
    // Starts at -1 so that the zero checked below must come from the call.
    std::int32_t n = -1;
    EXPECT_EQ(layers->ListTypes(types, kMaxSupplementaryLayers, &n), S_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(layers->SetState(kLayerPiracy, 1, 1), E_INVALIDARG);
}

} // namespace
