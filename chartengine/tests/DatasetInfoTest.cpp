/*
 * Checks how the facts about a dataset are read from a chart database and what is then decided
 * from them, such as whether it is an ENC. A reading starts from a database and a dataset key, or
 * from an opened dataset object. Callers may also hold a wrapper around the database, so
 * GetGeoDatabase first resolves what they pass by asking it for the database interface. The
 * expected numbers belong to the harbour and approach cells of the demo database.
 */
#include "chartengine/DatasetInfo.h"

#include "DemoDatabase.h"

#include "engine/IGeoDatabaseProperties.h"
#include "engine/IManualUpdate.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

namespace {

// A manual-update wrapper that answers as the database it is attached to.
class UpdateWrapper final : public ComObject<UpdateWrapper, IManualUpdate> {
public:
    // Keeps a reference to the database until the next call. Passing null detaches it.
    HRESULT Attach(IGeoDatabase* database, std::int32_t) override
    {
        database_ = RefPtr<IGeoDatabase>(database);
        return S_OK;
    }
    HRESULT UpdateObject(const GUID*, const GUID*, std::int32_t, std::int32_t, const GeoAttributeArrays*,
                         std::int32_t, SAFEARRAY*, GUID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT AddRelation(const GUID*, const GUID*, const GUID*, std::int32_t, std::int32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CommitUpdates(const GUID*) override { return E_NOTIMPL; }
    HRESULT RejectUpdates(std::int32_t, const GUID*, const GUID*) override { return E_NOTIMPL; }
    HRESULT EnumUpdatedDataSets(IGeoDataSetIterator**) override { return E_NOTIMPL; }
    HRESULT EnumUpdateObjects(const GUID*, IGeoObjectIterator**) override { return E_NOTIMPL; }
    HRESULT GetOptions(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT SetOptions(std::uint32_t) override { return E_NOTIMPL; }

protected:
    // Passes the question on to the attached database, so the caller gets a pointer to the
    // database itself and not to the wrapper. With nothing attached the answer is E_NOINTERFACE.
    HRESULT QueryOtherInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IGeoDatabase && database_)
            return database_->QueryInterface(iid, out);
        return E_NOINTERFACE;
    }

private:
    RefPtr<IGeoDatabase> database_;
};

class DatasetInfoTest : public cetest::DemoDatabaseSuite {};

TEST_F(DatasetInfoTest, ReadsTheFieldsOfTheRecord)
{
    ASSERT_NE(Database(), nullptr);
    DatasetInfoFields harbour;
    ASSERT_EQ(ReadDatasetInfo(Database(), DatasetKey(cetest::kHarbourCell), &harbour), S_OK);
    EXPECT_EQ(harbour.compilationScale, 12000u);
    EXPECT_EQ(harbour.usageBand, 6);
    EXPECT_EQ(harbour.auxiliaryMarker, 0);
    EXPECT_EQ(harbour.stateCode, 0u);
    EXPECT_TRUE(IsEncDataset(harbour));

    std::uint32_t scale = 0;
    std::int32_t band = 0;
    // Starts at a value the record does not hold, so the 0 checked below must have been written by
    // the call.
    std::int32_t marker = -5;
    std::int32_t product = 0;
    EXPECT_EQ(
        ReadDatasetInfo(Database(), DatasetKey(cetest::kApproachCell), &scale, &band, &marker, &product),
        S_OK);
    EXPECT_EQ(scale, 45000u);
    EXPECT_EQ(band, 5);
    EXPECT_EQ(marker, 0);
    // Out pointers may be null when a field is not wanted, and the call then still tells whether
    // the record can be read.
    EXPECT_EQ(ReadDatasetInfo(Database(), DatasetKey(cetest::kApproachCell), nullptr, nullptr), S_OK);

    // An unknown key and a missing database give the same code, so a caller cannot tell the two
    // apart by it.
    EXPECT_EQ(ReadDatasetInfo(Database(), DatasetKey("NOSUCH01"), &scale, &band), E_INVALIDARG);
    EXPECT_EQ(ReadDatasetInfo(nullptr, DatasetKey(cetest::kApproachCell), &scale, &band), E_INVALIDARG);
}

TEST_F(DatasetInfoTest, ScalesOfADatasetObject)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDataSet> dataset;
    ASSERT_EQ(Database()->OpenDataSet(DatasetKey(cetest::kHarbourCell), dataset.Put()), S_OK);
    std::uint32_t scale = 0;
    std::int32_t band = 0;
    std::int32_t marker = -1;
    EXPECT_EQ(GetDatasetScales(dataset.Get(), &scale, &band), S_OK);
    EXPECT_EQ(scale, 12000u);
    EXPECT_EQ(band, 6);
    // Gives the same scale and band as GetDatasetScales and adds the marker, which started at -1
    // and must come back as 0.
    EXPECT_EQ(GetDatasetInfoOfObject(dataset.Get(), &scale, &band, &marker), S_OK);
    EXPECT_EQ(marker, 0);
    EXPECT_EQ(GetDatasetScales(nullptr, &scale, &band), E_INVALIDARG);
}

TEST_F(DatasetInfoTest, EncTestTable)
{
    struct Case {
        std::int32_t marker;
        std::int32_t product;
        bool enc;
    };
    // A dataset is an ENC when its marker is 0 and its product type is not one of the excluded
    // values. Product 550 passes with marker 0 and fails with marker 1. 3002 passes although 3001
    // and 3005 do not, so the exclusions are single values and not a range.
    const Case cases[] = {{0, 550, true},   {0, 0, true},     {1, 550, false},  {0, 0xFFFF, false},
                          {0, -1, false},   {0, 3000, false}, {0, 3001, false}, {0, 3005, false},
                          {0, 3008, false}, {0, 3011, false}, {0, 3002, true}};
    for (const Case& c : cases) {
        DatasetInfoFields fields;
        fields.auxiliaryMarker = c.marker;
        fields.productType = c.product;
        EXPECT_EQ(IsEncDataset(fields), c.enc) << c.marker << " " << c.product;
    }
}

TEST_F(DatasetInfoTest, DatabaseTests)
{
    ASSERT_NE(Database(), nullptr);
    EXPECT_TRUE(IsDatasetInfoChart(Database(), DatasetKey(cetest::kHarbourCell)));
    EXPECT_FALSE(IsDatasetInfoChart(Database(), DatasetKey("NOSUCH01")));
    EXPECT_TRUE(HasChartDatasets(Database()));
    EXPECT_FALSE(HasChartDatasets(nullptr));

    // Degrees become engine units as degrees / 90 * kEngineUnitsPer90Degrees. The order is
    // longitude, latitude, longitude, latitude: 10.65 to 10.67 and 58.89 to 58.90.
    const GeoRect harbour{static_cast<std::int32_t>(10.65 / 90.0 * kEngineUnitsPer90Degrees),
                          static_cast<std::int32_t>(58.89 / 90.0 * kEngineUnitsPer90Degrees),
                          static_cast<std::int32_t>(10.67 / 90.0 * kEngineUnitsPer90Degrees),
                          static_cast<std::int32_t>(58.90 / 90.0 * kEngineUnitsPer90Degrees)};
    EXPECT_EQ(GetDatasetAreaFlag(Database(), harbour), 16);
    // No demo dataset gives a flag for this area. The result 0 is also what a missing database
    // gives, so it does not say which of the two was the case.
    const GeoRect southernOcean{0, -0x30000000, 0x01000000, -0x2F000000};
    EXPECT_EQ(GetDatasetAreaFlag(Database(), southernOcean), 0);
    EXPECT_EQ(GetDatasetAreaFlag(nullptr, harbour), 0);
}

TEST_F(DatasetInfoTest, DatabaseOfAnObject)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDatabase> database;
    EXPECT_EQ(GetGeoDatabase(Database(), &database), S_OK);
    EXPECT_EQ(database.Get(), Database());
    // The pointer still holds the database from the call before. A failed call must clear it, or
    // the caller would go on with the old one.
    EXPECT_EQ(GetGeoDatabase(nullptr, &database), E_INVALIDARG);
    EXPECT_EQ(database, nullptr);

