// The drawer: layer events at every hundred in every picture, chart layers painted between them, properties.
#include "engine/present/GeoDraw.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoProperties.h"
#include "engine/present/LibrarySymbolPainter.h"
#include "engine/present/PortrayalLibrary.h"
#include "engine/present/S52Colours.h"
#include "engine/present/S57Codes.h"

#include "FeatureBuilders.h"
#include "PresentationObjects.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <functional>

using namespace present;
using namespace testfeatures;

namespace {

// Records the layers it is told about; may look at the picture at each.
class LayerSink final : public IGeoDrawEvents {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IGeoDrawEvents) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; } // lives on the test's stack

    HRESULT OnLayer(QPainter* painter, std::int32_t priority) override
    {
        priorities.push_back(priority);
        if (onLayer)
            onLayer(*painter, priority);
        return S_OK;
    }

    ULONG refs = 0;
    std::vector<std::int32_t> priorities;
    std::function<void(QPainter&, std::int32_t)> onLayer;
};

struct Picture {
    Picture() : image(200, 100, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        set = testpresentation::NewPresentationSet();
        EXPECT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
        EXPECT_EQ(set->GetDrawer(drawer.Put()), S_OK);
        context.image = &image;
        context.drawer = drawer.Get();
        // one engine unit per pixel
        context.toLogical = [](const GeoPoint& p, QPointF* out) {
            *out = QPointF(p.lon, p.lat);
            return true;
        };
    }

    QImage image;
    RefPtr<IGeoPresentationSet> set;
    RefPtr<IGeoPresentationLibrary> library;
    RefPtr<IGeoDraw> drawer;
    GeoDrawContext context;
};

std::vector<std::int32_t> EveryHundred()
{
    std::vector<std::int32_t> all;
    for (std::int32_t p = 0; p <= 9900; p += 100)
        all.push_back(p);
    return all;
}

