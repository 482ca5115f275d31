// AtoN, SAR vessel and SAR aircraft symbols drawn into pictures.
#include "overlays/SpecialTargetSymbols.h"

#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace overlaytest;

namespace {

// At 3.78 pixels per millimetre the two sizes below are cut to whole pixels: kD = int(16.18) = 16
// and kU = int(6.47) = 6. The AtoN tests build their probe points from them, so a change to the
// density or the factors moves those points too.
constexpr double kPixelsPerMm = 3.78;
// Half diagonal and topmark unit at that density.
const int kD = static_cast<int>(4.28 * kPixelsPerMm);
const int kU = static_cast<int>(0.4 * 4.28 * kPixelsPerMm);

class SpecialTargetSymbolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTestColours();
        // The AtoN symbol records its area in this global, and AtoNInvalidArea compares the exact
        // rectangle, so nothing from an earlier test may be left in it.
        PendingRedrawRect = {};
    }
};

// Runs the given drawing on a fresh white square and ends the painter before the picture is handed
// back, so no painter is still active on an image that is then compared or saved.
QImage Draw(const std::function<void(QPainter&)>& draw, int size = 120)
{
    QImage image = WhiteImage(size, size);
    QPainter p(&image);
    draw(p);
    p.end();
    return image;
}

// The symbol's centre is (60, 70), below the middle of the 120-pixel picture, which leaves room
// above the diamond for the topmark and the status text. The argument order differs from
// DrawAtoNSymbol, which takes the topmark switch before flags and type.
QImage AtoN(std::uint8_t flags, std::uint8_t type, bool topmark, int scheme = 0)
{
    return Draw([&](QPainter& p) { DrawAtoNSymbol(p, kPixelsPerMm, scheme, 60, 70, topmark, flags, type); });
}

// Pixels of ink above the diamond's top (the topmark's space), away from the status text's columns.
int TopmarkInk(const QImage& image)
{
    // With kD = 16 and kU = 6, y0 is 53, one pixel above the diamond's top corner at 54. The
    // counted rectangle covers columns 53 to 67 and rows 29 to 52.
    const int y0 = 70 - kD - 1;
    return CountIn(image, QRect(60 - kU - 1, y0 - 4 * kU, 2 * kU + 3, 4 * kU), DrawingColours.ARPAT);
}

TEST_F(SpecialTargetSymbolsTest, StatusTexts)
{
    // The flags are bits, and the cases fix which text wins when several are set. Bits 1 and 2
    // together give "Missing", even with 4 added (7); bit 2 without bit 1 gives "Off Posn", also
    // with 4 (6); and 4 comes before 8, so 12 reads "Unlit". Bit 1 alone gives no text.
    struct Case {
        std::uint8_t flags;
        const char* text;
    } cases[] = {{0, ""},         {1, ""},          {2, "Off Posn"}, {3, "Missing"}, {4, "Unlit"},
                 {6, "Off Posn"}, {8, "Racon err"}, {12, "Unlit"},   {7, "Missing"}};
    for (const Case& c : cases)
        EXPECT_STREQ(AtoNStatusText(c.flags), c.text) << int(c.flags);
}

// Pixels that are not white: text is drawn smoothed, so its colour is not exact.
int InkIn(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return n;
}

// Across these cases the cross appears when exactly one of bits 1 and 2 is set, the edge is dotted
// when bit 1 is set, and the diamond turns to LITYW when bit 2 is set. The cross keeps the ARPAT
// colour even inside a LITYW diamond.
TEST_F(SpecialTargetSymbolsTest, DiamondCrossAndText)
{
    struct Case {
        std::uint8_t flags;
        bool cross, text, dotted;
        TColor diamond;
    } cases[] = {
        {0, false, false, false, DrawingColours.ARPAT}, // real AtoN, on position
        {1, true, false, true, DrawingColours.ARPAT},   // virtual: dotted with a cross
        {2, true, true, false, DrawingColours.LITYW},   // off position
        {3, false, true, true, DrawingColours.LITYW},   // "Missing": no cross
        {4, false, true, false, DrawingColours.ARPAT},  // unlit
        {5, true, false, true, DrawingColours.ARPAT},   // a virtual AtoN has no light to fail
        {6, true, true, false, DrawingColours.LITYW},   // "Off Posn" only
        {8, false, true, false, DrawingColours.ARPAT},  // RACON fault
    };
    for (const Case& c : cases) {
        // Type 0 has no topmark. That matters for flags 1 and 5, where a topmark is drawn even
        // with the switch off and would put ink into the text band checked below.
        const QImage image = AtoN(c.flags, 0, false);
        SavePicture(image, QString("aton_flags_%1").arg(c.flags));
        SCOPED_TRACE(int(c.flags));
        // The two probes, (64, 70) and (60, 66), lie on the horizontal and the vertical arm, so
        // both strokes of the cross are checked.
        EXPECT_EQ(IsColour(image, 60 + kU - 2, 70, DrawingColours.ARPAT), c.cross);
        EXPECT_EQ(IsColour(image, 60, 70 - kU + 2, DrawingColours.ARPAT), c.cross);
        // Along the lower right edge of the diamond.
        int inked = 0, edge = 0;
        // Walks 12 points from (62, 84) to (73, 73), leaving out the corners, where two edges
        // meet. A solid edge must have ink at each of them, a dotted one at some but not all.
        for (int i = 2; i < kD - 2; ++i, ++edge)
            inked += CountNear(image, 60 + i, 70 + kD - i, 0, c.diamond);
        if (c.dotted) {
            EXPECT_GT(inked, 0);
            EXPECT_LT(inked, edge);
        } else {
            EXPECT_EQ(inked, edge);
        }
        // int(70 - 35.2) = 34, so the band covers rows 34 to 49 and ends above the diamond's top
        // at 54.
        const int textTop = static_cast<int>(70 - 2.2 * kD);
        EXPECT_EQ(InkIn(image, QRect(10, textTop, 100, kD)) > 0, c.text);
    }
}

