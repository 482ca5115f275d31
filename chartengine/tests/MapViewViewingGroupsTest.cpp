// The view's viewing groups, colour scheme, colour tables and display options, and what they change in the
// next picture of the demo chart.
#include "ViewHarness.h"

#include "DemoDatabase.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include "engine/IGeoViewingGroups.h"
#include "engine/present/S52Colours.h"

#include <QPainter>

#include <gtest/gtest.h>

using viewtest::ViewHarness;

namespace {

TMapViewingGroup Node(std::int32_t number, bool on, std::vector<TMapViewingGroup> children = {})
{
    TMapViewingGroup g;
    g.number = number;
    g.on = on ? 1 : 0;
    g.children = std::move(children);
    return g;
}

// Base with its shoreline group off, standard with buoys and lights, other as a whole off.
TMapViewingGroup SampleTree(bool buoys)
{
    // The argument changes group 27010 and nothing else, so any difference between the pictures of
    // the two trees comes from that group.
    return Node(
        0, true,
        {Node(10000, true, {Node(12010, true), Node(12410, false), Node(13000, true, {Node(13030, true)})}),
         Node(20000, true, {Node(27010, buoys), Node(27020, true), Node(27070, true)}), Node(30000, false),
         Node(1000, true, {Node(1100, true), Node(1211, false), Node(1232, true)})});
}

} // namespace

namespace {

TMapViewInitialValues InitialViewAt(double scale, demochart::GeoPoint centre)
{
    TMapViewInitialValues v;
    v.scale = scale;
    v.centreLon = deg2nrm(centre.lon);
    v.centreLat = deg2nrm(centre.lat);
    return v;
}

class ViewingGroupsView : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        ASSERT_NE(Database(), nullptr);
        ASSERT_TRUE(h.InitAndAttach());
        h.Bind(Database(), InitialViewAt(12000, demochart::kStartCentre));
        ASSERT_TRUE(h.WaitForPictures(1));
        // The first picture alone is not enough: a pass still running could publish another one
        // and upset the picture counts that the tests start from.
        h.WaitUntilIdle();
    }
    // Runs a change in a bracket and waits for the picture it asks for.
    template <class F> QImage After(F change)
    {
        // Read before the change, so that a picture finished before the wait begins is still
        // counted as the new one.
        const int before = h.Pictures();
        h.view.BeginUpdate();
        change();
        h.view.EndUpdate();
        EXPECT_TRUE(h.WaitForPictures(before + 1));
        // Lets any further pass finish first, so the picture taken below is the settled one.
        h.WaitUntilIdle();
        return Shown();
    }
    QImage Shown()
    {
        QImage image(h.window.size(), QImage::Format_ARGB32_Premultiplied);
        // The loud background shows up in the comparisons wherever the view leaves pixels
        // unpainted.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        EXPECT_EQ(h.view.Paint(&painter), 0);
        return image;
    }
    QPoint Pixel(demochart::GeoPoint p)
    {
        // Starts outside the picture, so a conversion that fails without writing the values leads
        // to a place that the pixel reader rejects.
        int x = -1, y = -1;
        EXPECT_EQ(h.view.GeoToScreenDeg(p.lat, p.lon, &x, &y), S_OK);
        return {x, y};
    }
    QRgb At(const QImage& image, demochart::GeoPoint p)
    {
        const QPoint q = Pixel(p);
        // The alpha byte is forced to opaque to match the colours built by qRgb. A place outside
        // the picture gives 0, which no opaque colour can equal, so the comparison fails instead
        // of reading out of bounds.
        return image.rect().contains(q) ? image.pixel(q) | 0xFF000000u : 0;
    }
    // Pixels that differ between two pictures within `r` pixels of a place.
    int Differences(const QImage& a, const QImage& b, demochart::GeoPoint p, int r)
    {
        // The square has 2r + 1 pixels on a side, so r = 8 looks at 17 x 17 = 289 pixels, and
        // those off the edge are skipped. Only the first picture's bounds are tested, so both must
        // have the same size, as pictures taken from one window do.
        const QPoint c = Pixel(p);
        int n = 0;
        for (int y = c.y() - r; y <= c.y() + r; ++y)
            for (int x = c.x() - r; x <= c.x() + r; ++x)
                if (a.rect().contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                    ++n;
        return n;
    }
    QRgb Library(int token, int scheme)
    {
        // The entry holds red in its lowest byte, then green, then blue, whereas qRgb takes them
        // as separate arguments. For example, 0x00332211 becomes red 0x11, green 0x22 and blue
        // 0x33.
        const std::uint32_t c = h.view.GetColorEntry(token, scheme);
        return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                    static_cast<int>((c >> 16) & 0xFF));
    }
    ViewHarness h{800, 600};
};

} // namespace

