// The library's vector drawings painted at their physical size: fills, strokes, circles, pens by letter,
// turning and colour schemes, sampled at places taken from the drawings' own coordinates.
#include "engine/present/LibrarySymbolPainter.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace present;

namespace {

constexpr double kPxPerMm = 10.0;
constexpr QRgb kBackground = 0xFF102030;

QImage Painted(const char* name, std::int32_t scheme, double rotation)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    const std::int32_t index = library.FindSymbol(LibrarySymbol::Kind::Symbol, name);
    EXPECT_GE(index, 0) << name;
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    if (index < 0)
        return image;
    QPainter p(&image);
    PaintLibraryVector(p, library, library.Symbols()[index], QPointF(100, 100), kPxPerMm, scheme, rotation);
    return image;
}

// Pixel at an offset from the pivot given in the drawing's units (0.01 mm, y down), turned with the symbol.
QRgb At(const QImage& image, double dx, double dy, double rotation)
{
    const double a = rotation * M_PI / 180.0;
    const double x = (dx * std::cos(a) - dy * std::sin(a)) * kPxPerMm / 100.0;
    const double y = (dx * std::sin(a) + dy * std::cos(a)) * kPxPerMm / 100.0;
    return image.pixel(static_cast<int>(std::floor(100 + x)), static_cast<int>(std::floor(100 + y)));
}

TEST(LibrarySymbolPainter, DrawingsPaintTheirPensWhereTheirCoordinatesSay)
{
    // BOYLAT13: a triangle (1157,663) (1157,1102) (724,1102) filled in pen A (CHGRN) and outlined in pen B,
    // pivot (1033,960). ISODGR01: an octagon filled in ISDNG around the pivot (600,700), a cross cut out.
    struct Case {
        const char* name;
        std::int32_t scheme;
        double rotation;
        double dx, dy;      // from the pivot, 0.01 mm
        std::int32_t token; // -1: the background
    } cases[] = {
        {"BOYLAT13", 0, 0.0, 87, 90, CHGRN},   // inside the triangle
        {"BOYLAT13", 4, 0.0, 87, 90, CHGRN},   // the night colour of the same pen
        {"BOYLAT13", 0, 0.0, -233, -260, -1},  // beyond the long side
        {"BOYLAT13", 0, 180.0, 87, 90, CHGRN}, // turned with the symbol
        {"BOYLAT13", 0, 90.0, 87, 90, CHGRN},  {"BOYLAT13", 0, 0.0, -280, 400, -1}, // outside the box
        {"ISODGR01", 0, 0.0, 0, -250, ISDNG}, // between the octagon and the cross
        {"ISODGR01", 3, 0.0, 0, -250, ISDNG},
    };
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    for (const Case& c : cases) {
        const QImage image = Painted(c.name, c.scheme, c.rotation);
        const QRgb want =
            c.token < 0 ? kBackground : library.Colour(c.scheme, static_cast<ColourToken>(c.token));
        EXPECT_EQ(At(image, c.dx, c.dy, c.rotation) | 0xFF000000u, want | 0xFF000000u)
            << c.name << " scheme " << c.scheme << " turned " << c.rotation;
    }
}

TEST(LibrarySymbolPainter, StrokesAreAtLeastOnePixelAndRasterDrawingsPaintNothing)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    // LOWACC01's first stroke runs from (1654,1670) to (1707,1670), pivot (2792,2621).
    const LibrarySymbol& low = library.Symbols()[library.FindSymbol(LibrarySymbol::Kind::Symbol, "LOWACC01")];
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    {
        QPainter p(&image);
        PaintLibraryVector(p, library, low, QPointF(200, 200), 1.0, 0, 0.0);
    }
    // At one pixel a millimetre the stroke of 0.32 mm still covers its pixel.
    const int x = static_cast<int>(200 + (1680 - 2792) / 100.0),
              y = static_cast<int>(200 + (1670 - 2621) / 100.0);
    EXPECT_NE(image.pixel(x, y), kBackground);

    // A raster symbol has no vector drawing.
    for (const LibrarySymbol& s : library.Symbols()) {
        if (s.representation != 'R')
            continue;
        QImage raster(50, 50, QImage::Format_ARGB32_Premultiplied);
        raster.fill(kBackground);
        QPainter p(&raster);
        PaintLibraryVector(p, library, s, QPointF(25, 25), 10.0, 0);
        p.end();
        for (int j = 0; j < 50; ++j)
            for (int i = 0; i < 50; ++i)
                ASSERT_EQ(raster.pixel(i, j), kBackground) << s.name;
        break;
    }
}

