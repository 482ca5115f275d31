// Symbols copied from their painted images look as the symbols painted directly at the same pixel, every
// symbol and a turned, topped and striped one; each look is painted once.
#include "platform/chartengine/present/Symbols.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace present;

namespace {

constexpr double kPxPerMm = 4.9;

// Opaque white is the ground that PaintedPixels counts as unpainted, and (80, 80), where the tests
// paint, is the centre.
QImage Blank()
{
    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The largest difference of a colour channel between the two pictures.
int LargestDifference(const QImage& a, const QImage& b)
{
    // Both images must have the same size, since the loops run over a's. Alpha is not compared.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// A pixel painted in pure white counts as unpainted.
int PaintedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return n;
}

TEST(SymbolSprites, CopiesLookAsThePaintedSymbols)
{
    SymbolPaint plain;
    plain.colour = qRgb(200, 30, 160);
    plain.outline = qRgb(0, 0, 0);
    plain.fills = {qRgb(220, 40, 40), qRgb(40, 180, 60)};
    plain.count = 4;
    // Copied after plain is filled in, so turned differs from it just by what is set below.
    SymbolPaint turned = plain;
    turned.rotation = 135.0;
    turned.topmark = SymbolId::TopmarkNorth;
    turned.topmarkColour = qRgb(10, 10, 10);
    turned.verticalStripes = true;

    // One cache serves the whole loop, so its count runs up over symbols and paints.
    SymbolSprites sprites;
    std::size_t looks = 0;
    // The loop needs the ids to be consecutive. A symbol added after QualityStars is not tested
    // until the bound moves.
    for (int i = static_cast<int>(SymbolId::Unknown); i <= static_cast<int>(SymbolId::QualityStars); ++i)
        for (const SymbolPaint* paint : {&plain, &turned}) {
            const SymbolId id = static_cast<SymbolId>(i);
            SCOPED_TRACE(testing::Message() << "symbol " << i << (paint == &turned ? " turned" : ""));
            QImage painted = Blank(), copied = Blank(), again = Blank();
            {
                // The painter's scope ends before the image is read, which finishes the painting.
                QPainter p(&painted);
                PaintSymbol(p, id, QPointF(80, 80), kPxPerMm, *paint);
            }
            {
                QPainter p(&copied);
                sprites.Paint(p, id, QPointF(80, 80), kPxPerMm, *paint);
            }
            {
                // Off the pixel: the symbol lands on the nearest one, from the image already made.
                QPainter p(&again);
                sprites.Paint(p, id, QPointF(80.3, 79.6), kPxPerMm, *paint);
            }
            ++looks;
            // Two paints through the cache add one look: the second, at another position, must
            // reuse the first.
            EXPECT_EQ(sprites.Count(), looks);
            EXPECT_GT(PaintedPixels(painted), 0);
            // Blending a ready image may round differently from painting directly, so a channel
            // may be off by 3 of 255.
            EXPECT_LE(LargestDifference(painted, copied), 3);
            // 80.3 and 79.6 both round to 80, so here the pictures must be identical.
            EXPECT_EQ(copied, again);
        }
}

TEST(SymbolSprites, NothingToPaint)
{
    SymbolSprites sprites;
    QImage image = Blank();
    QPainter p(&image);
    sprites.Paint(p, SymbolId::None, QPointF(80, 80), kPxPerMm, SymbolPaint{});
    sprites.Paint(p, SymbolId::RockAwash, QPointF(80, 80), 0.0, SymbolPaint{});
    p.end();
    // Neither the id None nor a scale of zero may leave an entry in the cache.
    EXPECT_EQ(sprites.Count(), 0u);
    EXPECT_EQ(PaintedPixels(image), 0);
}

} // namespace
