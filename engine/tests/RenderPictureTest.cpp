// A synthetic chart drawn offscreen in day, dusk and night: colours checked at known places, pictures saved.
#include "engine/IGeoPresentationSet.h"
#include "engine/present/S52Colours.h"
#include "engine/present/S57Codes.h"

#include "FeatureBuilders.h"
#include "PresentationObjects.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

using namespace present;
using namespace testfeatures;
namespace s = present::s57;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr std::int32_t kUnitsPerPixel = 1000;

// Engine units of a logical pixel position.
GeoPoint At(double x, double y)
{
    return {static_cast<std::int32_t>(x * kUnitsPerPixel), static_cast<std::int32_t>(y * kUnitsPerPixel)};
}

RenderFeature Rect(std::int32_t objl, double x1, double y1, double x2, double y2, const Attributes& a = {})
{
    const GeoPoint sw = At(x1, y1), ne = At(x2, y2);
    return Box(objl, sw.lon, sw.lat, ne.lon, ne.lat, a);
}

RenderFeature Depth(double x1, double x2, double d1, double d2)
{
    return Rect(s::DEPARE, x1, -160, x2, 130, {{s::DRVAL1, Num(d1)}, {s::DRVAL2, Num(d2)}});
}

RenderFeature Contour(double x, double value)
{
    return Line(s::DEPCNT, {At(x, -160), At(x, 130)}, {{s::VALDCO, Num(value)}});
}

// Land in the west, then water getting deeper to the east, aids to navigation, hazards and regulated areas.
std::vector<RenderFeature> Chart()
{
    std::vector<RenderFeature> f = {
        Rect(s::M_COVR, -240, -160, 240, 130, {{s::CATCOV, Enum(1)}}),
        Rect(s::LNDARE, -240, -160, -120, 130, {{s::OBJNAM, Text(u"Main Island")}}),
        Depth(-120, -40, 0, 5),
        Depth(-40, 40, 5, 10),
        Depth(40, 120, 10, 20),
        Depth(120, 240, 20, 100),
        Contour(-40, 5),
        Contour(40, 10),
        Contour(120, 20),
        Line(s::COALNE, {At(-120, -160), At(-120, 130)}),
        Line(s::SLCONS, {At(-120, -60), At(-95, -60)}),
        Rect(s::BUAARE, -230, 40, -170, 100, {{s::OBJNAM, Text(u"Port Town")}}),
        Rect(s::FAIRWY, -30, -150, 30, 120, {{s::ORIENT, Num(0)}}),
        Rect(s::RESARE, 50, -150, 110, -90, {{s::RESTRN, List({7})}}),
        Rect(s::CTNARE, -110, 20, -60, 80),
        Rect(s::TSEZNE, 130, -150, 170, -60),
        Line(s::TSELNE, {At(175, -150), At(175, 120)}),
        Rect(s::TSSLPT, 185, -60, 235, 20, {{s::ORIENT, Num(0)}}),
        Rect(s::M_QUAL, -110, -160, -50, 10, {{s::CATZOC, Enum(2)}}),
        Point(s::LIGHTS, At(-125, 0),
              {{s::COLOUR, List({3})},
               {s::SECTR1, Num(240)},
               {s::SECTR2, Num(270)},
               {s::LITCHR, Enum(2)},
               {s::SIGPER, Num(5)}}),
        Point(s::LIGHTS, At(-125, 0), {{s::COLOUR, List({4})}, {s::SECTR1, Num(270)}, {s::SECTR2, Num(300)}}),
        Point(s::LIGHTS, At(-150, -100), {{s::COLOUR, List({1})}, {s::LITCHR, Enum(1)}}),
        Point(s::BOYLAT, At(-20, 60),
              {{s::CATLAM, Enum(1)}, {s::BOYSHP, Enum(2)}, {s::COLOUR, List({3})}, {s::OBJNAM, Text(u"2")}}),
        Point(s::BOYLAT, At(20, 60),
              {{s::CATLAM, Enum(2)}, {s::BOYSHP, Enum(1)}, {s::COLOUR, List({4})}, {s::OBJNAM, Text(u"1")}}),
        Point(s::BOYCAR, At(105, -40),
              {{s::CATCAM, Enum(1)}, {s::COLOUR, List({2, 6})}, {s::COLPAT, List({1})}}),
        Point(s::BCNCAR, At(140, 40), {{s::CATCAM, Enum(3)}, {s::COLOUR, List({6, 2})}}),
        Point(s::BOYSAW, At(90, 100), {{s::COLOUR, List({3, 1})}, {s::COLPAT, List({2})}}),
        Point(s::BOYISD, At(150, 100), {{s::COLOUR, List({2, 3, 2})}, {s::COLPAT, List({1})}}),
        Point(s::BOYSPP, At(60, -30), {{s::COLOUR, List({6})}}),
        Point(s::UWTROC, At(210, 60), {{s::VALSOU, Num(4)}}),
        Point(s::WRECKS, At(80, 20), {{s::CATWRK, Enum(2)}}),
        Point(s::OBSTRN, At(150, -20), {{s::VALSOU, Num(15)}}),
        Point(9999, At(-60, -100)),
    };
    RenderFeature soundings = Feature(s::SOUNDG, kGeoMetricsPoints3D, {});
    for (auto [x, y, z] : {std::tuple{-80.0, 110.0, 3.4},
                           {0.0, -60.0, 7.2},
                           {80.0, -30.0, 14.0},
                           {220.0, -90.0, 42.0},
                           {-100.0, -40.0, -1.2}})
        soundings.soundings.push_back({At(x, y).lon, At(x, y).lat, z});
    f.push_back(soundings);
    return f;
}