// The switch decides only for flags 0. With flags 1 and 5 the topmark appears although it was not
// asked for; with 2, 4 and 8 it stays away although it was. Type 29, a filled ball, gives plenty
// of ink to count.
TEST_F(SpecialTargetSymbolsTest, TopmarkByFlags)
{
    struct Case {
        std::uint8_t flags;
        bool showTopmark, drawn;
    } cases[] = {{0, true, true},   {0, false, false}, {1, false, true}, {2, true, false},
                 {3, false, false}, {4, true, false},  {5, false, true}, {8, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TopmarkInk(AtoN(c.flags, 29, c.showTopmark)) > 0, c.drawn)
            << int(c.flags) << " " << c.showTopmark;
}

// Flags 2 gives the LITYW diamond. In scheme 0 its line at row 54 has black on both sides, at rows
// 53 and 55; in schemes 1 and 2 the whole picture must be free of pure black, while the LITYW line
// stays.
TEST_F(SpecialTargetSymbolsTest, HaloAndOutlineOnlyByDay)
{
    for (int scheme : {0, 1, 2}) {
        const QImage image = AtoN(2, 0, false, scheme);
        SavePicture(image, QString("aton_offposition_scheme%1").arg(scheme));
        const int black = CountIn(image, image.rect(), 0);
        if (scheme == 0) {
            EXPECT_GT(black, 0);
            EXPECT_TRUE(IsColour(image, 60, 70 - kD - 1, 0)) << "outer outline";
            EXPECT_TRUE(IsColour(image, 60, 70 - kD + 1, 0)) << "inner outline";
        } else {
            EXPECT_EQ(black, 0) << scheme;
        }
        EXPECT_TRUE(IsColour(image, 60, 70 - kD, DrawingColours.LITYW));
    }
}

TEST_F(SpecialTargetSymbolsTest, TopmarkByType)
{
    QImage sheet = WhiteImage(8 * 60, 4 * 70);
    QPainter sp(&sheet);
    for (int type = 0; type < 32; ++type) {
        const QImage image = AtoN(0, static_cast<std::uint8_t>(type), true);
        // The crop takes columns 30 to 89 and rows 20 to 89, enough for topmark and diamond, and
        // puts type 0 to 31 into a grid of eight columns.
        sp.drawImage(QPoint((type % 8) * 60, (type / 8) * 70), image, QRect(30, 20, 60, 70));
        const bool expected = type == 2 || type == 4 || (type >= 9 && type <= 30);
        EXPECT_EQ(TopmarkInk(image) > 0, expected) << type;
        const QImage hidden = AtoN(0, static_cast<std::uint8_t>(type), false);
        EXPECT_EQ(TopmarkInk(hidden), 0) << type;
    }
    sp.end();
    SavePicture(sheet, "aton_topmarks_0_to_31");
    // Beacons take the topmarks of the buoys; 31 has none.
    for (int beacon = 9; beacon <= 19; ++beacon)
        EXPECT_EQ(AtoN(0, static_cast<std::uint8_t>(beacon), true), AtoN(0, beacon + 11, true)) << beacon;
    // Comparing whole pictures shows that for type 31 the switch changes nothing at all, not just
    // nothing in the topmark's space.
    EXPECT_EQ(AtoN(0, 31, true), AtoN(0, 31, false));
}

TEST_F(SpecialTargetSymbolsTest, TopmarkShapes)
{
    const int y0 = 70 - kD - 1;
    // Two cones pointing up: ink at the upper apex; pointing down: the widest part there.
    const QImage up = AtoN(0, 20, true);
    // With y0 = 53 the row is 42: a cone pointing up has ink there in the middle column 60 but not
    // at column 55, where the inverted cone of type 22 is at its widest.
    EXPECT_TRUE(IsColour(up, 60, y0 - 2 * kU + 1, DrawingColours.ARPAT));
    EXPECT_FALSE(IsColour(up, 60 - kU + 1, y0 - 2 * kU + 1, DrawingColours.ARPAT));
    const QImage down = AtoN(0, 22, true);
    EXPECT_TRUE(IsColour(down, 60 - kU + 1, y0 - 2 * kU, DrawingColours.ARPAT));
    // A ball filled, a cross only outlined.
    const QImage ball = AtoN(0, 29, true);
    EXPECT_TRUE(IsColour(ball, 60, y0 - kU, DrawingColours.ARPAT));
    const QImage cross = AtoN(0, 4, true);
    EXPECT_TRUE(IsColour(cross, 60 - kU, y0 - kU - 1, DrawingColours.ARPAT));
    EXPECT_TRUE(IsColour(cross, 60 - 1, y0 - 2 * kU - 2, DrawingColours.ARPAT));
    // (54, 43) lies in the corner between the left and the upper arm; a square outline would have
    // ink here.
    EXPECT_FALSE(IsColour(cross, 60 - kU, y0 - kU - 4, DrawingColours.ARPAT));
}

TEST_F(SpecialTargetSymbolsTest, AtoNInvalidArea)
{
    // The picture is dropped, as only the recorded area matters. It is (28, 38) to (92, 86): two
    // half diagonals to the left, right and top but one below, even though neither topmark nor
    // text is drawn.
    AtoN(0, 0, false);
    EXPECT_TRUE(PendingRedrawRect.isSet);
    EXPECT_EQ(PendingRedrawRect.rect, (TRect{60 - 2 * kD, 70 - 2 * kD, 60 + 2 * kD, 70 + kD}));
}

TEST_F(SpecialTargetSymbolsTest, SarVesselTurnsClockwise)
{
    const TColor c = DrawingColours.ARPAT;
    const double size = 5.8 * kPixelsPerMm;
    struct Case {
        double angleDeg;
        // Screen y grows downwards, so the apex points to (0, -1) at 0 degrees and to (1, 0) at
        // 90.
        int apexDx, apexDy; // unit direction of the apex
    } cases[] = {{0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0}};
    for (const Case& k : cases) {
        const QImage image = Draw([&](QPainter& p) {
            p.setPen(QPen(ToQColor(c), 1));
            DrawSarVesselSymbol({60, 60}, size, k.angleDeg * M_PI / 180, &p);
        });
        SavePicture(image, QString("sar_vessel_%1").arg(k.angleDeg));
        // The inscribed circle (radius 5 at this size) and its diagonals, the apex some 16 pixels out.
        EXPECT_TRUE(IsColour(image, 60, 60, c));
        EXPECT_GT(CountNear(image, 60 + 15 * k.apexDx, 60 + 15 * k.apexDy, 1, c), 0) << k.angleDeg;
        // The side opposite the apex must stay empty at the same distance; without this a
        // symmetric shape would pass at any angle.
        EXPECT_EQ(CountNear(image, 60 - 15 * k.apexDx, 60 - 15 * k.apexDy, 1, c), 0) << k.angleDeg;
    }
}

TEST_F(SpecialTargetSymbolsTest, SarAircraftTurnsClockwise)
{
    const TColor c = DrawingColours.ARPAT;
    struct Case {
        double angleDeg;
        int noseDx, noseDy;
    } cases[] = {{0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0}};
    for (const Case& k : cases) {
        const QImage image = Draw([&](QPainter& p) {
            p.setPen(QPen(ToQColor(c), 1));
            DrawSarAircraftSymbol({60, 60}, 7000, k.angleDeg * M_PI / 180, &p);
        });
        SavePicture(image, QString("sar_aircraft_%1").arg(k.angleDeg));
        // Size 7000: the nose 21 pixels out, the tail plane 21 pixels back.
        EXPECT_GT(CountNear(image, 60 + 20 * k.noseDx, 60 + 20 * k.noseDy, 1, c), 0) << k.angleDeg;
        // The apex and wing checks alone would also pass for a filled shape.
        EXPECT_EQ(CountNear(image, 60, 60, 2, c), 0) << "hollow outline";
        // The wings reach 21 pixels to both sides, a third of the length behind the centre.
        EXPECT_GT(
            CountNear(image, 60 + 20 * k.noseDy + 7 * -k.noseDx, 60 - 20 * k.noseDx + 7 * -k.noseDy, 2, c), 0)
            << k.angleDeg;
    }
}

TEST_F(SpecialTargetSymbolsTest, NoPainterDrawsNothing)
{
    // A null painter must simply be accepted; the two calls pass by returning.
    DrawSarVesselSymbol({10, 10}, 20, 0, nullptr);
    DrawSarAircraftSymbol({10, 10}, 7000, 0, nullptr);
    const QImage tiny = Draw([](QPainter& p) { DrawSarVesselSymbol({10, 10}, 0, 0, &p); }, 20);
    EXPECT_LE(CountInk(tiny), 25) << "size 0 stays a speck";
}

} // namespace
