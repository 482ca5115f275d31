/*
 * Checks the picture record that a view draws into and reuses. Prepare makes or keeps the image,
 * stores the view state it was prepared for and reports whether it must be drawn again; IsValid
 * compares that stored state with a new one. A finished record is handed over by Swap, which
 * publishes the receiver, and Release returns a record to its new state.
 */
#include "chartengine/Scene.h"

#include "engine/ChartEngineClasses.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QSize kScreen(1920, 1080);
const GeoPoint kCentre{0x07900000, 0x29E00000};
// Only the addresses of these two are used: the scene tells palettes apart by pointer, so equal
// contents do not matter.
int kPaletteA = 0;
int kPaletteB = 0;

class SceneTest : public testing::Test {
protected:
    void SetUp() override { RegisterChartEngineClasses(); }

    QImage* PrepareDefault(Scene& scene, bool* redraw, const TRect& rect = {0, 0, 640, 480})
    {
        return scene.Prepare(kScreen, rect, kCentre, 20000, 0.0, 3780, &kPaletteA, 2, redraw);
    }
};

TEST_F(SceneTest, RejectsPicturesOfAtMostThreeByThreePixels)
{
    Scene scene;
    bool redraw = false;
    // 3 by 3 pixels is refused, while 3 by 4 below is accepted, so a single side of 3 is not
    // enough to refuse. A refusal still reports that drawing is needed and leaves the state as
    // new. A width of 0 is refused whatever the height.
    EXPECT_EQ(PrepareDefault(scene, &redraw, {10, 10, 13, 13}), nullptr);
    EXPECT_TRUE(redraw);
    EXPECT_EQ(scene.state, kSceneNew);
    QImage* image = PrepareDefault(scene, &redraw, {10, 10, 13, 14});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(3, 4));
    EXPECT_EQ(PrepareDefault(scene, &redraw, {0, 0, 0, 50}), nullptr);
}

TEST_F(SceneTest, PreparedPictureRecordsItsViewState)
{
    Scene scene;
    bool redraw = false;
    QImage* image = PrepareDefault(scene, &redraw);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(redraw);
    EXPECT_EQ(image->size(), QSize(640, 480));
    EXPECT_EQ(scene.width, 640);
    EXPECT_EQ(scene.height, 480);
    EXPECT_EQ(scene.screenWidth, 1920);
    EXPECT_EQ(scene.bitsPerPixel, 32);
    EXPECT_EQ(scene.state, kScenePrepared);
    EXPECT_NE(scene.info, nullptr);
    EXPECT_NE(scene.Bits(), nullptr);

    // The same state again needs no new drawing and keeps the picture.
    QPainter(image).fillRect(0, 0, 640, 480, Qt::blue);
    // The blue fill marks the picture: if Prepare had cleared it or made a new one, the pixel
    // below would no longer be blue. The same image pointer must come back as well.
    EXPECT_EQ(PrepareDefault(scene, &redraw), image);
    EXPECT_FALSE(redraw);
    EXPECT_EQ(image->pixel(5, 5), qRgb(0, 0, 255));
}