struct Rendered {
    QImage image;
};

Rendered Render(std::int32_t scheme, const std::vector<RenderFeature>& chart = Chart())
{
    RefPtr<IGeoPresentationSet> set;
    set = testpresentation::NewPresentationSet();
    RefPtr<IGeoPresentationLibrary> library;
    EXPECT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    RefPtr<IGeoDraw> drawer;
    EXPECT_EQ(set->GetDrawer(drawer.Put()), S_OK);

    std::vector<Variant> values = {Variant::R4(2.0f),  Variant::R4(10.0f),
                                   Variant::R4(20.0f), Variant::R4(10.0f),
                                   Variant::I4(0),     Variant::UI4(static_cast<std::uint32_t>(scheme))};
    std::vector<std::int32_t> ids = {kDispShallowContour, kDispSafetyContour, kDispDeepContour,
                                     kDispSafetyDepth,    kDispDepthShades,   kDispColourScheme};
    GeoDispParams params{values.data(), ids.data(), static_cast<std::uint32_t>(values.size()),
                         static_cast<std::uint32_t>(ids.size())};

    Rendered out{QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied)};
    out.image.fill(Qt::white);
    QPainter painter(&out.image);

    // The no-data backdrop over the whole picture, as a view draws it before the chart.
    painter.setWorldTransform(QTransform().translate(kWidth / 2, kHeight / 2).scale(1, -1));
    const QPoint backdrop[] = {{-kWidth / 2, -kHeight / 2},
                               {kWidth / 2, -kHeight / 2},
                               {kWidth / 2, kHeight / 2},
                               {-kWidth / 2, kHeight / 2},
                               {-kWidth / 2, -kHeight / 2}};
    EXPECT_EQ(library->FillArea(&painter, backdrop, 5, kFillNoData, &params), S_OK);
    EXPECT_EQ(library->FillArea(&painter, backdrop, 5, kFillNoDataPattern, &params), S_OK);
    painter.resetTransform();

    GeoDrawContext context;
    context.device = &painter;
    context.image = &out.image;
    context.drawer = drawer.Get();
    context.left = -kWidth / 2;
    context.right = kWidth / 2;
    context.top = kHeight / 2;
    context.bottom = -kHeight / 2;
    context.toLogical = [](const GeoPoint& p, QPointF* logical) {
        *logical = QPointF(double(p.lon) / kUnitsPerPixel, double(p.lat) / kUnitsPerPixel);
        return true;
    };
    EXPECT_EQ(library->DrawFeatures(chart.data(), static_cast<std::int32_t>(chart.size()), &context, &params),
              S_OK);
    EXPECT_EQ(drawer->Play(&context, &params), S_OK);
    EXPECT_EQ(drawer->End(), S_OK);
    painter.end();
    return out;
}

// Device pixel of a logical position.
QRgb PixelAt(const QImage& image, int x, int y)
{
    return image.pixel(kWidth / 2 + x, kHeight / 2 - y);
}

bool ColourNearRenderPictureTest(const QImage& image, int x, int y, int radius, QRgb colour)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (PixelAt(image, x + dx, y + dy) == colour)
                return true;
    return false;
}

