// The picture record: filled while a picture is symbolised and played, read afterwards.
#include "engine/IGeoInfo.h"
#include "engine/IGeoInfoOverlap.h"
#include "engine/IGeoInfoRecorder.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/present/S57Codes.h"

#include "FeatureBuilders.h"
#include "PresentationObjects.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <cfloat>

using namespace present;
using namespace testfeatures;
namespace s = present::s57;

namespace {

// Stands for a chart database: only its identity and reference count matter here.
class FakeDatabase final : public IUnknown {
public:
    // Answers to IUnknown alone; for other interfaces it nulls the out pointer, so a caller never
    // keeps a stale one.
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid != IID_IUnknown) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Does not delete at zero: the object is a fixture member or a stack local, and the tests read
    // refs after the last release.
    ULONG Release() override { return --refs; }
    ULONG refs = 0;
};

// Dataset ids that differ in their last byte only. Two calls with the same n compare equal only
// because a default GUID has its other fields set. Use a nonzero n: Key(0) would look like the
// empty GUID{} that stands for no dataset.
GUID Key(std::uint8_t n)
{
    GUID g;
    g.Data4[7] = n;
    return g;
}

// Two datasets of one database side by side (200 x 100 picture, one engine unit per pixel, centred).
class GeoInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        set_ = testpresentation::NewPresentationSet();
        ASSERT_EQ(set_->LoadLibrary(nullptr, "S52", nullptr, library_.Put()), S_OK);
        ASSERT_EQ(set_->GetDrawer(drawer_.Put()), S_OK);
        info_ = testpresentation::NewGeoInfo();
        image_.fill(Qt::white);
        // The context takes raw pointers; the fixture's members keep the image, drawer and record
        // alive. The record has to be set before DrawFeatures so that symbolising can fill it.
        context_.image = &image_;
        context_.drawer = drawer_.Get();
        context_.info = info_.Get();
        context_.toLogical = [](const GeoPoint& p, QPointF* out) {
            *out = QPointF(p.lon, p.lat);
            return true;
        };
    }

    RenderFeature Of(RenderFeature f, std::uint8_t dataset)
    {
        f.database = &db_;
        f.dataset = Key(dataset);
        return f;
    }

    // Dataset 1 covers x -100..20, dataset 2 covers x `secondWest`..100.
    void Draw(std::int32_t secondWest)
    {
        // Order matters: dataset 2 comes after dataset 1, so it is the one found on top where the
        // two overlap.
        std::vector<RenderFeature> features = {
            Of(Box(s::M_COVR, -100, -50, 20, 50, {{s::CATCOV, Enum(1)}}), 1),
            Of(Box(s::DEPARE, -100, -50, 20, 50, {{s::DRVAL1, Num(10)}, {s::DRVAL2, Num(20)}}), 1),
            Of(Line(s::DEPCNT, {{-50, -50}, {-50, 50}}, {{s::VALDCO, Num(5)}}), 1),
            Of(Line(s::DEPCNT, {{-20, -50}, {-20, 50}}, {{s::VALDCO, Num(20)}}), 1),
            Of(Box(s::M_COVR, secondWest, -50, 100, 50, {{s::CATCOV, Enum(1)}}), 2),
            Of(Box(s::DEPARE, secondWest, -50, 100, 50, {{s::DRVAL1, Num(0)}, {s::DRVAL2, Num(2)}}), 2),
        };
        std::vector<Variant> values = {Variant::R4(8.0f)};
        std::vector<std::int32_t> ids = {kDispSafetyContour};
        // Points into the two vectors above, which therefore have to live until Play has returned.
        GeoDispParams params{values.data(), ids.data(), 1, 1};
        // Draw may run several times in one test. Clearing drops the previous picture and the
        // record's reference to the database, so the count starts from 0 again and the 2 expected
        // below holds on each run.
        ASSERT_EQ(info_->Clear(), S_OK);
        ASSERT_EQ(library_->DrawFeatures(features.data(), static_cast<std::int32_t>(features.size()),
                                         &context_, &params),
                  S_OK);
        EXPECT_EQ(db_.refs, 2u); // held by the record (its safety contour) and by the drawer
        QPainter painter(&image_);
        context_.device = &painter;
        ASSERT_EQ(drawer_->Play(&context_, &params), S_OK);
        painter.end();
        ASSERT_EQ(drawer_->End(), S_OK);
        EXPECT_EQ(db_.refs, 1u); // the drawer let it go at End
    }

    // Declared first and so destroyed last: the record and the drawer may still release their
    // references to it while the fixture is torn down.
    FakeDatabase db_;
    QImage image_{200, 100, QImage::Format_ARGB32_Premultiplied};
    RefPtr<IGeoPresentationSet> set_;
    RefPtr<IGeoPresentationLibrary> library_;
    RefPtr<IGeoDraw> drawer_;
    RefPtr<IGeoInfo> info_;
    GeoDrawContext context_;
};