TEST_F(SceneTest, AnyChangedStateMakesThePictureInvalid)
{
    Scene scene;
    // The redraw flag may be null when the caller does not need the answer.
    ASSERT_NE(PrepareDefault(scene, nullptr), nullptr);
    const TRect rect{0, 0, 640, 480};
    EXPECT_TRUE(scene.IsValid(rect, kCentre, 20000, 0.0, 3780, &kPaletteA, 2));
    struct Case {
        const char* what;
        TRect rect;
        GeoPoint centre;
        std::int32_t scale;
        double rotation;
        std::int32_t density;
        ScenePalette palette;
        std::int32_t databases;
    };
    // Each case differs from the valid state above in one value only. The differences are as small
    // as one unit, or 0.0000001 in rotation, because the comparison allows no tolerance.
    const Case cases[] = {
        {"size", {0, 0, 641, 480}, kCentre, 20000, 0.0, 3780, &kPaletteA, 2},
        {"longitude", rect, {kCentre.lon + 1, kCentre.lat}, 20000, 0.0, 3780, &kPaletteA, 2},
        {"latitude", rect, {kCentre.lon, kCentre.lat - 1}, 20000, 0.0, 3780, &kPaletteA, 2},
        {"scale", rect, kCentre, 20001, 0.0, 3780, &kPaletteA, 2},
        {"rotation", rect, kCentre, 20000, 0.0000001, 3780, &kPaletteA, 2},
        {"pixel density", rect, kCentre, 20000, 0.0, 3779, &kPaletteA, 2},
        {"palette", rect, kCentre, 20000, 0.0, 3780, &kPaletteB, 2},
        {"database count", rect, kCentre, 20000, 0.0, 3780, &kPaletteA, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(scene.IsValid(c.rect, c.centre, c.scale, c.rotation, c.density, c.palette, c.databases));
    }
    // A stale picture is drawn again; preparing clears the stale bit.
    scene.MarkStale();
    // The view state itself has not changed here; the stale mark alone makes the picture invalid.
    EXPECT_FALSE(scene.IsValid(rect, kCentre, 20000, 0.0, 3780, &kPaletteA, 2));
    bool redraw = false;
    PrepareDefault(scene, &redraw);
    EXPECT_TRUE(redraw);
    EXPECT_FALSE(scene.IsStale());
}

TEST_F(SceneTest, ANewSizeMakesANewPicture)
{
    Scene scene;
    bool redraw = false;
    ASSERT_NE(PrepareDefault(scene, &redraw), nullptr);
    // The size is the distance between the edges, 200 - (-200) = 400 by 200, so negative corners
    // are allowed.
    QImage* image = PrepareDefault(scene, &redraw, {-200, -100, 200, 100});
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(redraw);
    EXPECT_EQ(image->size(), QSize(400, 200));
}

TEST_F(SceneTest, SwapExchangesTheRecordsAndPublishesTheFirst)
{
    Scene published;
    Scene work;
    ASSERT_NE(PrepareDefault(work, nullptr), nullptr);
    // Kept as a plain pointer, only to recognise the object again after the swap.
    IGeoInfo* workInfo = work.info.Get();
    work.pictureRect = {-320, 240, 320, -240};
    published.Swap(work);
    // The direction matters: the record on which Swap is called becomes the published one, and the
    // other receives its former, empty contents and is new again.
    EXPECT_EQ(published.state, kScenePublished);
    EXPECT_EQ(published.width, 640);
    EXPECT_EQ(published.info.Get(), workInfo);
    EXPECT_EQ(published.pictureRect, (TRect{-320, 240, 320, -240}));
    EXPECT_EQ(work.state, kSceneNew);
    EXPECT_TRUE(work.image.isNull());
    EXPECT_EQ(work.info, nullptr);
}

TEST_F(SceneTest, ReleaseZeroesTheRecord)
{
    Scene scene;
    ASSERT_NE(PrepareDefault(scene, nullptr), nullptr);
    scene.Release();
    EXPECT_TRUE(scene.image.isNull());
    EXPECT_EQ(scene.info, nullptr);
    EXPECT_EQ(scene.width, 0);
    EXPECT_EQ(scene.scale, 0);
    EXPECT_EQ(scene.palette, nullptr);
    EXPECT_EQ(scene.state, kSceneNew);
    // A released record must not pass for a valid picture, even for the very state it was last
    // prepared with.
    EXPECT_FALSE(scene.IsValid({0, 0, 640, 480}, kCentre, 20000, 0.0, 3780, &kPaletteA, 2));
}

TEST(CreateSceneBitmap, DepthsAndScreenSize)
{
    uchar* bits = nullptr;
    QImage full = CreateSceneBitmap(QSize(800, 600), 0, 0, 32, &bits);
    EXPECT_EQ(full.size(), QSize(800, 600));
    EXPECT_EQ(full.depth(), 32);
    // The returned pointer addresses the image's own pixels, so it can be used only as long as
    // that image exists.
    EXPECT_EQ(bits, full.bits());

    QImage indexed = CreateSceneBitmap(QSize(800, 600), 16, 8, 8, &bits);
    EXPECT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexed.colorCount(), 256);

    // A depth of 24 is raised to 32, and the pixel pointer may be left out. An invalid size gives
    // a null image and also resets the pointer, so no address from an earlier call remains.
    EXPECT_EQ(CreateSceneBitmap(QSize(800, 600), 16, 8, 24, nullptr).depth(), 32);
    EXPECT_TRUE(CreateSceneBitmap(QSize(), 0, 0, 32, &bits).isNull());
    EXPECT_EQ(bits, nullptr);
}

} // namespace