TEST_F(ViewingGroupsView, SwitchingAGroupOffRemovesItsObjectsFromTheNextPicture)
{
    const QImage with = After([&] { EXPECT_TRUE(h.view.PutViewingGroups(SampleTree(true))); });
    const QImage without = After([&] { EXPECT_TRUE(h.view.PutViewingGroups(SampleTree(false))); });
    // The lateral buoys go (their group 27010 is off); the land far from them stays as it was.
    EXPECT_GT(Differences(with, without, demochart::kBuoy3, 8), 5);
    EXPECT_GT(Differences(with, without, demochart::kBuoy4, 8), 5);
    EXPECT_EQ(Differences(with, without, demochart::kTownLand, 8), 0);
    const QImage again = After([&] { EXPECT_TRUE(h.view.PutViewingGroups(SampleTree(true))); });
    // Switching the group back on must restore the picture pixel for pixel, so nothing of the
    // earlier change may linger in the view.
    EXPECT_EQ(Differences(with, again, demochart::kBuoy3, 8), 0);
    EXPECT_EQ(h.view.DisplayCategory(), 1);
    TMapViewingGroup copy;
    EXPECT_TRUE(h.view.GetViewingGroups(&copy));
    EXPECT_TRUE(copy.IsOn(27010, false));
    EXPECT_FALSE(h.view.GetViewingGroups(nullptr));
}

TEST_F(ViewingGroupsView, DisplayCategoryChangesTheNextPicture)
{
    const QImage all = After([&] { h.view.PutDisplay(2); });
    EXPECT_EQ(h.view.DisplayCategory(), 2);
    const QImage base = After([&] { h.view.PutDisplay(0); });
    EXPECT_EQ(h.view.DisplayCategory(), 0);
    // Buoys are standard display: gone in display base.
    EXPECT_GT(Differences(all, base, demochart::kBuoy3, 8), 5);
    // Only standard on, "Other" off: the pass sets category 1.
    After([&] {
        EXPECT_TRUE(h.view.PutViewingGroups(
            Node(0, true, {Node(10000, true), Node(20000, true), Node(30000, false)})));
    });
    EXPECT_EQ(h.view.DisplayCategory(), 1);
}

TEST_F(ViewingGroupsView, ContourSettingsChooseTheDepthAreaColours)
{
    // Harbour deep water is a 20-50 m area, Merrow Bank water 2-5 m.
    const struct {
        double shallow, safety, deep;
        int deepWater, bank;
    } cases[] = {
        {2.0, 30.0, 30.0, present::DEPMS, present::DEPMS},
        {2.0, 10.0, 20.0, present::DEPDW, present::DEPMS},
        {5.0, 10.0, 15.0, present::DEPDW, present::DEPVS},
        {2.0, 10.0, 30.0, present::DEPMD, present::DEPMS},
    };
    for (const auto& c : cases) {
        TMapDisplaySettings settings;
        // Starts from the defaults, so the settings that the cases do not name have the same
        // values in every round.
        MapView::GetDefaultDisplaySettings(&settings);
        settings.SetParam(0, c.shallow);
        settings.SetParam(1, c.safety);
        settings.SetParam(2, c.deep);
        // The safety value goes into two parameters, 1 and 7, so that they never disagree within a
        // case.
        settings.SetParam(7, c.safety);
        const QImage image = After([&] { h.view.PutDisplaySettings(settings); });
        EXPECT_EQ(At(image, demochart::kHarbourDeepWater), Library(c.deepWater, 0))
            << c.safety << " " << c.deep;
        EXPECT_EQ(At(image, demochart::kShallowWater), Library(c.bank, 0)) << c.shallow << " " << c.safety;
    }
}