TEST(LibrarySymbolPainter, RasterDrawingsPaintTheirColourLetters)
{
    // OBSTRN11: 9 x 9 pixels, pivot (3,3), a border in pen A (CSTLN) around pen B (LANDA). DAYTRI52: pivot
    // (8,30), its corner pixel '@' transparent. At 10 px/mm a raster pixel is 3 device pixels.
    struct Case {
        const char* name;
        std::int32_t scheme;
        double rotation;
        int column, row;
        std::int32_t token; // -1: the background
    } cases[] = {
        {"OBSTRN11", 0, 0.0, 4, 4, LANDA}, {"OBSTRN11", 0, 0.0, 0, 0, CSTLN},
        {"OBSTRN11", 4, 0.0, 8, 8, CSTLN}, {"OBSTRN11", 0, 180.0, 4, 4, LANDA},
        {"OBSTRN11", 0, 0.0, 10, 4, -1},   {"DAYTRI52", 0, 0.0, 0, 0, -1},
        {"DAYTRI52", 0, 0.0, 8, 3, CHRED},
    };
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    for (const Case& c : cases) {
        const LibrarySymbol& s = library.Symbols()[library.FindSymbol(LibrarySymbol::Kind::Symbol, c.name)];
        ASSERT_EQ(s.representation, 'R') << c.name;
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(kBackground);
        {
            QPainter p(&image);
            PaintLibrarySymbol(p, library, s, QPointF(100, 100), kPxPerMm, c.scheme, c.rotation);
        }
        // The middle of the raster pixel, in 0.01 mm from the pivot.
        const double unit = kRasterPixelMm * 100.0;
        const QRgb got =
            At(image, (c.column - s.pivotX + 0.5) * unit, (c.row - s.pivotY + 0.5) * unit, c.rotation);
        const QRgb want =
            c.token < 0 ? kBackground : library.Colour(c.scheme, static_cast<ColourToken>(c.token));
        EXPECT_EQ(got | 0xFF000000u, want | 0xFF000000u) << c.name << " " << c.column << "," << c.row;
    }
}

TEST(LibrarySymbolPainter, EveryVectorDrawingPaintsWithinItsBox)
{
    // Each vector symbol painted in the middle of a picture twice its box: something is painted, and nothing
    // beyond the box (plus a pen width).
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    QImage sheet(40 * 30, 40 * 30, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    int drawn = 0;
    for (const LibrarySymbol& s : library.Symbols()) {
        if (s.kind != LibrarySymbol::Kind::Symbol || s.representation != 'V' || s.width <= 0 || s.height <= 0)
            continue;
        const double px = 4.0;
        const int w = static_cast<int>(s.width * px / 100.0) + 20,
                  h = static_cast<int>(s.height * px / 100.0) + 20;
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        {
            QPainter p(&image);
            // The box's top left lands at (10, 10).
            const QPointF pivot(10 + (s.pivotX - s.left) * px / 100.0, 10 + (s.pivotY - s.top) * px / 100.0);
            PaintLibraryVector(p, library, s, pivot, px, 0);
        }
        int inside = 0, outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    ++(x >= 6 && y >= 6 && x < w - 6 && y < h - 6 ? inside : outside);
        EXPECT_GT(inside, 0) << s.name;
        // NMKRCD02's second diamond reaches x 720 beyond the width of 640 its record gives.
        if (s.name != "NMKRCD02") {
            EXPECT_EQ(outside, 0) << s.name;
        }
        if (drawn < 900)
            sheetPainter.drawImage((drawn % 30) * 40, (drawn / 30) * 40,
                                   image.scaled(38, 38, Qt::KeepAspectRatio));
        ++drawn;
    }
    sheetPainter.end();
    EXPECT_GT(drawn, 400);
    sheet.save(QDir(testsupport::TestOutputDir()).filePath("library-symbols.png"));
}

} // namespace