TEST_F(GeoInfoTest, DatabasesAndDatasetsDrawn)
{
    Draw(0);
    std::int32_t count = 0;
    ASSERT_EQ(info_->GetDatabaseCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    IUnknown* dbs[4] = {};
    ASSERT_EQ(info_->GetDatabases(dbs, 4, &count), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(dbs[0], &db_);
    // GetDatabases hands out a reference that the caller must release. The count goes from 1 after
    // Draw to 2 here, back to 1 after Release, and to 0 at the Clear below.
    const ULONG held = db_.refs;
    dbs[0]->Release();
    EXPECT_EQ(db_.refs, held - 1);

    ASSERT_EQ(info_->GetDataSetCount(&db_, &count), S_OK);
    EXPECT_EQ(count, 2);
    GUID ids[4];
    ASSERT_EQ(info_->GetDataSetIds(&db_, ids, 4, &count), S_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(ids[0], Key(1));
    EXPECT_EQ(ids[1], Key(2));
    // With room for one id out of two, the call still succeeds and count tells how many were
    // written, not how many exist.
    ASSERT_EQ(info_->GetDataSetIds(&db_, ids, 1, &count), S_OK);
    EXPECT_EQ(count, 1);

    // A database that was not drawn is no error; it simply has 0 datasets.
    FakeDatabase other;
    ASSERT_EQ(info_->GetDataSetCount(&other, &count), S_OK);
    EXPECT_EQ(count, 0);

    // Clear forgets the picture and gives the database back.
    ASSERT_EQ(info_->Clear(), S_OK);
    ASSERT_EQ(info_->GetDatabaseCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(db_.refs, 0u);
}

TEST_F(GeoInfoTest, WhereEachDatasetShows)
{
    Draw(0);
    struct Case {
        int x, y; // device pixels
        HRESULT result;
        std::uint8_t dataset;
    } cases[] = {
        {10, 50, S_OK, 1},     // logical -90: only the first
        {150, 50, S_OK, 2},    // logical 50: only the second
        {110, 50, S_OK, 2},    // logical 10: both; the one drawn last
        {100, -5, S_FALSE, 0}, // outside the picture
    };
    for (const Case& c : cases) {
        // Starts from an id no dataset has, so the S_FALSE case proves that the id is reset to
        // GUID{} and not left alone.
        GUID id = Key(99);
        EXPECT_EQ(info_->GetDataSetAt(&db_, c.x, c.y, &id), c.result) << c.x;
        EXPECT_EQ(id, c.result == S_OK ? Key(c.dataset) : GUID{}) << c.x;
    }
    QRegion outline;
    ASSERT_EQ(info_->GetShownOutline(&db_, Key(1), &outline), S_OK);
    EXPECT_TRUE(outline.contains(QPoint(10, 50)));
    // Dataset 1 spans logical -100 to 20, which is device 0 to 120. Column 115 counts as its own
    // although dataset 2 is drawn over it from column 100, while 125 lies beyond its edge.
    EXPECT_TRUE(outline.contains(QPoint(115, 50)));
    EXPECT_FALSE(outline.contains(QPoint(125, 50)));
    // An unknown dataset also empties the region, which still held dataset 1's outline.
    EXPECT_EQ(info_->GetShownOutline(&db_, Key(7), &outline), S_FALSE);
    EXPECT_TRUE(outline.isEmpty());
}

TEST_F(GeoInfoTest, DisplayedSafetyContourPerDataset)
{
    Draw(0);
    Variant value;
    // Dataset 1 offers contours 5, 10 (its depth area) and 20: with a safety contour of 8 it shows 10.
    ASSERT_EQ(info_->GetValue(&db_, Key(1), kGeoInfoSafetyContour, &value), S_OK);
    EXPECT_EQ(value.vt, VT_R8);
    // The smallest offered value not below 8: 5 is too shallow and 10 comes before 20. No contour
    // line carries 10; it comes from the depth area's DRVAL1.
    EXPECT_EQ(value.dblVal, 10.0);
    // Dataset 2 has nothing at or below 8 m.
    ASSERT_EQ(info_->GetValue(&db_, Key(2), kGeoInfoSafetyContour, &value), S_OK);
    // The depth area offers 0 and 2, both below 8, so no value qualifies and DBL_MAX stands for
    // none.
    EXPECT_EQ(value.dblVal, DBL_MAX);
    EXPECT_EQ(info_->GetValue(&db_, Key(1), 2, &value), E_INVALIDARG);
    EXPECT_EQ(info_->GetValue(&db_, Key(1), kGeoInfoSafetyContour, nullptr), E_POINTER);
}

TEST_F(GeoInfoTest, OverlapOfCoverages)
{
    struct Case {
        std::int32_t secondWest;
        std::int32_t overlap;
    } cases[] = {{0, 1}, {40, 0}};
    // Dataset 1 ends at 20. A second one starting at 0 shares the strip 0 to 20 with it; one
    // starting at 40 leaves a gap.
    for (const Case& c : cases) {
        Draw(c.secondWest);
        const RefPtr<IGeoInfoOverlap> overlap = info_.As<IGeoInfoOverlap>(IID_IGeoInfoOverlap);
        ASSERT_TRUE(overlap);
        std::int32_t value = -1;
        ASSERT_EQ(overlap->GetOverlap(&value), S_OK);
        EXPECT_EQ(value, c.overlap) << c.secondWest;
    }
    // The filling side may state the overlap itself.
    const RefPtr<IGeoInfoRecorder> recorder = info_.As<IGeoInfoRecorder>(IID_IGeoInfoRecorder);
    ASSERT_TRUE(recorder);
    // The last picture drawn had no overlap, so the 1 read below can only come from this call.
    ASSERT_EQ(recorder->RecordOverlap(), S_OK);
    std::int32_t value = 0;
    info_.As<IGeoInfoOverlap>(IID_IGeoInfoOverlap)->GetOverlap(&value);
    EXPECT_EQ(value, 1);
}

TEST_F(GeoInfoTest, NullArguments)
{
    std::int32_t count = 0;
    EXPECT_EQ(info_->GetDatabaseCount(nullptr), E_POINTER);
    EXPECT_EQ(info_->GetDatabases(nullptr, 1, &count), E_POINTER);
    // A null buffer is accepted when its capacity is 0.
    EXPECT_EQ(info_->GetDatabases(nullptr, 0, &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(info_->GetDataSetIds(&db_, nullptr, 1, &count), E_POINTER);
    EXPECT_EQ(info_->GetDataSetAt(&db_, 0, 0, nullptr), E_POINTER);
    EXPECT_EQ(info_->GetShownOutline(&db_, Key(1), nullptr), E_POINTER);
}

} // namespace