TEST(RenderPicture, LandShallowAndDeepWaterInEveryScheme)
{
    struct Case {
        std::int32_t scheme;
        const char* file;
    } cases[] = {{0, "chartengine_present_day.png"},
                 {3, "chartengine_present_dusk.png"},
                 {4, "chartengine_present_night.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Rendered r = Render(c.scheme);
        ASSERT_TRUE(r.image.save(QDir(testsupport::TestOutputDir()).filePath(c.file)));

        EXPECT_EQ(PixelAt(r.image, -200, -140), S52Colour(c.scheme, LANDA)); // land
        EXPECT_EQ(PixelAt(r.image, -80, -140),
                  S52Colour(c.scheme, DEPVS)); // 0-5 m, inside the safety contour
        EXPECT_EQ(PixelAt(r.image, -10, -140), S52Colour(c.scheme, DEPMS)); // 5-10 m
        EXPECT_EQ(PixelAt(r.image, 80, -60), S52Colour(c.scheme, DEPMD));   // 10-20 m
        EXPECT_EQ(PixelAt(r.image, 215, -130), S52Colour(c.scheme, DEPDW)); // deeper than 20 m
        EXPECT_EQ(PixelAt(r.image, -225, -60), S52Colour(c.scheme, LANDA)); // land, beside its name
        // North of the data: the no-data backdrop (its colour or its hatching).
        const QRgb nodata = PixelAt(r.image, -80, 150);
        EXPECT_TRUE(nodata == S52Colour(c.scheme, NODTA) || nodata == S52Colour(c.scheme, CHGRD));
        // The 10 m contour is the safety contour, the 20 m contour is not.
        EXPECT_EQ(PixelAt(r.image, 40, -120), S52Colour(c.scheme, DEPSC));
        EXPECT_FALSE(ColourNearRenderPictureTest(r.image, 120, -120, 1, S52Colour(c.scheme, DEPSC)));
        // The 4 m rock in 20 m of water is an isolated danger.
        EXPECT_TRUE(ColourNearRenderPictureTest(r.image, 210, 60, 14, S52Colour(c.scheme, ISDNG)));
        // The port buoy is red above its position, the light sectors are red and green.
        EXPECT_TRUE(ColourNearRenderPictureTest(r.image, -20, 66, 3, S52Colour(c.scheme, CHRED)));
        // (sector arcs 98 px from the light, on the bearings opposite to the limits given from seaward)
        EXPECT_TRUE(ColourNearRenderPictureTest(r.image, -30, 25, 4, S52Colour(c.scheme, LITRD)));
        EXPECT_TRUE(ColourNearRenderPictureTest(r.image, -30, -25, 4, S52Colour(c.scheme, LITGN)));
        EXPECT_FALSE(ColourNearRenderPictureTest(r.image, -220, 25, 4, S52Colour(c.scheme, LITRD)));
    }
}

// Sectors of lights at one position that overlap each other have their arcs further out (25 mm instead of
// 20 mm), so that both show; a sector that overlaps none at its position keeps the nearer arc.
TEST(RenderPicture, OverlappingLightSectorsHaveTheirArcsFurtherOut)
{
    constexpr double kPxPerMm = 4.9; // the library's default size
    const auto light = [](double x, double y, std::int16_t colour, double s1, double s2) {
        return Point(s::LIGHTS, At(x, y),
                     {{s::COLOUR, List({colour})}, {s::SECTR1, Num(s1)}, {s::SECTR2, Num(s2)}});
    };
    const std::vector<RenderFeature> chart = {
        Rect(s::M_COVR, -240, -160, 240, 160, {{s::CATCOV, Enum(1)}}),
        Rect(s::DEPARE, -240, -160, 240, 160, {{s::DRVAL1, Num(20)}, {s::DRVAL2, Num(100)}}),
        // At (-100, 0): red and green overlap from 270 to 290 degrees; the white sector overlaps neither.
        light(-100, 0, 3, 240, 290),
        light(-100, 0, 4, 270, 330),
        light(-100, 0, 1, 0, 40),
        // At (100, 100) a red sector, a unit beside it a green one: they would overlap at one position.
        light(100, 100, 3, 330, 30),
        light(100, 99, 4, 20, 80),
    };
    const Rendered r = Render(0, chart);
    ASSERT_TRUE(r.image.save(QDir(testsupport::TestOutputDir()).filePath("chartengine_light_sectors.png")));

    // A point of the arc: the sector lies on the bearings opposite to its limits given from seaward.
    const auto arc = [&](double x, double y, double seaward, double mm) {
        const double a = (seaward + 180.0) * 3.14159265358979323846 / 180.0;
        return QPoint(static_cast<int>(std::lround(x + std::sin(a) * mm * kPxPerMm)),
                      static_cast<int>(std::lround(y + std::cos(a) * mm * kPxPerMm)));
    };
    struct Case {
        const char* what;
        double x, y, seaward; // the light and a bearing inside its sector
        ColourToken colour;
        double radiusMm;
    } cases[] = {
        {"red, overlapping the green", -100, 0, 255, LITRD, 25},
        {"green, overlapping the red", -100, 0, 310, LITGN, 25},
        {"white, overlapping none", -100, 0, 20, LITYW, 20},
        {"red alone at its position", 100, 100, 345, LITRD, 20},
        {"green alone at its position", 100, 99, 60, LITGN, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRgb colour = S52Colour(0, c.colour);
        const double other = c.radiusMm == 25 ? 20 : 25;
        const QPoint on = arc(c.x, c.y, c.seaward, c.radiusMm), off = arc(c.x, c.y, c.seaward, other);
        EXPECT_TRUE(ColourNearRenderPictureTest(r.image, on.x(), on.y(), 2, colour))
            << on.x() << "," << on.y();
        EXPECT_FALSE(ColourNearRenderPictureTest(r.image, off.x(), off.y(), 2, colour))
            << off.x() << "," << off.y();
    }
}

} // namespace