    // Seen through a manual-update wrapper, the object is the update-aware database.
    RefPtr<IManualUpdate> updates(new UpdateWrapper);
    // Nothing is attached yet, so the wrapper's own refusal comes back as the result.
    EXPECT_EQ(GetGeoDatabase(updates.Get(), &database), E_NOINTERFACE);
    ASSERT_EQ(updates->Attach(Database(), 0), S_OK);
    EXPECT_EQ(GetGeoDatabase(updates.Get(), &database), S_OK);
    EXPECT_EQ(database.Get(), Database());
    EXPECT_TRUE(HasChartDatasets(updates.Get()));
    updates->Attach(nullptr, 0);
}

TEST_F(DatasetInfoTest, QueriedByDatasetWhenThePropertiesSaySoOrAreMissing)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDatabaseProperties> properties = RefPtr<IGeoDatabase>(Database()).As<IGeoDatabaseProperties>();
    // A database without the properties interface counts as queried by dataset, hence the start
    // value. Where the interface exists, the property has to be a VT_UI4 other than 0, and a value
    // of another type means no.
    bool expected = true;
    if (properties) {
        Variant value;
        properties->GetProperty(kDatabaseQueriedByDataset, &value);
        expected = value.vt == VT_UI4 && value.ulVal != 0;
    }
    EXPECT_EQ(IsDatabaseQueriedByDataset(Database()), expected);
    // A missing database is not treated like missing properties: here the answer is no.
    EXPECT_FALSE(IsDatabaseQueriedByDataset(nullptr));
}

} // namespace