TEST_F(ViewingGroupsView, ColourSchemeGoesThroughTheManagerAndRecoloursTheDepthAreas)
{
    const struct {
        int asked, manager;
    } cases[] = {{0, 0}, {1, 3}, {2, 4}, {5, 4}, {-2, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(h.view.SetColorScheme(c.asked));
        EXPECT_EQ(h.manager.schemes.back(), c.manager);
        EXPECT_TRUE(h.manager.lastReload);
    }
    h.manager.schemeResult = E_FAIL;
    // Scheme 0 was accepted above, so the false here comes from the manager's failure alone.
    EXPECT_FALSE(h.view.SetColorScheme(0));

    // The manager hands the view the palette of the scheme; the depth areas follow.
    for (int scheme : {0, 3, 4}) {
        // 63 colours of three bytes each make 189 bytes; colour i starts at 3 * i, so the last one
        // fills bytes 186 to 188.
        std::uint8_t table[189] = {};
        ASSERT_TRUE(h.view.GetColorTable(scheme, table));
        MapPalette palette;
        for (int i = 0; i < 63; ++i)
            palette.push_back(qRgb(table[3 * i], table[3 * i + 1], table[3 * i + 2]));
        // A failed ASSERT leaves only the lambda, not the test, so the wait for a picture and the
        // checks below would still run.
        const QImage image = After([&] { ASSERT_EQ(h.view.SetPalette(&palette, scheme), S_OK); });
        EXPECT_EQ(At(image, demochart::kStartCentre), Library(present::DEPMS, scheme)) << scheme;
        // Scheme -1 asks for the colours in use, which must be those of the palette just set.
        EXPECT_EQ(At(image, demochart::kStartCentre), Library(present::DEPMS, -1)) << scheme;
    }
    // Makes sure that the loop proved something: if both schemes had the same colour here, a
    // picture that never changed would pass.
    EXPECT_NE(Library(present::DEPMS, 0), Library(present::DEPMS, 4));
}

TEST_F(ViewingGroupsView, ColourTableAndEntries)
{
    std::uint8_t table[189] = {};
    ASSERT_TRUE(h.view.GetColorTable(3, table));
    // Takes both ends of the table and two colours between them, and checks that the table and the
    // packed entry agree byte by byte.
    for (int i : {0, 2, 28, 62}) {
        const std::uint32_t c = h.view.GetColorEntry(i, 3);
        EXPECT_EQ(table[3 * i], c & 0xFF) << i;
        EXPECT_EQ(table[3 * i + 1], (c >> 8) & 0xFF) << i;
        EXPECT_EQ(table[3 * i + 2], (c >> 16) & 0xFF) << i;
    }
    EXPECT_FALSE(h.view.GetColorTable(3, nullptr));
    EXPECT_FALSE(h.view.GetColorTable(9, table));
    // 63 is one past the last colour. Bad indices give 0 here, whereas a bad scheme or a null
    // buffer makes the table call return false.
    EXPECT_EQ(h.view.GetColorEntry(63, 0), 0u);
    EXPECT_EQ(h.view.GetColorEntry(-1, 0), 0u);
    // A view that was never initialised has no colours to look up, and it answers 0 as well.
    MapView uninitialised;
    EXPECT_EQ(uninitialised.GetColorEntry(2, 0), 0u);
}

TEST(MapViewDisplayOptions, NineBytesSetTheOptions)
{
    MapView view;
    const struct {
        std::uint8_t bytes[9];
        // In these rows the mode follows the last three bytes: 0 0 0 gives 0, 1 0 0 gives 1, 1 1 0
        // gives 5 and 1 1 1 gives 2.
        int northArrow, backdrop, a, b, fill, mode;
    } cases[] = {
        {{0, 1, 1, 0, 1, 1, 0, 0, 0}, 1, 0, 0, 1, 1, 0},
        {{0, 0, 0, 1, 0, 0, 1, 0, 0}, 0, 1, 1, 0, 0, 1},
        {{0, 0, 0, 0, 0, 0, 1, 1, 0}, 0, 1, 0, 0, 0, 5},
        {{0, 0, 0, 0, 0, 0, 1, 1, 1}, 0, 1, 0, 0, 0, 2},
    };
    // One view takes all the rows in turn, so an option set by one row must be cleared again by
    // the next and not merely added to.
    for (const auto& c : cases) {
        view.PutDisplayOptions(c.bytes);
        EXPECT_EQ(view.DisplayOption(1), c.northArrow);
        EXPECT_EQ(view.DisplayOption(2), c.backdrop);
        EXPECT_EQ(view.DisplayOption(3), c.a);
        EXPECT_EQ(view.DisplayOption(4), c.b);
        EXPECT_EQ(view.FillBackgroundOption(), c.fill);
        EXPECT_EQ(view.DisplayMode(), c.mode);
    }
    view.PutDisplayOptions(nullptr);
    // The last row left mode 2, and a null pointer must leave it as it was.
    EXPECT_EQ(view.DisplayMode(), 2);
    Variant a;
    EXPECT_EQ(view.GetDisplayParam(69, &a), S_OK);
    EXPECT_EQ(a.ToInt64(-1), 0);
}

TEST(MapViewViewingGroups, NotReadyViewKeepsItsTree)
{
    MapView view;
    // The view was never initialised, so the new tree is refused, while the tree the view already
    // has can still be read below.
    EXPECT_FALSE(view.PutViewingGroups(SampleTree(false)));
    TMapViewingGroup copy;
    ASSERT_TRUE(view.GetViewingGroups(&copy));
    EXPECT_TRUE(copy.IsOn(20000, false));
    EXPECT_EQ(view.ApplyViewingGroups(nullptr), 1); // no viewing-group object yet
    EXPECT_FALSE(view.SetColorScheme(1));
}
