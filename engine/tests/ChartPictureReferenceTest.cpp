// Real-cell pictures compared pixel by pixel with pictures drawn earlier: each picture is saved to the test
// output folder, and when CORVI_REFERENCE_PICTURES names a folder holding pictures of the same names (the
// output folder of an earlier build), every pixel must be the same. Work that makes drawing faster keeps
// the picture: save the pictures before the change, point the variable at them after it.
#include "ChartDatabases.h"
#include "ChartPictures.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace chartpic;

namespace {

struct Difference {
    int pixels = 0;
    QRect box;
};

Difference Compare(const QImage& a, const QImage& b)
{
    Difference d;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (p[col] != q[col]) {
                ++d.pixels;
                d.box |= QRect(col, row, 1, 1);
            }
    }
    return d;
}

// The Homer approach cell with its harbour cell: the approach view at the scale of the drawing benchmark,
// at night and turned, and the harbour.
TEST(ChartPictureReference, RealCellsDrawAsBefore)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT");
    CORVI_REQUIRE_SHARED(approach, "enc/US4AK4PH_ENC_ROOT");
    chartdb::TestDatabase db("HomerReference", {harbour, approach});
    ASSERT_TRUE(db.Get());

    struct View {
        const char* file;
        std::int32_t scale;
        double lon;
        double lat;
        std::int32_t scheme;
        double rotation;
    };
    const View views[] = {
        {"reference-homer-approach-90000.png", 90000, -151.5, 59.55, 0, 0.0},
        {"reference-homer-approach-90000-night.png", 90000, -151.5, 59.55, 4, 0.0},
        {"reference-homer-approach-90000-turned.png", 90000, -151.5, 59.55, 0, 30.0},
        {"reference-homer-approach-45000-dusk.png", 45000, -151.45, 59.58, 3, 0.0},
        {"reference-homer-harbour-20000.png", 20000, -151.425, 59.5875, 0, 0.0},
    };
    const QString references = qEnvironmentVariable("CORVI_REFERENCE_PICTURES");
    const QString out = testsupport::TestOutputDir();
    for (const View& view : views) {
        SCOPED_TRACE(view.file);
        ChartView v;
        v.scale = view.scale;
        v.lon = view.lon;
        v.lat = view.lat;
        v.scheme = view.scheme;
        v.rotation = view.rotation;
        const ChartPicture pic = DrawChart({db.Get()}, v);
        EXPECT_EQ(pic.queryDraw, S_OK);
        EXPECT_EQ(pic.play, S_OK);
        EXPECT_TRUE(pic.image.save(QDir(out).filePath(view.file)));
        // The same picture again from the decoded cells and the filled caches.
        const ChartPicture again = DrawChart({db.Get()}, v);
        EXPECT_EQ(Compare(pic.image, again.image).pixels, 0);

        if (references.isEmpty())
            continue;
        const QString earlier = QDir(references).filePath(view.file);
        ASSERT_TRUE(QFileInfo::exists(earlier)) << qPrintable(earlier);
        const QImage reference(earlier);
        ASSERT_EQ(reference.size(), pic.image.size());
        const Difference d = Compare(reference, pic.image);
        EXPECT_EQ(d.pixels, 0) << "in " << d.box.x() << "," << d.box.y() << " " << d.box.width() << "x"
                               << d.box.height();
    }
}

} // namespace
