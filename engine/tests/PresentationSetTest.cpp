// The presentation set and its libraries: loading by topic and name, information, properties, backdrop fills,
// drawing through the view's palette.
#include "engine/IGeoColorTable.h"
#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoProperties.h"
#include "engine/present/PresentationLibrary.h"
#include "engine/present/S52Colours.h"
#include "engine/present/S57Codes.h"

#include "FeatureBuilders.h"
#include "PresentationObjects.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace present;
using namespace testfeatures;

namespace {

// A failed creation is only recorded as a test failure, so the pointer returned can be null.
RefPtr<IGeoPresentationSet> NewSet()
{
    RefPtr<IGeoPresentationSet> set;
    set = testpresentation::NewPresentationSet();
    return set;
}

// Runs each topic and name through LoadLibrary. A successful load must yield a library that
// reports its own name and offers a colour table; a refused one must leave the pointer empty.
TEST(PresentationSet, LoadsTheLibrariesOfTheChartTopic)
{
    const RefPtr<IGeoPresentationSet> set = NewSet();
    ASSERT_TRUE(set);
    const GUID nullTopic{};
    const GUID weather = MakeGuid(0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10});
    const std::int32_t size[2] = {3500, 3500};
    // The rows fix how names match: "c-map" loads the same library as "C-Map", while "s52" in
    // lower case is refused. A null topic pointer and a pointer to a zero topic are separate rows,
    // and both load.
    struct Case {
        const GUID* topic;
        const char* name;
        HRESULT result;
        // What the library calls itself, which can differ from the name asked for: "C-Map" answers
        // "CMap". Refused rows leave it null, and the loop moves on before reading it.
        const char16_t* ownName;
    } cases[] = {
        {nullptr, "S52", S_OK, u"S52"},
        {&GUID_ChartTopic, "S52", S_OK, u"S52"},
        {&nullTopic, "S52", S_OK, u"S52"},
        {&GUID_ChartTopic, "C-Map", S_OK, u"CMap"},
        {&GUID_ChartTopic, "c-map", S_OK, u"CMap"},
        {&GUID_ChartTopic, "s52", E_INVALIDARG, nullptr},
        {&GUID_ChartTopic, "TestS52", E_INVALIDARG, nullptr},
        {&weather, "S52", E_INVALIDARG, nullptr},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a library from an earlier row cannot hide a refused load
        // that should leave the pointer empty.
        RefPtr<IGeoPresentationLibrary> library;
        EXPECT_EQ(set->LoadLibrary(c.topic, c.name, size, library.Put()), c.result) << c.name;
        if (c.result != S_OK) {
            EXPECT_FALSE(library) << c.name;
            continue;
        }
        ASSERT_TRUE(library);
        const auto info = library.As<IGeoPresentationLibraryInfo>(IID_IGeoPresentationLibraryInfo);
        ASSERT_TRUE(info);
        std::u16string name, topic;
        ASSERT_EQ(info->GetName(&name), S_OK);
        EXPECT_EQ(name, c.ownName);
        ASSERT_EQ(info->GetTopicId(&topic), S_OK);
        // The zero topic is reported even by a library that was loaded with GUID_ChartTopic.
        EXPECT_EQ(topic, u"{00000000-0000-0000-0000-000000000000}");
        EXPECT_TRUE(library.As<IGeoColorTable>(IID_IGeoColorTable));
    }
    RefPtr<IGeoPresentationLibrary> library;
    // The null size is not what is refused here, since LibraryProperties loads "S52" with a null
    // size and succeeds. The null name and the null result pointer are.
    EXPECT_EQ(set->LoadLibrary(nullptr, nullptr, nullptr, library.Put()), E_POINTER);
    EXPECT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, nullptr), E_POINTER);

    // No palette generator: callers build palettes from the library colours.
    const GUID paletteGenerator =
        MakeGuid(0x2AE61B9C, 0x9BD0, 0x489D, {0xBE, 0xAE, 0x93, 0x5A, 0xB2, 0x05, 0x13, 0xB4});
    // Starts as a non-null value, so the null found afterwards proves that the failed query
    // cleared it.
    void* generator = reinterpret_cast<void*>(1);
    EXPECT_EQ(set->QueryInterface(paletteGenerator, &generator), E_NOINTERFACE);
    EXPECT_EQ(generator, nullptr);

    // Each caller gets its own drawer.
    RefPtr<IGeoDraw> a, b;
    ASSERT_EQ(set->GetDrawer(a.Put()), S_OK);
    ASSERT_EQ(set->GetDrawer(b.Put()), S_OK);
    // Both references are still held here, so different addresses mean two objects and not one
    // address used twice.
    EXPECT_NE(a.Get(), b.Get());
}

