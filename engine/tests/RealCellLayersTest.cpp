// Real cells drawn over one another: the safety contour shown at every scale that draws a cell (also where
// the contour objects are hidden by their scale minimum), and coarser cells hidden wherever a finer cell
// has coverage. Pictures go to the test output folder.
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/present/S57Codes.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"

#include "ChartDatabases.h"
#include "ChartPictures.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using namespace chartpic;
using present::S52Colour;

namespace {

void Save(const ChartPicture& pic, const QString& name)
{
    EXPECT_TRUE(pic.image.save(QDir(testsupport::TestOutputDir()).filePath(name)));
}

using chartdb::ForEachObject;

double NumberOrNaN(IGeoObject* o, std::int32_t code)
{
    RefPtr<IGeoAttribute> a;
    Variant value;
    if (FAILED(o->GetAttribute(code, a.Put())) || !a || FAILED(a->GetValue(&value)))
        return std::numeric_limits<double>::quiet_NaN();
    return value.ToDouble(std::numeric_limits<double>::quiet_NaN());
}

// Whether a pixel of the colour lies within `r` pixels of p.
bool ColourNear(const QImage& image, QPoint p, int r, QRgb colour)
{
    for (int y = p.y() - r; y <= p.y() + r; ++y)
        for (int x = p.x() - r; x <= p.x() + r; ++x)
            if (image.rect().contains(x, y) && SameColour(image.pixel(x, y), colour, 6))
                return true;
    return false;
}

// The coverage polygons of a dataset (property 13) in device pixels of the picture.
std::vector<QPolygonF> CoverageInPicture(IGeoDatabase2* db, const char* cell, const ChartPicture& pic)
{
    Variant coverage;
    EXPECT_EQ(db->GetDataSetProperty(ce::MakeDatasetKey(cell), 13, &coverage), S_OK);
    std::vector<QPolygonF> out;
    if (!coverage.IsArray())
        return out;
    const auto* words = reinterpret_cast<const std::int32_t*>(coverage.parray->data.data());
    const std::vector<std::int32_t> list(words, words + coverage.parray->data.size() / 4);
    for (const ce::CoveragePolygon& polygon : ce::ParseCoverageWords(list))
        for (const auto& ring : polygon) {
            QPolygonF device;
            for (const GeoPoint& p : ring)
                device << QPointF(pic.Pixel(nrm2deg(p.lon), nrm2deg(p.lat)));
            out.push_back(device);
        }
    return out;
}

bool InsideRealCellLayersTest(const std::vector<QPolygonF>& rings, QPointF p)
{
    bool inside = false;
    for (const QPolygonF& ring : rings)
        if (ring.containsPoint(p, Qt::OddEvenFill))
            inside = !inside;
    return inside;
}

} // namespace

// The harbour cell alone at its compilation scale and zoomed out to where it is still the cell drawn (its
// contour objects are hidden beyond 1:22,000): the safety contour chosen from the cell's contours runs
// along the contour lines of that depth in every picture, in the safety contour's colour.
TEST(RealCellLayers, SafetyContourShowsAtEveryScaleThatDrawsTheCell)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT");
    chartdb::TestDatabase db("Homer", {harbour});
    ASSERT_TRUE(db.Get());

    const struct {
        double safety;    // the mariner's safety contour
        double displayed; // the cell's contour shown for it
    } contours[] = {{5.0, 5.4}, {9.0, 9.1}};
    const std::int32_t scales[] = {12000, 20000, 24000, 29000};
    for (const auto& contour : contours)
        for (std::int32_t scale : scales) {
            const std::string name = "safety-contour-" + std::to_string(static_cast<int>(contour.safety)) +
                                     "-" + std::to_string(scale) + ".png";
            SCOPED_TRACE(name);
            ChartView v;
            v.scale = scale;
            v.lon = -151.43;
            v.lat = 59.60;
            v.shallow = 2.0;
            v.safety = contour.safety;
            v.deep = 30.0;
            const ChartPicture pic = DrawChart({db.Get()}, v);
            Save(pic, QString::fromStdString(name));
            ASSERT_EQ(pic.queryDraw, S_OK);

            // Sample points: every vertex of the contour lines of the displayed depth inside the picture.
            const QRect inner = pic.image.rect().adjusted(8, 8, -8, -8);
            int samples = 0, shown = 0;
            ForEachObject(
                db.Get(), "US5AK5SI", present::s57::DEPCNT, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
                    if (std::fabs(NumberOrNaN(o, present::s57::VALDCO) - contour.displayed) > 1e-6)
                        return;
                    for (const ce::MetricsEdge& e : g.edges)
                        for (const GeoPoint& p : e.points) {
                            const QPoint px = pic.Pixel(nrm2deg(p.lon), nrm2deg(p.lat));
                            if (!inner.contains(px))
                                continue;
                            ++samples;
                            shown += ColourNear(pic.image, px, 2, S52Colour(0, present::DEPSC)) ? 1 : 0;
                        }
                });
            ASSERT_GE(samples, 20);
            // Soundings and symbols stand on a few of them.
            EXPECT_GE(shown * 10, samples * 8) << shown << " of " << samples;
        }
}

