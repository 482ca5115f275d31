/*
 * Checks how an anchor point is read from hand-built geometry blobs, and what a map view paints
 * over its chart or works out from it. The blob test needs no view. The others share a fixture
 * that binds the demo database, waits for the first picture and lets the drawing thread go idle
 * before a test body runs. Painted results are judged by reading pixels of off-screen images.
 */
#include "ViewHarness.h"

#include "DemoDatabase.h"

#include "devtools/testsupport/TestSupport.h"

#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

using viewtest::Deg;
using viewtest::ViewHarness;

namespace {

// Grows the blob with zero bytes up to the end of the value and never shrinks it, so fields that
// are skipped read as 0. Writing at 48 into a 12-byte blob leaves 52 bytes, with 12 to 47 zero.
void Put(std::vector<std::uint8_t>& blob, std::size_t offset, std::int32_t v)
{
    if (blob.size() < offset + 4)
        blob.resize(offset + 4);
    // The bytes at an arbitrary offset need not be aligned for an int32, hence memcpy instead of a
    // cast pointer.
    std::memcpy(blob.data() + offset, &v, 4);
}

// A line blob with one edge of one point at (lon, lat).
std::vector<std::uint8_t> LineBlob(std::int32_t layout, std::int32_t lon, std::int32_t lat)
{
    std::vector<std::uint8_t> blob;
    Put(blob, 0, layout);
    Put(blob, 4, 2);
    Put(blob, 8, 1); // edges
    if (layout == 0) {
        Put(blob, 48, 1); // points
        Put(blob, 52, lon);
        Put(blob, 56, lat);
    } else {
        Put(blob, 64, lon); // the start node's position
        Put(blob, 68, lat);
    }
    return blob;
}

} // namespace

TEST(MapViewDecorations, AnchorPointOfMetricsBlobs)
{
    GeoPoint p;
    ASSERT_TRUE(GetObjectAnchorBlobPoint(LineBlob(0, 100, 200), &p));
    EXPECT_EQ(p, (GeoPoint{100, 200}));
    ASSERT_TRUE(GetObjectAnchorBlobPoint(LineBlob(2, 300, 400), &p));
    EXPECT_EQ(p, (GeoPoint{300, 400}));
    // Layout 1 gets the same fields as layout 2 from LineBlob, so the refusal hangs on the layout
    // number alone.
    EXPECT_FALSE(GetObjectAnchorBlobPoint(LineBlob(1, 100, 200), &p));
    // Only the longitude differs from the first accepted blob; the largest int32 is not taken as a
    // position.
    EXPECT_FALSE(GetObjectAnchorBlobPoint(LineBlob(0, 0x7FFFFFFF, 200), &p));
    std::vector<std::uint8_t> area;
    Put(area, 0, 0);
    Put(area, 4, 3);
    Put(area, 8, 1);   // faces
    Put(area, 28, 1);  // rings
    Put(area, 68, 1);  // edges
    // Two points are announced but the blob ends after the first, at 120 bytes, so the anchor has
    // to come from the first point alone.
    Put(area, 108, 2); // points
    Put(area, 112, -5);
    Put(area, 116, 7);
    ASSERT_TRUE(GetObjectAnchorBlobPoint(area, &p));
    EXPECT_EQ(p, (GeoPoint{-5, 7}));
    // Overwrites the count in place. The bytes behind it stay as they were, so the zero alone
    // makes the call fail.
    Put(area, 28, 0); // no ring
    EXPECT_FALSE(GetObjectAnchorBlobPoint(area, &p));
    std::vector<std::uint8_t> point;
    Put(point, 0, 0);
    Put(point, 4, 1);
    EXPECT_FALSE(GetObjectAnchorBlobPoint(point, &p));
}

namespace {

class DecoratedView : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the view
        // without checking it again.
        ASSERT_NE(Database(), nullptr);
        ASSERT_TRUE(h.InitAndAttach());
        TMapViewInitialValues v;
        v.scale = 20000;
        v.centreLon = Deg(10.66, 58.9).lon;
        v.centreLat = Deg(10.66, 58.9).lat;
        h.Bind(Database(), v);
        ASSERT_TRUE(h.WaitForPictures(1));
        h.WaitUntilIdle();
    }
    // Does not wait for a new picture: its callers read values from the view or paint the bar
    // themselves.
    void Aim(double scale, GeoPoint centre)
    {
        h.view.PutState(scale, centre.lon, centre.lat, 0.0, 0);
        h.view.ApplyState(true);
    }
    // Runs of the two bar colours up the bar's column.
    int Segments(const QImage& image, QRgb a, QRgb b)
    {
        // Samples 2.4 mm in from the left edge, plus one pixel. At 4000 pixels per metre that is 9
        // + 1 = 10.
        const int x = static_cast<int>(h.view.pixelsPerMetreX * 2.4 * 0.001) + 1;
        int runs = 0;
        QRgb last = 0;
        for (int y = image.height() - 1; y >= 0; --y) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            // A run starts where one of the two colours differs from the pixel below it, so red,
            // red, blue, red counts as three.
            if ((c == (a | 0xFF000000u) || c == (b | 0xFF000000u)) && c != last)
                ++runs;
            last = c;
        }
        return runs;
    }
    QImage Bar()
    {
        QImage image(h.window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        h.view.DrawScaleBar(&painter, qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
                            qRgb(0, 0, 0));
        return image;
    }
    ViewHarness h{800, 600};
};

} // namespace