// The version text can be read but not written. The highlight starts at 0 and keeps what is put.
TEST(PresentationSet, LibraryProperties)
{
    RefPtr<IGeoPresentationLibrary> library;
    // The set is a temporary that is released at the end of this statement, so the library has to
    // go on working without it.
    ASSERT_EQ(NewSet()->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    const auto props = library.As<IGeoProperties>(IID_IGeoProperties);
    ASSERT_TRUE(props);
    Variant value;
    ASSERT_EQ(props->GetProperty(kLibraryVersionText, &value), S_OK);
    EXPECT_EQ(value.vt, VT_BSTR);
    EXPECT_FALSE(value.bstrVal.empty());
    // The variant still holds the version string from the call before, so GetProperty has to
    // replace old contents.
    ASSERT_EQ(props->GetProperty(kLibraryHighlight, &value), S_OK);
    EXPECT_EQ(value.lVal, 0);
    ASSERT_EQ(props->PutProperty(kLibraryHighlight, Variant::I4(1)), S_OK);
    ASSERT_EQ(props->GetProperty(kLibraryHighlight, &value), S_OK);
    EXPECT_EQ(value.lVal, 1);
    // The value is a string, the type this property answers with, so the refusal concerns writing
    // and not the type.
    EXPECT_EQ(props->PutProperty(kLibraryVersionText, Variant::Bstr(u"x")), E_INVALIDARG);
    EXPECT_EQ(props->GetProperty(77, &value), E_INVALIDARG);
}

// Fills the whole image through FillArea, then reads pixels back to tell a solid fill from a
// pattern that leaves gaps.
TEST(PresentationSet, BackdropFills)
{
    RefPtr<IGeoPresentationLibrary> library;
    ASSERT_EQ(NewSet()->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    struct Case {
        std::int32_t scheme;
        std::int32_t fill;
        HRESULT result;
    } cases[] = {
        {0, kFillNoData, S_OK}, {4, kFillNoData, S_OK}, {3, kFillNoDataPattern, S_OK}, {0, 21, E_INVALIDARG}};
    // The ring is closed by repeating its first point, which makes five points for four corners.
    const QPoint square[] = {{-30, -20}, {30, -20}, {30, 20}, {-30, 20}, {-30, -20}};
    for (const Case& c : cases) {
        // White marks what the fill did not touch, which the pattern row counts afterwards.
        image.fill(Qt::white);
        std::vector<Variant> values = {Variant::UI4(static_cast<std::uint32_t>(c.scheme))};
        std::vector<std::int32_t> ids = {kDispColourScheme};
        // One value paired with one id. The struct is given pointers into the two vectors, so both
        // must outlive the call.
        GeoDispParams params{values.data(), ids.data(), 1, 1};
        QPainter painter(&image);
        // Puts the origin at the image centre with y upwards: (-30, 20) lands on pixel (0, 0) and
        // (30, -20) on (60, 40), so the square covers the image exactly.
        painter.setWorldTransform(QTransform().translate(30, 20).scale(1, -1));
        EXPECT_EQ(library->FillArea(&painter, square, 5, c.fill, &params), c.result);
        // Ended before the pixels are read and before the next row fills the image again. Refused
        // rows pass here too.
        painter.end();
        if (c.result != S_OK)
            continue;
        if (c.fill == kFillNoData) {
            // The centre and a corner together show that the fill reaches the edge of the square.
            EXPECT_EQ(image.pixel(30, 20), S52Colour(c.scheme, NODTA));
            EXPECT_EQ(image.pixel(0, 0), S52Colour(c.scheme, NODTA));
        } else {
            // Hatching: lines of the grey over what was there, the rest untouched.
            int grey = 0, white = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 60; ++x)
                    (image.pixel(x, y) == S52Colour(c.scheme, CHGRD) ? grey : white) += 1;
            // The image has 2400 pixels. More than 40 must be exactly the grey and more than half
            // must not be; a blended pixel would count as white.
            EXPECT_GT(grey, 40);
            EXPECT_GT(white, 1200);
        }
    }
    QImage target(4, 4, QImage::Format_ARGB32);
    QPainter painter(&target);
    // Two points enclose no area and give E_INVALIDARG, while null points or a null painter give
    // E_POINTER.
    EXPECT_EQ(library->FillArea(&painter, square, 2, kFillNoData, nullptr), E_INVALIDARG);
    EXPECT_EQ(library->FillArea(&painter, nullptr, 5, kFillNoData, nullptr), E_POINTER);
    EXPECT_EQ(library->FillArea(nullptr, square, 5, kFillNoData, nullptr), E_POINTER);
}

// Draws a land area and reads one pixel. The palette colour may appear only when the library has
// an index map and the picture brings a palette; with either missing, the library's own colour
// must appear.
TEST(PresentationSet, DrawingGoesThroughTheViewPaletteWhenTheLibraryHasAnIndexMap)
{
    const RefPtr<IGeoPresentationSet> set = NewSet();
    RefPtr<IGeoPresentationLibrary> library;
    ASSERT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    RefPtr<IGeoDraw> drawer;
    ASSERT_EQ(set->GetDrawer(drawer.Put()), S_OK);

    // A calibrated palette: LANDA (21) sits at palette entry 3.
    const std::uint32_t palette[] = {0xFF000000, 0xFF111111, 0xFF222222, 0xFF3366AA};
    // Indexes other than LANDA lead to entry 0, which is black, so a lookup with the wrong index
    // shows up as black instead of 3366AA.
    std::vector<std::uint16_t> map(63, 0);
    map[LANDA] = 3;
    struct Case {
        bool withMap;
        bool withPalette;
        QRgb expected;
    } cases[] = {
        {true, true, 0xFF3366AA},
        {false, true, S52Colour(0, LANDA)}, // no map set: the library's own colours
        {true, false, S52Colour(0, LANDA)}, // no palette given with the picture
    };
    for (const Case& c : cases) {
        // Loaded anew for each row, because the index map set in the first row would otherwise
        // still be there in the second, which needs a library without one.
        ASSERT_EQ(NewSet()->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
        if (c.withMap) {
            ASSERT_EQ(library.As<IGeoColorTable>(IID_IGeoColorTable)->SetPaletteIndexMap(63, map.data()),
                      S_OK);
        }
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        GeoDrawContext context;
        context.device = &painter;
        context.image = &image;
        context.drawer = drawer.Get();
        // Takes longitude and latitude unchanged as drawing coordinates, so no projection is
        // involved.
        context.toLogical = [](const GeoPoint& p, QPointF* out) {
            *out = QPointF(p.lon, p.lat);
            return true;
        };
        if (c.withPalette) {
            context.palette = palette;
            context.paletteSize = 4;
        }
        std::vector<RenderFeature> land = {Box(s57::LNDARE, -20, -20, 20, 20)};
        // The order matters: DrawFeatures hands the land to the drawer named in the context, Play
        // paints it, and End closes the run so that the same drawer can serve the next row.
        ASSERT_EQ(library->DrawFeatures(land.data(), 1, &context, nullptr), S_OK);
        ASSERT_EQ(drawer->Play(&context, nullptr), S_OK);
        ASSERT_EQ(drawer->End(), S_OK);
        painter.end();
        EXPECT_EQ(image.pixel(20, 20), c.expected) << c.withMap << c.withPalette;
    }
}

} // namespace

namespace {

// Calls BuildItems directly and compares the viewing groups of the queued items, so a group that
// is switched off shows as a missing item and not as a missing pixel.
TEST(PresentationSet, ViewingGroupsSwitchedOffAreNotDrawn)
{
    RefPtr<IGeoPresentationLibrary> library;
    ASSERT_EQ(NewSet()->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    // Contours at 5, 10 and 20 m with a safety contour of 10 m: the safety contour is display base (13030),
    // the others belong to "other" (33020). The coverage is recorded in every case.
    std::vector<RenderFeature> features = {
        Line(s57::DEPCNT, {{-5, -10}, {-5, 10}}, {{s57::VALDCO, Num(5)}}),
        Line(s57::DEPCNT, {{0, -10}, {0, 10}}, {{s57::VALDCO, Num(10)}}),
        Line(s57::DEPCNT, {{5, -10}, {5, 10}}, {{s57::VALDCO, Num(20)}}),
        Box(s57::M_COVR, -10, -10, 10, 10, {{s57::CATCOV, Enum(1)}}),
    };
    // 10 is exact in a float, so it can equal the 10 m contour without a rounding difference.
    std::vector<Variant> values = {Variant::R4(10.0f)};
    std::vector<std::int32_t> ids = {kDispSafetyContour};
    GeoDispParams params{values.data(), ids.data(), 1, 1};
    // The coverage feature queues two items in group 31040 when all is shown, and one when that
    // group is off. In the second row 13030 is below 30000 and stays, both 33020 contours go, and
    // the single 31040 remains.
    struct Case {
        const char* name;
        // An empty function, as in the first row, means that no group is filtered out.
        std::function<bool(std::int32_t)> shown;
        std::vector<std::int32_t> groups; // of the items queued, in order
    } cases[] = {
        {"all", nullptr, {33020, 13030, 33020, 31040, 31040}},
        {"base and standard", [](std::int32_t g) { return g < 30000; }, {13030, 31040}},
        {"nothing", [](std::int32_t) { return false; }, {31040}},
    };
    for (const Case& c : cases) {
        // No device, image or drawer is set, since only the list of items is built and nothing is
        // painted.
        GeoDrawContext context;
        context.toLogical = [](const GeoPoint& p, QPointF* out) {
            *out = QPointF(p.lon, p.lat);
            return true;
        };
        context.viewingGroupShown = c.shown;
        std::vector<DrawItem> items;
        // The cast is unchecked at run time, so it holds only as long as the "S52" library is a
        // PresentationLibrary.
        auto* impl = static_cast<PresentationLibrary*>(library.Get());
        ASSERT_EQ(impl->BuildItems(features.data(), 4, context, &params, &items), S_OK);
        std::vector<std::int32_t> groups;
        // Comparing the whole list checks the order and the number of items as well as their
        // groups.
        for (const DrawItem& item : items)
            groups.push_back(item.in.viewingGroup);
        EXPECT_EQ(groups, c.groups) << c.name;
    }
}

} // namespace