TEST(GeoDraw, EmptyPictureReportsEveryHundredInAscendingOrder)
{
    Picture pic;
    LayerSink sink;
    std::uint32_t cookie = 0;
    ASSERT_EQ(pic.drawer->Advise(&sink, &cookie), S_OK);
    EXPECT_EQ(sink.refs, 1u);
    QPainter painter(&pic.image);
    pic.context.device = &painter;
    ASSERT_EQ(pic.drawer->Play(&pic.context, nullptr), S_OK);
    EXPECT_EQ(sink.priorities, EveryHundred());
    for (std::int32_t overlay : {4100, 5100, 8100})
        EXPECT_NE(std::find(sink.priorities.begin(), sink.priorities.end(), overlay), sink.priorities.end());

    // Played again (the next picture) it starts at 0 again.
    sink.priorities.clear();
    ASSERT_EQ(pic.drawer->Play(&pic.context, nullptr), S_OK);
    EXPECT_EQ(sink.priorities.front(), 0);
    EXPECT_EQ(sink.priorities.size(), 100u);

    ASSERT_EQ(pic.drawer->Unadvise(cookie), S_OK);
    EXPECT_EQ(sink.refs, 0u);
    EXPECT_EQ(pic.drawer->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    sink.priorities.clear();
    ASSERT_EQ(pic.drawer->Play(&pic.context, nullptr), S_OK);
    EXPECT_TRUE(sink.priorities.empty());
    painter.end();
}

TEST(GeoDraw, ChartLayersLieBetweenTheEvents)
{
    Picture pic;
    // Land over the whole picture (priority 1000) and a separation zone (display priority 4).
    std::vector<RenderFeature> features = {Box(s57::LNDARE, -100, -50, 100, 50)};
    ASSERT_EQ(pic.library->DrawFeatures(features.data(), 1, &pic.context, nullptr), S_OK);

    LayerSink sink;
    std::map<std::int32_t, QRgb> seen;
    QPainter painter(&pic.image);
    sink.onLayer = [&](QPainter& p, std::int32_t priority) {
        // The painter has the centred logical transform: origin in the middle, y upwards.
        EXPECT_EQ(p.worldTransform().map(QPointF(0, 0)), QPointF(100, 50));
        EXPECT_EQ(p.worldTransform().map(QPointF(10, 10)), QPointF(110, 40));
        if (priority == 1000 || priority == 1100 || priority == 4100)
            seen[priority] = pic.image.pixel(30, 30);
        if (priority == 5100) {
            // What a listener draws goes into the picture at that layer.
            p.fillRect(QRectF(-5, -5, 10, 10), Qt::blue);
        }
    };
    std::uint32_t cookie = 0;
    ASSERT_EQ(pic.drawer->Advise(&sink, &cookie), S_OK);
    pic.context.device = &painter;
    ASSERT_EQ(pic.drawer->Play(&pic.context, nullptr), S_OK);
    painter.end();
    EXPECT_EQ(seen[1000], qRgb(255, 255, 255)); // land not yet drawn when its layer starts
    EXPECT_EQ(seen[1100], S52Colour(0, LANDA));
    EXPECT_EQ(seen[4100], S52Colour(0, LANDA));
    EXPECT_EQ(pic.image.pixel(100, 50), qRgb(0, 0, 255));
    pic.drawer->Unadvise(cookie);

    // End forgets the collected features: the next picture is empty.
    ASSERT_EQ(pic.drawer->End(), S_OK);
    pic.image.fill(Qt::white);
    QPainter again(&pic.image);
    pic.context.device = &again;
    ASSERT_EQ(pic.drawer->Play(&pic.context, nullptr), S_OK);
    again.end();
    EXPECT_EQ(pic.image.pixel(30, 30), qRgb(255, 255, 255));
}

TEST(GeoDraw, FeaturesArePaintedInPriorityOrderWhateverTheirOrderOfArrival)
{
    Picture pic;
    // A separation zone (priority 4000, three quarters transparent) queued before the land below it (1000).
    std::vector<RenderFeature> features = {Box(s57::TSEZNE, -100, -50, 100, 50),
                                           Box(s57::LNDARE, -100, -50, 100, 50)};
    ASSERT_EQ(pic.library->DrawFeatures(features.data(), 2, &pic.context, nullptr), S_OK);
    QPainter painter(&pic.image);
    pic.context.device = &painter;
    ASSERT_EQ(pic.drawer->Play(&pic.context, nullptr), S_OK);
    painter.end();
    const QColor got = pic.image.pixelColor(30, 30);
    const QColor land = QColor::fromRgb(S52Colour(0, LANDA));
    const QColor zone = QColor::fromRgb(S52Colour(0, TRFCF));
    // The zone's quarter of colour lies over the land.
    EXPECT_NEAR(got.red(), land.red() * 0.75 + zone.red() * 0.25, 3);
    EXPECT_NEAR(got.green(), land.green() * 0.75 + zone.green() * 0.25, 3);
    EXPECT_NEAR(got.blue(), land.blue() * 0.75 + zone.blue() * 0.25, 3);
}

// Lines wider than a pixel: the safety contour (two line units) closed at its corner, and, where its
// position is approximate, dashes that run on along a line of many short steps.
TEST(GeoDraw, WideLinesAreClosedAtCornersAndKeepTheirDashes)
{
    // Two-pixel steps along logical y = -20 (device row 70) from x = -90 to 60, then straight up.
    std::vector<GeoPoint> path;
    for (std::int32_t x = -90; x <= 60; x += 2)
        path.push_back({x, -20});
    path.push_back({60, 40});
    const QRgb contour = S52Colour(0, DEPSC);
    const auto coloured = [](QRgb c) { return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200; };

    for (const bool approximate : {false, true}) {
        SCOPED_TRACE(approximate ? "dashed" : "solid");
        Picture pic;
        std::vector<RenderFeature> features = {Line(s57::DEPCNT, path, {{s57::VALDCO, Num(30.0)}})};
        if (approximate)
            features[0].attributes[s57::QUAPOS] = Enum(4);
        ASSERT_EQ(pic.library->DrawFeatures(features.data(), 1, &pic.context, nullptr), S_OK);
        QPainter painter(&pic.image);
        pic.context.device = &painter;
        ASSERT_EQ(pic.drawer->Play(&pic.context, nullptr), S_OK);
        painter.end();

        if (!approximate) {
            // Across the line: a few pixels of the contour colour.
            int across = 0;
            for (int y = 60; y < 80; ++y)
                across += pic.image.pixel(50, y) == (contour | 0xFF000000u) ? 1 : 0;
            EXPECT_GE(across, 2);
            EXPECT_LE(across, 4);
            // The outer corner is filled.
            EXPECT_TRUE(coloured(pic.image.pixel(161, 71)));
            EXPECT_TRUE(coloured(pic.image.pixel(160, 30)));
            continue;
        }
        // Along the line: dashes several pixels long with gaps between them.
        int dashes = 0, gaps = 0, run = 0;
        bool inDash = coloured(pic.image.pixel(12, 70));
        for (int x = 12; x < 150; ++x) {
            const bool on = coloured(pic.image.pixel(x, 70));
            if (on == inDash) {
                ++run;
                continue;
            }
            (inDash ? dashes : gaps) += run >= (inDash ? 8 : 3) ? 1 : 0;
            inDash = on;
            run = 1;
        }
        EXPECT_GE(dashes, 3);
        EXPECT_GE(gaps, 3);
    }
}

// The symbol of an area stands inside it: at the centre of its box when the area holds that, else on
// the line across the centre, inside (a U whose notch holds the centre, a ring round a hole).
TEST(GeoDraw, AreaSymbolStandsInsideTheArea)
{
    struct Case {
        const char* what;
        std::vector<std::vector<GeoPoint>> rings;
    };
    const Case cases[] = {
        {"square", {{{-40, -40}, {40, -40}, {40, 40}, {-40, 40}}}},
        {"U", {{{-60, -40}, {60, -40}, {60, 40}, {30, 40}, {30, -10}, {-30, -10}, {-30, 40}, {-60, 40}}}},
        {"ring",
         {{{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}, {{-40, -20}, {40, -20}, {40, 20}, {-40, 20}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture pic;
        RenderFeature area = Feature(s57::CTNARE, kGeoMetricsArea, {});
        area.parts = c.rings;
        ASSERT_EQ(pic.library->DrawFeatures(&area, 1, &pic.context, nullptr), S_OK);
        RefPtr<GeoDraw> draw;
        ASSERT_EQ(pic.drawer->QueryInterface(IID_GeoDrawImplementation, draw.PutVoid()), S_OK);
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (const auto& ring : c.rings) {
            QPolygonF poly;
            for (const GeoPoint& p : ring)
                poly << QPointF(p.lon, p.lat);
            path.addPolygon(poly);
            path.closeSubpath();
        }
        int symbols = 0;
        for (const DrawItem* item : draw->ItemsInOrder()) {
            if (item->in.op != Op::Symbol)
                continue;
            ++symbols;
            EXPECT_TRUE(path.contains(item->anchor)) << item->anchor.x() << "," << item->anchor.y();
            if (std::string(c.what) == "square") {
                EXPECT_EQ(item->anchor, QPointF(0, 0));
            }
        }
        EXPECT_EQ(symbols, 1);
    }
}

TEST(GeoDraw, ClearanceRegionKeepsSymbolsOut)
{
    Picture pic;
    // Two buoys: one in the clearance region around the picture centre, one outside it.
    const Attributes redCan = {{s57::CATLAM, Enum(1)}, {s57::BOYSHP, Enum(2)}, {s57::COLOUR, List({3})}};
    std::vector<RenderFeature> features = {Point(s57::BOYLAT, {0, 0}, redCan),
                                           Point(s57::BOYLAT, {60, 0}, redCan)};
    ASSERT_EQ(pic.library->DrawFeatures(features.data(), 2, &pic.context, nullptr), S_OK);
    RefPtr<IGeoProperties> props = pic.drawer.As<IGeoProperties>(IID_IGeoProperties);
    ASSERT_TRUE(props);
    QRegion diamond(QPolygon({QPoint(70, 50), QPoint(100, 20), QPoint(130, 50), QPoint(100, 80)}));
    Variant region;
    region.vt = VT_BYREF | VT_VOID;
    region.byref = &diamond;
    ASSERT_EQ(props->PutProperty(kGeoDrawClearanceRegion, region), S_OK);
    Variant value;
    ASSERT_EQ(props->GetProperty(kGeoDrawClearanceRegion, &value), S_OK);
    EXPECT_EQ(value.lVal, 1);

    QPainter painter(&pic.image);
    pic.context.device = &painter;
    ASSERT_EQ(pic.drawer->Play(&pic.context, nullptr), S_OK);
    painter.end();
    const auto redAround = [&](int cx, int cy) {
        for (int y = cy - 20; y < cy; ++y)
            for (int x = cx - 8; x <= cx + 8; ++x)
                if (pic.image.pixel(x, y) == S52Colour(0, CHRED))
                    return true;
        return false;
    };
    EXPECT_FALSE(redAround(100, 50));
    EXPECT_TRUE(redAround(160, 50));

    // Property 3 := 0 removes the region.
    ASSERT_EQ(props->PutProperty(kGeoDrawClearanceRegion, Variant::UI4(0)), S_OK);
    ASSERT_EQ(props->GetProperty(kGeoDrawClearanceRegion, &value), S_OK);
    EXPECT_EQ(value.lVal, 0);
}

TEST(GeoDraw, Properties)
{
    Picture pic;
    RefPtr<IGeoProperties> props = pic.drawer.As<IGeoProperties>(IID_IGeoProperties);
    ASSERT_TRUE(props);
    struct Case {
        std::int32_t n;
        Variant value;
        HRESULT put;
        std::int32_t readBack;
    } cases[] = {
        {kGeoDrawPatternOriginX, Variant::I4(120), S_OK, 120},
        {kGeoDrawPatternOriginY, Variant::I4(-40), S_OK, -40},
        {kGeoDrawPatternOriginValid, Variant::I4(1), S_OK, 1},
        {kGeoDrawPatternOriginX, Variant::Bstr(u"x"), E_INVALIDARG, 120},
        {kGeoDrawClearanceRegion, Variant::I4(12345), E_INVALIDARG, 0},
        {99, Variant::I4(1), E_INVALIDARG, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(props->PutProperty(c.n, c.value), c.put) << c.n;
        Variant back;
        if (c.n != 99) {
            ASSERT_EQ(props->GetProperty(c.n, &back), S_OK);
            EXPECT_EQ(back.lVal, c.readBack) << c.n;
        } else {
            EXPECT_EQ(props->GetProperty(c.n, &back), E_INVALIDARG);
        }
    }
    EXPECT_EQ(props->GetProperty(1, nullptr), E_POINTER);
}

TEST(GeoDraw, BadArguments)
{
    Picture pic;
    EXPECT_EQ(pic.drawer->Play(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(pic.drawer->Play(&pic.context, nullptr), E_INVALIDARG); // no painter
    std::uint32_t cookie = 0;
    EXPECT_EQ(pic.drawer->Advise(nullptr, &cookie), E_POINTER);
    // A library needs a drawer of this engine and a way to project.
    std::vector<RenderFeature> features = {Box(s57::LNDARE, -10, -10, 10, 10)};
    GeoDrawContext noDrawer = pic.context;
    noDrawer.drawer = nullptr;
    EXPECT_EQ(pic.library->DrawFeatures(features.data(), 1, &noDrawer, nullptr), E_INVALIDARG);
    GeoDrawContext noProjection = pic.context;
    noProjection.toLogical = nullptr;
    EXPECT_EQ(pic.library->DrawFeatures(features.data(), 1, &noProjection, nullptr), E_INVALIDARG);
    EXPECT_EQ(pic.library->DrawFeatures(nullptr, 1, &pic.context, nullptr), E_POINTER);
    EXPECT_EQ(pic.library->DrawFeatures(features.data(), -1, &pic.context, nullptr), E_INVALIDARG);
    EXPECT_EQ(pic.library->DrawFeatures(features.data(), 1, nullptr, nullptr), E_POINTER);
    // No queries draw nothing; the draw context is required.
    EXPECT_EQ(pic.library->QueryDrawExt(nullptr, 0, &pic.context, nullptr), S_OK);
    EXPECT_EQ(pic.library->QueryDrawExt(nullptr, 0, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(pic.library->QueryDrawExt(nullptr, -1, &pic.context, nullptr), E_INVALIDARG);
    EXPECT_EQ(pic.library->QueryDrawExt(nullptr, 1, &pic.context, nullptr), E_POINTER);
}

} // namespace

// Items of coarser data under a finer dataset's coverage (the mask): areas and lines, also those reaching
// beyond the picture, paint around the mask and never inside it, the first item under the mask as every
// later one. The mask leaves a strip at the top and at either side of the picture, as a finer cell's
// coverage does that reaches out of the picture's bottom.
TEST(GeoDraw, MaskedItemsPaintOnlyOutsideTheMask)
{
    const auto polygon = [](std::initializer_list<QPointF> points) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(QPolygonF(points));
        path.closeSubpath();
        return path;
    };
    const auto line = [](double y, double from, double to) {
        QPainterPath path;
        path.moveTo(from, y);
        path.lineTo(to, y);
        return path;
    };
    struct Case {
        const char* what;
        Op op;
        std::int32_t width;
        QPainterPath path;
    };
    // Logical coordinates: origin at the middle of the 1920 x 1080 picture, y up.
    const Case cases[] = {
        {"area inside the picture", Op::AreaColour, 1,
         polygon({{-959, -539}, {959, -537}, {958, 539}, {-959, 539}})},
        {"area reaching beyond the picture", Op::AreaColour, 1,
         polygon({{-1230, 810}, {1230, 800}, {1230, -810}, {-1230, -810}})},
        {"line reaching beyond the picture", Op::Line, 1, line(100.5, -1300.0, 1300.0)},
        {"wide line reaching beyond the picture", Op::Line, 3, line(100.5, -1300.0, 1300.0)},
    };
    // Device 213..1814 by 13..1080.
    auto mask = std::make_shared<QPainterPath>(polygon({{-747, -600}, {854, -600}, {854, 527}, {-747, 527}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        RefPtr<GeoDraw> draw = GeoDraw::Create();
        DrawItem item;
        item.in.op = c.op;
        item.in.lineWidth = c.width;
        item.path = c.path;
        item.colour = qRgb(255, 0, 0);
        item.pxPerMm = 4.0;
        item.priority = 3000;
        item.mask = mask;
        std::vector<DrawItem> items = {item, item, item};
        draw->Add(std::move(items));
        QPainter painter(&image);
        GeoDrawContext context;
        context.image = &image;
        context.device = &painter;
        ASSERT_EQ(draw->Play(&context, nullptr), S_OK);
        painter.end();
        int inside = 0;
        for (int y = 14; y < 1080; y += 3)
            for (int x = 214; x < 1814; x += 3)
                inside += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        EXPECT_EQ(inside, 0);
        // Outside the mask the item shows: at the left of the line (device row 439), or in the area.
        const QPoint outside = c.op == Op::Line ? QPoint(100, 439) : QPoint(100, 100);
        EXPECT_EQ(image.pixel(outside) | 0xFF000000u, qRgb(255, 0, 0));
    }
}

// A wide line of short segments (and a line style of the library) running in and out of finer data's
// coverage: outside the mask every pixel is what the line alone paints there (the segments the mask hides
// whole are left out, none that show), inside it none is painted.
TEST(GeoDraw, WideLinesUnderAMaskKeepEveryPixelOutsideIt)
{
    // Logical coordinates, origin at the middle of the 400 x 300 picture, y up; the mask's edges fall
    // between whole squares of the drawer's grid.
    QPainterPath zigzag;
    for (int row = 0; row < 6; ++row) {
        const double y = -120.0 + 45.0 * row;
        zigzag.moveTo(-190.0, y);
        for (double x = -190.0; x < 190.0; x += 4.5)
            zigzag.lineTo(x + 4.5, y + ((static_cast<int>((x + 190.0) / 4.5) % 2) ? 0.0 : 3.7));
    }
    QPainterPath mask;
    mask.setFillRule(Qt::OddEvenFill);
    mask.addPolygon(QPolygonF({{-101.0, -133.0}, {77.0, -133.0}, {77.0, 95.0}, {-101.0, 95.0}}));
    mask.closeSubpath();
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    const std::int32_t caution = library.FindSymbol(LibrarySymbol::Kind::LineStyle, "CTNARE51");
    ASSERT_GE(caution, 0);
    const auto colours = std::make_shared<const ColourTable>(SchemeColours(library, 0));
    enum Style { Solid, Dashed, Library };
    const auto draw = [&](bool masked, Style style) {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        RefPtr<GeoDraw> drawer = GeoDraw::Create();
        DrawItem item;
        item.in.op = Op::Line;
        item.in.lineWidth = 3;
        item.in.lineStyle = style == Dashed ? LineStyle::Dashed : LineStyle::Solid;
        if (style == Library) {
            item.in.librarySymbol = caution;
            item.colours = colours;
        }
        item.path = zigzag;
        item.colour = qRgb(0, 0, 200);
        item.pxPerMm = 4.0;
        item.priority = 3000;
        if (masked)
            item.mask = std::make_shared<QPainterPath>(mask);
        drawer->Add({item});
        QPainter painter(&image);
        GeoDrawContext context;
        context.image = &image;
        context.device = &painter;
        EXPECT_EQ(drawer->Play(&context, nullptr), S_OK);
        painter.end();
        return image;
    };
    const QRect covered = QRect(QPoint(200 - 101, 150 - 95), QPoint(200 + 77 - 1, 150 + 133 - 1));
    for (const Style style : {Solid, Dashed, Library}) {
        SCOPED_TRACE(style == Solid ? "solid" : style == Dashed ? "dashed" : "the library's line style");
        const QImage alone = draw(false, style), masked = draw(true, style);
        int shown = 0, wrong = 0, inside = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                if (covered.contains(x, y)) {
                    inside += masked.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
                    continue;
                }
                wrong += masked.pixel(x, y) != alone.pixel(x, y) ? 1 : 0;
                shown += masked.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(inside, 0);
        EXPECT_GT(shown, 1000);
    }
}

// A name the table writes bold (a built-up area's) takes more ink than the same name of the same size in
// the medium weight (a land region's).
TEST(GeoDraw, BoldTextsTakeMoreInk)
{
    const auto ink = [](std::int32_t objl) {
        Picture pic;
        RenderFeature area = Box(objl, -90, -40, 90, 40);
        area.attributes[s57::OBJNAM] = Text(u"Seldovia");
        EXPECT_EQ(pic.library->DrawFeatures(&area, 1, &pic.context, nullptr), S_OK);
        QPainter painter(&pic.image);
        pic.context.device = &painter;
        EXPECT_EQ(pic.drawer->Play(&pic.context, nullptr), S_OK);
        painter.end();
        int dark = 0;
        for (int y = 0; y < pic.image.height(); ++y)
            for (int x = 0; x < pic.image.width(); ++x) {
                const QRgb c = pic.image.pixel(x, y);
                dark += qRed(c) + qGreen(c) + qBlue(c) < 150 ? 1 : 0;
            }
        return dark;
    };
    const int bold = ink(s57::BUAARE);
    const int medium = ink(s57::LNDRGN);
    EXPECT_GT(medium, 50);
    EXPECT_GT(bold, medium * 6 / 5);
}
