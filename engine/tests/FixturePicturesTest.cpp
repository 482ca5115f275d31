// Pictures of chart classes beyond water and hazards (land features, seabed, cables and pipelines, daymarks,
// platforms, services) drawn by the look-up tables with the library's symbols, line styles and patterns, at
// known pixels and without unknown-object marks.
#include "engine/IGeoPresentationSet.h"
#include "engine/present/S52Colours.h"
#include "engine/present/S57Codes.h"
#include "engine/present/Symbolisation.h"

#include "FeatureBuilders.h"
#include "PresentationObjects.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace present;
using namespace testfeatures;
namespace s = present::s57;

namespace {

// ---- pictures of fixtures ----

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr std::int32_t kUnitsPerPixel = 1000;

GeoPoint At(double x, double y)
{
    return {static_cast<std::int32_t>(x * kUnitsPerPixel), static_cast<std::int32_t>(y * kUnitsPerPixel)};
}

RenderFeature RectArea(std::int32_t objl, double x1, double y1, double x2, double y2,
                       const Attributes& a = {})
{
    const GeoPoint sw = At(x1, y1), ne = At(x2, y2);
    return Box(objl, sw.lon, sw.lat, ne.lon, ne.lat, a);
}

// Land in the west with buildings, a lake and marsh; water in the east with a cable, a pipeline, a daymark
// and a platform.
std::vector<RenderFeature> Fixtures()
{
    return {
        RectArea(s::LNDARE, -200, -150, -20, 150),
        RectArea(s::DEPARE, -20, -150, 200, 85, {{s::DRVAL1, Num(20)}, {s::DRVAL2, Num(50)}}),
        RectArea(s::LAKARE, -180, 60, -120, 120),
        RectArea(s::BUISGL, -100, 60, -60, 120),
        RectArea(s::LNDRGN, -180, -120, -120, -60, {{s::CATLND, List({2})}}),
        RectArea(s::ICEARE, -100, -120, -40, -60, {{s::CATICE, Enum(5)}}),
        RectArea(s::UNSARE, 140, 90, 195, 145),
        Line(s::CBLSUB, {At(0, 20), At(180, 20)}),
        Line(s::PIPSOL, {At(0, -40), At(180, -40)}),
        Line(s::CBLOHD, {At(0, -100), At(180, -100)}),
        Point(s::DAYMAR, At(60, 80), {{s::TOPSHP, Enum(19)}, {s::COLOUR, List({4})}}),
        Point(s::OFSPLF, At(120, 80)),
        Point(s::PILBOP, At(30, -70)),
        Point(s::SBDARE, At(120, -70), {{s::NATSUR, List({4})}}),
    };
}

QImage Draw(const std::vector<RenderFeature>& features, std::int32_t scheme, bool showUnknown)
{
    RefPtr<IGeoPresentationSet> set = testpresentation::NewPresentationSet();
    RefPtr<IGeoPresentationLibrary> library;
    EXPECT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    RefPtr<IGeoDraw> drawer;
    EXPECT_EQ(set->GetDrawer(drawer.Put()), S_OK);
    std::vector<Variant> values = {Variant::R4(10.0f), Variant::UI4(static_cast<std::uint32_t>(scheme)),
                                   Variant::I4(showUnknown ? 1 : 0)};
    std::vector<std::int32_t> ids = {kDispSafetyContour, kDispColourScheme, kDispShowUnknownObjects};
    GeoDispParams params{values.data(), ids.data(), static_cast<std::uint32_t>(values.size()),
                         static_cast<std::uint32_t>(ids.size())};
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    GeoDrawContext context;
    context.device = &painter;
    context.image = &image;
    context.drawer = drawer.Get();
    context.left = -kWidth / 2;
    context.right = kWidth / 2;
    context.top = kHeight / 2;
    context.bottom = -kHeight / 2;
    context.toLogical = [](const GeoPoint& p, QPointF* logical) {
        *logical = QPointF(double(p.lon) / kUnitsPerPixel, double(p.lat) / kUnitsPerPixel);
        return true;
    };
    EXPECT_EQ(
        library->DrawFeatures(features.data(), static_cast<std::int32_t>(features.size()), &context, &params),
        S_OK);
    EXPECT_EQ(drawer->Play(&context, &params), S_OK);
    EXPECT_EQ(drawer->End(), S_OK);
    painter.end();
    return image;
}

QRgb PixelAt(const QImage& image, int x, int y)
{
    return image.pixel(kWidth / 2 + x, kHeight / 2 - y) | 0xFF000000u;
}

// Pixels around (x, y) of the colour, within `tolerance` per channel (antialiased lines are blended).
int CountNear(const QImage& image, int x, int y, int radius, QRgb colour, int tolerance = 0)
{
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QRgb c = PixelAt(image, x + dx, y + dy);
            if (std::abs(qRed(c) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(c) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(c) - qBlue(colour)) <= tolerance)
                ++n;
        }
    return n;
}

TEST(FixturePictures, DrawnInTheLibrarysColoursWithoutUnknownMarks)
{
    for (const auto& [scheme, file] :
         {std::pair{0, "fixtures-day.png"}, std::pair{4, "fixtures-night.png"}}) {
        SCOPED_TRACE(file);
        const QImage image = Draw(Fixtures(), scheme, true);
        ASSERT_TRUE(image.save(QDir(testsupport::TestOutputDir()).filePath(file)));
        const auto colour = [s = scheme](ColourToken t) { return S52Colour(s, t) | 0xFF000000u; };

        EXPECT_EQ(PixelAt(image, -150, 90), colour(DEPVS)); // the lake
        EXPECT_EQ(PixelAt(image, -80, 90), colour(CHBRN));  // the building
        EXPECT_EQ(PixelAt(image, -70, -90), colour(NODTA)); // the glacier (between its strokes)
        EXPECT_GT(CountNear(image, -150, -90, 30, colour(CHBRN), 40), 20); // the library's marsh tufts
        EXPECT_GT(CountNear(image, 90, 20, 6, colour(CHMGD), 60), 3);      // the cable's wave
        EXPECT_GT(CountNear(image, 90, -40, 12, colour(CHMGD)), 5);        // the pipeline
        EXPECT_GT(CountNear(image, 90, -100, 4, colour(CHGRD)), 3);        // the overhead cable
        // (the library's board stands on its position)
        EXPECT_GT(CountNear(image, 60, 105, 8, colour(CHGRN)), 10);  // the green daymark board
        EXPECT_GT(CountNear(image, 120, 80, 10, colour(CHBLK)), 10); // the platform
        EXPECT_GT(CountNear(image, 30, -70, 10, colour(CHMGD)), 10); // the pilot boarding place
        const QRgb unsurveyed = PixelAt(image, 170, 110);
        EXPECT_TRUE(unsurveyed == colour(NODTA) || unsurveyed == colour(CHGRD)); // hatched, no data

        // No unknown-object marks: the picture is the same with them switched off.
        EXPECT_EQ(image, Draw(Fixtures(), scheme, false));
    }
    // The fallback still shows a class of no rule.
    std::vector<RenderFeature> unknown = Fixtures();
    unknown.push_back(Point(9999, At(-60, 0)));
    EXPECT_NE(Draw(unknown, 0, true), Draw(unknown, 0, false));
}

} // namespace