TEST_F(DecoratedView, ScaleBarOfOneOrTenMiles)
{
    Aim(80000, Deg(10.66, 58.9));
    // The limit is inclusive: 1:80,000 still gives ten segments in the first colour pair, and
    // 1:80,001 gives five in the other pair.
    EXPECT_EQ(Segments(Bar(), qRgb(255, 0, 0), qRgb(0, 0, 255)), 10);
    Aim(80001, Deg(10.66, 58.9));
    EXPECT_EQ(Segments(Bar(), qRgb(255, 255, 0), qRgb(0, 255, 0)), 5);
    // Ten miles at 1:3,000,000 are about 6 mm: no bar.
    Aim(3000000, Deg(10.66, 58.9));
    EXPECT_EQ(Segments(Bar(), qRgb(255, 255, 0), qRgb(0, 255, 0)), 0);
}

TEST_F(DecoratedView, ScaleDistortionNearThePoles)
{
    Aim(50000, Deg(10.66, 70.5));
    EXPECT_EQ(h.view.GetScaleDistortion(), 6.0);
    Aim(50000, Deg(10.66, 10.0));
    EXPECT_LT(h.view.GetScaleDistortion(), 1.0);
}

TEST_F(DecoratedView, FindsObjectsOfThePicture)
{
    RefPtr<IGeoDataSet> ds;
    ASSERT_EQ(Database()->OpenDataSet(DatasetKey(cetest::kHarbourCell), ds.Put()), S_OK);
    RefPtr<IGeoObjectIterator> it;
    ASSERT_EQ(ds->GetObjectIterator(0, 0, it.Put()), S_OK);
    it->Reset();
    IGeoObject* raw = nullptr;
    ASSERT_EQ(it->Next(1, &raw, nullptr), S_OK);
    RefPtr<IGeoObject> first = RefPtr<IGeoObject>::Attach(raw);
    GUID id;
    ASSERT_EQ(first->GetGuid(&id), S_OK);

    RefPtr<IGeoObject> found;
    EXPECT_EQ(h.view.FindObjectById(id, found.Put()), S_OK);
    EXPECT_TRUE(found);
    GUID unknown = id;
    // XOR with a nonzero constant is sure to change Data1, so the two ids differ in that field.
    unknown.Data1 ^= 0x5A5A5A5A;
    RefPtr<IGeoObject> none;
    EXPECT_EQ(h.view.FindObjectById(unknown, none.Put()), E_FAIL);
    EXPECT_EQ(h.view.FindObjectById(id, nullptr), E_INVALIDARG);
}

TEST_F(DecoratedView, SelectedAreaIsHighlightedOverThePicture)
{
    // A depth area of the harbour cell, which shows in the picture.
    RefPtr<IGeoDataSet> ds;
    ASSERT_EQ(Database()->OpenDataSet(DatasetKey(cetest::kHarbourCell), ds.Put()), S_OK);
    RefPtr<IGeoObjectIterator> it;
    ASSERT_EQ(ds->GetObjectIterator(42, 0, it.Put()), S_OK);
    it->Reset();
    IGeoObject* raw = nullptr;
    ASSERT_EQ(it->Next(1, &raw, nullptr), S_OK);
    RefPtr<IGeoObject> area = RefPtr<IGeoObject>::Attach(raw);
    GUID id;
    ASSERT_EQ(area->GetGuid(&id), S_OK);

    const auto shown = [&] {
        QImage image(h.window.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        EXPECT_EQ(h.view.Paint(&painter), 0);
        return image;
    };
    const QImage plain = shown();
    // No wait follows: the highlight has to show up in the very next Paint.
    h.view.SetSelectedObject(id);
    const QImage selected = shown();
    selected.save(QDir(testsupport::TestOutputDir()).filePath("mapview-selected.png"));
    int changed = 0;
    // Every second pixel each way gives 400 x 300 samples of the 800 x 600 window.
    for (int y = 0; y < plain.height(); y += 2)
        for (int x = 0; x < plain.width(); x += 2)
            changed += plain.pixel(x, y) != selected.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 100);
    h.view.SetSelectedObject(GUID{});
    // Whole images are compared here, so the highlight may leave no trace.
    EXPECT_EQ(shown(), plain);
}
