// One object drawn alone (as a view highlights it) knows the objects at its place in its cell: a sector
// light overlapping another light's sector there has its arc as far out as in the chart picture.
#include "engine/IGeoAttribute.h"
#include "engine/IGeoObject.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/S52Colours.h"
#include "engine/present/S57Codes.h"
#include "engine/tests/TestCellWriter.h"

#include "ChartDatabases.h"
#include "ChartPictures.h"
#include "EngineObjects.h"
#include "PresentationObjects.h"
#include "RealCellSamples.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using cetest::MakeFeature;
using cetest::TestCellWriter;
using cetest::TestFeature;
using present::S52Colour;

namespace {

// Writes a small cell with three lights, opens it as a database and draws each light by itself
// into its own picture, then looks for the sector arc at two distances from the light. Two of the
// lights share a node and have overlapping sectors; the third stands alone on another node.
// DrawObject is handed one light and no neighbour, so a longer arc shows that the library found
// the other light through the object. The cell has to be written before the database opens it.
constexpr double kPxPerMm = 4.9; // the library's default size
constexpr double kPi = 3.14159265358979323846;

// Reads the attribute through the object's interface, then puts it into a temporary feature so
// that the library's own list parsing can be used on it. A missing or unreadable attribute gives
// an empty list.
std::vector<std::int32_t> ListOf(IGeoObject* o, std::int32_t code)
{
    RefPtr<IGeoAttribute> a;
    Variant value;
    if (FAILED(o->GetAttribute(code, a.Put())) || !a || FAILED(a->GetValue(&value)))
        return {};
    RenderFeature f;
    f.attributes[code] = value;
    return present::AttrList(f, code);
}

// Two lights of overlapping sectors on one node, a third light of the same sector alone on another.
bool WriteLightsCell(const QString& path)
{
    TestCellWriter w(path, {"S57_CSCL=12000", "S57_INTU=5", "S57_AGEN=550", "S57_EDTN=1", "S57_UPDN=0",
                            "S57_ISDT=20240102", "S57_UADT=20240101"});
    if (!w.ok())
        return false;
    w.IsolatedNode(1, "POINT (10.5 54.25)");
    w.IsolatedNode(2, "POINT (10.6 54.25)");
    const auto light = [&](int fidn, int node, const char* colour, const char* s1, const char* s2) {
        TestFeature t = MakeFeature("LIGHTS", present::s57::LIGHTS, fidn, 1, {{110, node}});
        t.attributes = {{"COLOUR", colour}, {"SECTR1", s1}, {"SECTR2", s2}};
        w.Feature(t);
    };
    // Lights 1001 and 1002 overlap from 270 to 290 degrees. Light 1003 repeats the limits and
    // colour of 1001, so a difference between their arcs comes from the neighbour and not from the
    // light's own attributes.
    light(1001, 1, "3", "240", "290");
    light(1002, 1, "4", "270", "330");
    light(1003, 2, "3", "240", "290");
    w.Close();
    return true;
}

TEST(DrawObjectLights, OverlappingSectorsKeepTheirLongerArcWhenDrawnAlone)
{
    // Declared before the database, so the directory is removed after the database is gone.
    QTemporaryDir dir;
    const QString cell = dir.filePath("ZZ5LIGHT.000");
    ASSERT_TRUE(WriteLightsCell(cell));
    chartdb::TestDatabase db("Lights", {cell});
    ASSERT_TRUE(db.Get());
    RefPtr<IGeoPresentationSet> set = testpresentation::NewPresentationSet();
    RefPtr<IGeoPresentationLibrary> library;
    ASSERT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);

    int drawn = 0;
    cellsamples::ForEachObject(
        db.Get(), "ZZ5LIGHT", present::s57::LIGHTS, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
            const GeoPoint at = g.node.position;
            // The position went through integer angle units, about 8e-8 degrees each, so it is
            // compared with a tolerance. The other node is 0.1 degrees away and can't be mistaken
            // for this one.
            const bool shared = std::fabs(nrm2deg(at.lon) - 10.5) < 1e-6;
            const auto colours = ListOf(o, present::s57::COLOUR);
            ASSERT_EQ(colours.size(), 1u);
            const bool red = colours.front() == 3;
            RefPtr<IGeoDraw> drawer;
            ASSERT_EQ(set->GetDrawer(drawer.Put()), S_OK);
            RefPtr<IGeoProjection2> projection = NewProjection();
            // Centring the projection on the light puts it at logical (0, 0), which is pixel (160,
            // 160) of the picture.
            const TGeoProjectionInit init = State(20000, nrm2deg(at.lon), nrm2deg(at.lat));
            ASSERT_EQ(projection->PutInit(&init), S_OK);
            QImage image(320, 320, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            GeoDrawContext context;
            context.device = &painter;
            context.image = &image;
            context.left = -160;
            context.top = 160;
            context.right = 160;
            context.bottom = -160;
            context.drawer = drawer.Get();
            context.projection = projection.Get();
            // The object is drawn into the context's drawer and Play then paints on the device.
            // The painter is ended before the picture is saved and its pixels are read.
            ASSERT_EQ(library->DrawObject(o, &context, nullptr), S_OK);
            ASSERT_EQ(drawer->Play(&context, nullptr), S_OK);
            drawer->End();
            painter.end();
            const std::string what =
                std::string(red ? "red" : "green") + (shared ? " sharing its node" : " alone");
            // The running count names the picture, so the three lights don't overwrite each
            // other's files.
            EXPECT_TRUE(image.save(QDir(testsupport::TestOutputDir())
                                       .filePath(QString::fromStdString("chartengine_drawobject_" +
                                                                        std::to_string(drawn) + ".png"))));
            // The arc's middle: the sector lies on the bearings opposite to its limits from seaward.
            const double seaward = red ? 265.0 : 300.0;
            // For red, 265 + 180 = 445, the same bearing as 85 degrees. At 25 mm the distance is
            // 122.5 pixels, which gives pixel (282, 149), right of the light and slightly above
            // it.
            const double a = (seaward + 180.0) * kPi / 180.0;
            const auto near = [&](double mm) {
                const QPoint p(static_cast<int>(std::lround(160 + std::sin(a) * mm * kPxPerMm)),
                               static_cast<int>(std::lround(160 - std::cos(a) * mm * kPxPerMm)));
                const QRgb colour = S52Colour(0, red ? present::LITRD : present::LITGN);
                // The colour must match exactly, but it may be found within two pixels of the
                // computed point, which absorbs rounding and the thickness of the arc.
                for (int y = p.y() - 2; y <= p.y() + 2; ++y)
                    for (int x = p.x() - 2; x <= p.x() + 2; ++x)
                        if (image.rect().contains(x, y) && image.pixel(x, y) == colour)
                            return true;
                return false;
            };
            // Both distances are tested, so an arc drawn at both radii fails as surely as one
            // drawn at the wrong radius.
            EXPECT_EQ(near(25.0), shared) << what;
            EXPECT_EQ(near(20.0), !shared) << what;
            ++drawn;
        });
    // Without this count the test would pass if the walk visited no lights at all.
    EXPECT_EQ(drawn, 3);
}

} // namespace