// The harbour cell (1:12,000) inside the approach (1:90,000) and coastal (1:200,000) cells, drawn at the
// harbour cell's scale: wherever the harbour cell has coverage the picture is the harbour cell's own, the
// same pixel for pixel as the harbour cell drawn alone (a margin along the coverage's edge left out, where
// symbols of the coarser cells outside may reach in).
TEST(RealCellLayers, CoarserCellsDoNotShowWhereAFinerCellHasCoverage)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT");
    CORVI_REQUIRE_SHARED(approach, "enc/US4AK4PH_ENC_ROOT");
    CORVI_REQUIRE_SHARED(coastal, "enc/US3AK12M_ENC_ROOT");
    chartdb::TestDatabase all("All", {harbour, approach, coastal});
    chartdb::TestDatabase alone("Alone", {harbour});
    ASSERT_TRUE(all.Get());
    ASSERT_TRUE(alone.Get());

    const struct {
        std::int32_t scale;
        double lon, lat;
        const char* file;
    } views[] = {
        {12000, -151.415, 59.605, "layers-homer-12000"},
        {12000, -151.47, 59.575, "layers-homer-west-12000"},
        {20000, -151.43, 59.60, "layers-homer-20000"},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.file);
        ChartView v;
        v.scale = view.scale;
        v.lon = view.lon;
        v.lat = view.lat;
        v.safety = 9.0;
        const ChartPicture mixed = DrawChart({all.Get()}, v);
        const ChartPicture own = DrawChart({alone.Get()}, v);
        Save(mixed, QString::fromLatin1(view.file) + "-all.png");
        Save(own, QString::fromLatin1(view.file) + "-alone.png");
        ASSERT_EQ(mixed.queryDraw, S_OK);
        ASSERT_EQ(own.queryDraw, S_OK);

        const std::vector<QPolygonF> coverage = CoverageInPicture(alone.Get(), "US5AK5SI", own);
        ASSERT_FALSE(coverage.empty());
        const int margin = 40;
        int compared = 0, differing = 0;
        QImage difference(own.image.size(), QImage::Format_ARGB32_Premultiplied);
        difference.fill(Qt::white);
        // Each sampled point and its neighbours a margin away fall on the same grid of pixels: each point
        // of it is tested against the coverage once (0 unknown, 1 outside, 2 inside).
        const int width = own.image.width(), height = own.image.height();
        std::vector<std::uint8_t> known(static_cast<std::size_t>(width + 1) * (height + 1), 0);
        const auto insideAt = [&](int x, int y) {
            std::uint8_t& k = known[static_cast<std::size_t>(y) * (width + 1) + x];
            if (k == 0)
                k = InsideRealCellLayersTest(coverage, QPointF(x, y)) ? 2 : 1;
            return k == 2;
        };
        for (int y = margin; y < height - margin; y += 2)
            for (int x = margin; x < width - margin; x += 2) {
                bool inside = true;
                for (const QPoint d : {QPoint(0, 0), QPoint(margin, 0), QPoint(-margin, 0), QPoint(0, margin),
                                       QPoint(0, -margin), QPoint(margin, margin), QPoint(-margin, -margin),
                                       QPoint(margin, -margin), QPoint(-margin, margin)})
                    inside = inside && insideAt(x + d.x(), y + d.y());
                if (!inside)
                    continue;
                ++compared;
                if (!SameColour(mixed.image.pixel(x, y), own.image.pixel(x, y), 2)) {
                    ++differing;
                    difference.setPixel(x, y, mixed.image.pixel(x, y));
                }
            }
        difference.save(
            QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(view.file) + "-diff.png"));
        ASSERT_GE(compared, 10000);
        EXPECT_EQ(differing, 0) << differing << " of " << compared << " pixels differ";
    }
}
