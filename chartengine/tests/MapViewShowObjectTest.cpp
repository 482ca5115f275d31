// Bringing an object of a database whose datasets the view regroups (its pictures list the datasets drawn)
// into view: the view goes to the object and, when its chart is not shown, to the chart's scale.
#include "ViewHarness.h"

#include "EngineFakes.h"

#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabaseProperties.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A database that does not rank datasets itself and knows one dataset of a compilation scale.
class RegroupedDatabase final : public ComObject<RegroupedDatabase, IGeoDatabase, IGeoDatabaseProperties> {
public:
    // The scale given here is the one fact the database knows; it is handed out for any dataset
    // key, so each test object gets a database of its own.
    explicit RegroupedDatabase(std::uint32_t scale) : scale_(scale) {}
    HRESULT Open(const char16_t*) override { return S_OK; }
    HRESULT GetTopic(GUID* topic) override
    {
        *topic = GUID{};
        return S_OK;
    }
    HRESULT OpenDataSet(const GUID&, IGeoDataSet** dataset) override
    {
        *dataset = nullptr;
        return E_INVALIDARG;
    }
    HRESULT GetDataSetInfo(const GUID&, SAFEARRAY** info) override
    {
        *info = SafeArrayCreateVector(VT_UI1, 0, 64);
        // The scale is written as four raw bytes at offset 16 of the 64-byte block, which is where
        // the view has to find it. A change to that layout must be made here as well.
        std::memcpy((*info)->data.data() + 16, &scale_, 4);
        return S_OK;
    }
    HRESULT GetObject(const GUID&, IGeoObject** object) override
    {
        *object = nullptr;
        return E_INVALIDARG;
    }
    HRESULT SelectDataSets(const GeoCover*, std::uint32_t, std::uint32_t, IGeoDataSetIterator** it) override
    {
        *it = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateQuery(IGeoDatabaseQuery** query) override
    {
        *query = nullptr;
        return E_NOTIMPL;
    }
    HRESULT EnumDataSets(IGeoDataSetIterator** it) override
    {
        *it = nullptr;
        return E_NOTIMPL;
    }
    HRESULT EnumDataSetVersions(IGeoDataSetIterator** it) override
    {
        *it = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetName(std::u16string* name) override
    {
        *name = u"Regrouped";
        return S_OK;
    }
    // Answers every property with an unsigned 0 and success, so the view takes the path for
    // databases that leave the choice of datasets to it.
    HRESULT GetProperty(std::int32_t, Variant* value) override
    {
        *value = Variant::UI4(0);
        return S_OK;
    }
    HRESULT PutProperty(std::int32_t, const Variant&) override { return E_INVALIDARG; }

private:
    std::uint32_t scale_;
};

class OneDataSet final : public ComObject<OneDataSet, IGeoDataSet> {
public:
    OneDataSet(RefPtr<IGeoDatabase> database, const char* cell) : database_(std::move(database))
    {
        // The cell name fills the second half of the 16-byte key, and the first half stays zero.
        // Exactly eight characters are copied without a terminator, so a shorter name would be
        // read past its end.
        std::memcpy(reinterpret_cast<char*>(&key_) + 8, cell, 8);
    }
    HRESULT GetDatabase(IGeoDatabase** database) override
    {
        *database = database_.Get();
        // The caller receives a reference that it must release, so one is added for it; otherwise
        // its release would take away the one held by this dataset.
        database_->AddRef();
        return S_OK;
    }
    HRESULT GetIdentifier(GUID* key) override
    {
        *key = key_;
        return S_OK;
    }
    // The dataset passes the question on with its own key, so both ways of asking for the
    // information give the same scale.
    HRESULT GetInfo(SAFEARRAY** info) override { return database_->GetDataSetInfo(key_, info); }
    HRESULT GetProperty(std::int32_t, Variant*) override { return E_INVALIDARG; }
    HRESULT GetObjectIterator(std::int32_t, std::int32_t, IGeoObjectIterator** it) override
    {
        *it = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetObject(const GUID&, IGeoObject** object) override
    {
        *object = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetCoverageObjects(IGeoObjectIterator** it) override
    {
        *it = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetHeader(Variant*) override { return E_NOTIMPL; }

private:
    RefPtr<IGeoDatabase> database_;
    GUID key_{};
};

// A point object of that dataset.
class PointObject final : public StubGeoObject {
public:
    PointObject(RefPtr<IGeoDataSet> dataset, GeoPoint at)
        : StubGeoObject(75), dataset_(std::move(dataset)), at_(at)
    {
    }
    HRESULT GetDataSet(IGeoDataSet** dataset) override
    {
        *dataset = dataset_.Get();
        dataset_->AddRef();
        return S_OK;
    }
    HRESULT GetGeometryDescription(SAFEARRAY** description) override
    {
        // Seventeen 32-bit words make a block of 68 bytes. The position sits in words 6 and 7,
        // longitude first, and the words not listed are zero.
        const std::int32_t words[17] = {0, 1, 0, 0, 0, 0, at_.lon, at_.lat};
        *description = SafeArrayCreateVector(VT_UI1, 0, sizeof words);
        std::memcpy((*description)->data.data(), words, sizeof words);
        return S_OK;
    }

private:
    RefPtr<IGeoDataSet> dataset_;
    GeoPoint at_;
};

RefPtr<IGeoObject> ObjectAt(GeoPoint at, std::uint32_t scale, const char* cell)
{
    // Each object holds its dataset and each dataset holds its database, so the single pointer
    // returned keeps the whole chain alive after these locals are gone.
    RefPtr<IGeoDatabase> database(new RegroupedDatabase(scale));
    RefPtr<IGeoDataSet> dataset(new OneDataSet(database, cell));
    return RefPtr<IGeoObject>(new PointObject(dataset, at));
}

class ShowingView : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.InitAndAttach());
        TMapViewInitialValues v;
        v.scale = 90000;
        v.centreLon = deg2nrm(10.0);
        v.centreLat = deg2nrm(59.0);
        // Bound without a database, so no chart is shown at the start and the charts in these
        // tests count as not shown unless a rule of the view says otherwise.
        h.Bind(nullptr, v);
    }
    GeoPoint Centre()
    {
        GeoPoint c;
        // Null is passed for the parts of the state that are not wanted.
        h.view.GetState(nullptr, &c.lon, &c.lat, nullptr, nullptr);
        return c;
    }
    viewtest::ViewHarness h{800, 600};
};

} // namespace

TEST_F(ShowingView, AnUnshownChartBringsItsScale)
{
    const GeoPoint target{deg2nrm(10.5), deg2nrm(59.3)};
    RefPtr<IGeoObject> object = ObjectAt(target, 22000, "XX5TEST1");
    // The result is 0 even though the view stays put: it tells that the object could be located,
    // not that the view moved.
    EXPECT_EQ(h.view.ShowObject(object.Get(), false), 0); // told not to move
    EXPECT_EQ(Centre().lon, deg2nrm(10.0));
    EXPECT_EQ(h.view.ShowObject(object.Get(), true), 0);
    EXPECT_EQ(Centre().lon, target.lon);
    EXPECT_EQ(Centre().lat, target.lat);
    // The chart's 1:22000 is finer than the view's 1:90000 and the chart is not on show, so the
    // view takes over the chart's scale exactly.
    EXPECT_EQ(h.view.GetScale(), 22000.0);
}

TEST_F(ShowingView, CoarserOrExtraScaleChartsKeepTheScale)
{
    const GeoPoint target{deg2nrm(10.2), deg2nrm(59.1)};
    RefPtr<IGeoObject> coarse = ObjectAt(target, 250000, "XX2TEST1");
    EXPECT_EQ(h.view.ShowObject(coarse.Get(), true), 0);
    EXPECT_EQ(Centre().lon, target.lon);
    // A chart of 1:250000 is coarser than the 1:90000 view, so only the centre moves.
    EXPECT_EQ(h.view.GetScale(), 90000.0);
    // An extra-scale dataset always counts as shown.
    RefPtr<IGeoObject> extra = ObjectAt({deg2nrm(10.3), deg2nrm(59.1)}, 5000, "EXTRASCL");
    // At 1:5000 this chart is finer than the view and would bring its scale, as the 1:22000 one
    // does, if its cell name did not mark it as extra-scale.
    EXPECT_EQ(h.view.ShowObject(extra.Get(), true), 0);
    EXPECT_EQ(h.view.GetScale(), 90000.0);
    // Without a dataset nothing happens.
    RefPtr<StubGeoObject> bare(new StubGeoObject(75));
    // The result 1 means that there was nothing to go to; a missing object is treated like an
    // object without a dataset.
    EXPECT_EQ(h.view.ShowObject(bare.Get(), true), 1);
    EXPECT_EQ(h.view.ShowObject(nullptr, true), 1);
}
