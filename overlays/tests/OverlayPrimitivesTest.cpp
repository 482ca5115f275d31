// Styled lines, labels, mark symbols, time marks, leg labels and arrow heads drawn into pictures.
#include "overlays/OverlayPrimitives.h"

#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "state/UiColours.h"
#include "userdb/CurrentUserObject.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

using namespace overlaytest;

namespace {

class OverlayPrimitivesTest : public ::testing::Test {
protected:
    // The time labels are checked against hours built by Utc, so the process runs in UTC; tzset
    // makes the C library take up the changed TZ variable.
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        SetTestColours();
        view = MakeView(400, 300, 10.0);
        // The view only points to the record of marks. Both are members of the fixture, so the
        // record lives as long as the view, and the tests can read back what the drawing calls
        // stored.
        view.marks = &marks;
    }
    OverlayMarkState marks;
    OverlayContext view;
};

// Rows holding at least one pixel of the colour.
std::set<int> RowsWith(const QImage& image, TColor c)
{
    // The set keeps each row once and in order, so it can be compared directly with the rows a
    // case expects.
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsColour(image, x, y, c))
                rows.insert(y);
    return rows;
}

// Integer division drops the part of the day already gone: 1,700,000,000 becomes 19675 whole days,
// or 1,699,920,000 seconds, which is midnight UTC. Hour and minute are added to that, so the
// result is a fixed moment that does not depend on the day the test runs.
std::time_t Utc(int hour, int minute)
{
    return static_cast<std::time_t>(1'700'000'000 / 86400 * 86400) + hour * 3600 + minute * 60;
}

TEST_F(OverlayPrimitivesTest, StyledLineStrokesByStyleAndWidth)
{
    // The number of strokes grows by two with each step of width, 3, 5 and 7 for widths 2 to 4,
    // and stays at 7 for width 8.
    EXPECT_EQ(StyledLineOffsets(2).size(), 3u);
    EXPECT_EQ(StyledLineOffsets(3).size(), 5u);
    EXPECT_EQ(StyledLineOffsets(4).size(), 7u);
    EXPECT_EQ(StyledLineOffsets(8).size(), 7u);

    const TColor c = RgbColour(0, 0, 200);
    // The line is horizontal at y 50, so the coloured rows show its thickness: width 2 adds row 51
    // and width 3 also row 49. At width 4 the style matters, since style 0 covers the four rows 48
    // to 51 while styles 2 and 4 stay at three.
    struct Case {
        int style, width;
        std::set<int> rows;
    } cases[] = {
        {0, 1, {50}},         {1, 1, {50}},         {2, 2, {50, 51}},         {2, 3, {49, 50, 51}},
        {2, 4, {49, 50, 51}}, {4, 4, {49, 50, 51}}, {0, 4, {48, 49, 50, 51}},
    };
    for (const Case& k : cases) {
        QImage image = WhiteImage(100, 100);
        QPainter p(&image);
        DrawStyledLine(p, c, k.style, k.width, {10, 50}, {90, 50});
        // The pen has to be read before end(), while the painter is still active; the pixels are
        // read after it.
        EXPECT_EQ(p.pen().style(), Qt::SolidLine) << "the pen style is set back";
        p.end();
        EXPECT_EQ(RowsWith(image, c), k.rows) << "style " << k.style << " width " << k.width;
        SavePicture(image, QString("styled_line_%1_%2").arg(k.style).arg(k.width));
    }

    QImage image = WhiteImage(100, 100);
    QPainter p(&image);
    DrawStyledLine(p, c, 0, 4, {30, 30}, {30, 30});
    p.end();
    EXPECT_EQ(CountInk(image), 0) << "equal end points draw nothing";
}

TEST_F(OverlayPrimitivesTest, TimeMarkDueByIntervalCode)
{
    // Codes 0 to 6 each have a time that is due and one that is not; 14:00 is due for code 5 but
    // not for code 6. Code 7 is due even at 5:17, and the codes 8 and -1 are refused on a full
    // hour.
    struct Case {
        int code, hour, minute;
        bool due;
    } cases[] = {
        {6, 12, 0, true},  {6, 14, 0, false}, {5, 14, 0, true},  {5, 13, 0, false}, {0, 5, 12, true},
        {0, 5, 13, false}, {1, 5, 20, true},  {1, 5, 25, false}, {2, 5, 45, true},  {2, 5, 40, false},
        {3, 5, 30, true},  {3, 5, 15, false}, {4, 5, 0, true},   {4, 5, 1, false},  {7, 5, 17, true},
        {8, 5, 0, false},  {-1, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeMarkDue(c.code, c.hour, c.minute), c.due) << c.code << " " << c.hour << ":" << c.minute;
}

TEST_F(OverlayPrimitivesTest, TimeLabelSideTickAndRepeats)
{
    // With code 6 a mark at 12:00 is due, so the interval cannot be the reason for a missing label
    // in the loop below.
    view.primaryTrackMarkInterval = 6;
    struct Case {
        // Above for a course in (900, 1800) or above 2700, below otherwise (1801 too).
        int course;
        // Courses are in tenths of a degree, so 900 is 90 degrees. Values on and next to each
        // limit are tried, because the limits themselves put the label below.
        bool below;
    } sides[] = {{1800, true}, {1799, false}, {1801, true},  {900, true},
                 {901, false}, {2700, true},  {2701, false}, {0, true}};
    for (const Case& c : sides) {
        // Each pass uses 12:00 again, and a label repeating the last hour and minute is
        // suppressed. Without this reset only the first pass would draw.
        marks.LastTimeMark = {};
        QImage image = WhiteImage(200, 200);
        QPainter p(&image);
        DrawTimeLabel(p, view, c.course, 4, Utc(12, 0), 100, 100);
        p.end();
        // Both windows start right of the point and leave out rows 98 to 101, so a horizontal tick
        // through (100, 100) is not counted as text.
        const int below = CountIn(image, QRect(104, 102, 60, 30), DrawingColours.NINFO);
        const int above = CountIn(image, QRect(104, 78, 60, 20), DrawingColours.NINFO);
        EXPECT_EQ(below > 0, c.below) << c.course;
        EXPECT_EQ(above > 0, !c.below) << c.course;
    }

    // The tick lies across the track: course 0 gives a horizontal tick, course 90 a vertical one.
    for (int course : {0, 900}) {
        marks.LastTimeMark = {};
        QImage image = WhiteImage(200, 200);
        QPainter p(&image);
        p.setPen(ToQColor(DrawingColours.PSTRK));
        DrawTimeLabel(p, view, course, 3, Utc(10, 7), 100, 100);
        p.end();
        if (course == 0) {
            // The tick reaches at least six pixels to either side of the point, so both ends are
            // probed.
            EXPECT_TRUE(IsColour(image, 94, 100, DrawingColours.PSTRK));
            EXPECT_TRUE(IsColour(image, 106, 100, DrawingColours.PSTRK));
        } else {
            EXPECT_TRUE(IsColour(image, 100, 94, DrawingColours.PSTRK));
            EXPECT_TRUE(IsColour(image, 100, 106, DrawingColours.PSTRK));
        }
        SavePicture(image, QString("time_label_%1").arg(course));
    }

    // Interval code 6 at 12:00 is due, 14:00 is not; code 5 at 14:00 is.
    struct Due {
        int code, hour;
        bool drawn;
    } due[] = {{6, 12, true}, {6, 14, false}, {5, 14, true}};
    for (const Due& d : due) {
        marks.LastTimeMark = {};
        // The interval is set afresh for each case, and the value of the last case, 5, stays in
        // view for the calls further down.
        view.primaryTrackMarkInterval = static_cast<std::int16_t>(d.code);
        QImage image = WhiteImage(200, 200);
        QPainter p(&image);
        DrawTimeLabel(p, view, 0, 1, Utc(d.hour, 0), 100, 100);
        p.end();
        EXPECT_EQ(CountIn(image, QRect(104, 102, 60, 30), DrawingColours.PSTRK) > 0, d.drawn) << d.code;
    }

    // The same hour and minute twice: only the first, whatever track; a redraw resets.
    marks.LastTimeMark = {};
    QImage image = WhiteImage(200, 200);
    QPainter p(&image);
    DrawTimeLabel(p, view, 0, 4, Utc(9, 30), 50, 50);
    // Another track and another place, but the same 9:30, so this label must be dropped while the
    // stored time stays as the first call left it.
    DrawTimeLabel(p, view, 0, 2, Utc(9, 30), 50, 120);
    p.end();
    EXPECT_GT(CountIn(image, QRect(54, 52, 60, 30), DrawingColours.NINFO), 0);
    EXPECT_EQ(CountIn(image, QRect(40, 110, 100, 40), DrawingColours.SYTRK), 0);
    EXPECT_EQ(marks.LastTimeMark.hour, 9);
    EXPECT_EQ(marks.LastTimeMark.minute, 30);

    // Small scales and points outside the chart get no mark.
    marks.LastTimeMark = {};
    view.scaleStepIndex = 17;
    QImage none = WhiteImage(200, 200);
    QPainter q(&none);
    DrawTimeLabel(q, view, 0, 4, Utc(8, 0), 100, 100);
    view.scaleStepIndex = 16;
    // The chart is 400 pixels wide, so x 400 is the first column outside it. The step is back at
    // 16 here, which leaves the position as the only reason to refuse the mark.
    DrawTimeLabel(q, view, 0, 4, Utc(8, 0), 400, 100);
    q.end();
    EXPECT_EQ(CountInk(none), 0);
    // Ink at x 400 would fall outside this 200 pixel picture anyway. The hour still at its reset
    // value of -1 is what shows that the second call was refused.
    EXPECT_EQ(marks.LastTimeMark.hour, -1);
}

TEST_F(OverlayPrimitivesTest, InfoLabelsBesideTheMiddleOfTheVisibleLeg)
{
    // Only the part inside the 400 x 300 chart counts, and it must be at least 200 pixels long
    // unless anyLength is set. The leg from x -100 to 200 is cut to 0 to 200, which is just long
    // enough, and its middle is 100 rather than the 50 of the whole leg.
    struct Case {
        TPoint from, to;
        double direction;
        bool anyLength;
        bool drawn;
        TPoint mid;
    } cases[] = {
        {{100, 100}, {299, 100}, 90, false, false, {}}, // 199 pixels
        {{100, 100}, {299, 100}, 90, true, true, {199, 100}},
        {{100, 100}, {300, 100}, 90, false, true, {200, 100}},
        {{-100, 150}, {500, 150}, 90, false, true, {200, 150}},  // through the chart, outside to outside
        {{-100, 150}, {200, 150}, 100, false, true, {100, 150}}, // enters from the left
        {{-100, 500}, {600, 400}, 90, false, false, {}},         // wholly outside
        {{0, 100}, {500, 100}, 90, false, true, {200, 100}},     // starts on the left edge
        {{300, 500}, {300, 0}, 0, false, true, {300, 150}},      // ends on the top edge
    };
    for (const Case& c : cases) {
        marks.InfoLabels.clear();
        QImage image = WhiteImage(400, 300);
        QPainter p(&image);
        const bool drawn =
            DrawInfoLabel(p, view, "12.5", true, c.anyLength, "045", c.direction, c.from, c.to);
        p.end();
        EXPECT_EQ(drawn, c.drawn) << c.from.x << "," << c.from.y;
        if (!c.drawn) {
            // A refused label must leave the list alone as well as the picture.
            EXPECT_TRUE(marks.InfoLabels.empty());
            EXPECT_EQ(CountInk(image), 0);
            continue;
        }
        // The first text is centred h above the middle and the second h below. For direction 100 h
        // is -15, which swaps the sides; exactly 90, 180 and 270 keep 15.
        const int h = (c.direction > 90 && c.direction < 180) || c.direction > 270 ? -15 : 15;
        // ASSERT stops here on a wrong size, because the lines below index the list.
        ASSERT_EQ(marks.InfoLabels.size(), 2u);
        EXPECT_EQ(marks.InfoLabels[0].text, "12.5");
        EXPECT_EQ(marks.InfoLabels[0].x, c.mid.x - 25);
        EXPECT_EQ(marks.InfoLabels[0].y, c.mid.y - h);
        EXPECT_EQ(marks.InfoLabels[1].text, "045");
        EXPECT_EQ(marks.InfoLabels[1].x, c.mid.x + 25);
        EXPECT_EQ(marks.InfoLabels[1].y, c.mid.y + h);
        EXPECT_GT(CountNear(image, marks.InfoLabels[0].x, marks.InfoLabels[0].y, 6, DrawingColours.NINFO), 0);
        EXPECT_GT(CountNear(image, marks.InfoLabels[1].x, marks.InfoLabels[1].y, 6, DrawingColours.NINFO), 0);
    }

    // A wide first text ends at the midpoint; without the record flag nothing is listed; an empty second
    // text is not drawn.
    marks.InfoLabels.clear();
    QImage image = WhiteImage(400, 300);
    QPainter p(&image);
    const std::string wide = "a rather long label text";
    EXPECT_TRUE(DrawInfoLabel(p, view, wide, true, false, "", 45, {-10, 100}, {410, 100}));
    // The metrics are taken from the painter's own font and device, and before end(), so they
    // match the text as drawn. Half the width replaces the usual 25 pixels when the text is too
    // wide for them.
    const int hw = QFontMetrics(p.font(), p.device()).horizontalAdvance(QString::fromStdString(wide)) / 2;
    EXPECT_TRUE(DrawInfoLabel(p, view, "x", false, false, "y", 45, {-10, 200}, {410, 200}));
    p.end();
    // One entry remains from two successful calls: the empty second text of the first is not
    // listed, and the second call passed false for the record flag.
    ASSERT_EQ(marks.InfoLabels.size(), 1u);
    EXPECT_EQ(marks.InfoLabels[0].x, 200 - hw);
    SavePicture(image, "info_labels");
}

TEST_F(OverlayPrimitivesTest, ArrowHeadsPointAlongTheAngle)
{
    const TColor c = RgbColour(0, 0, 160);
    // Turning the chart by 180 turns a north head downwards, except with count 9, where it still
    // points up. That count does not mean nine heads either: nothing is expected 16 pixels behind
    // its tip.
    struct Case {
        int count;
        float rotation;
        bool tipsDown; // heads pointing north have their arms below the tip
    } cases[] = {{1, 0, true}, {3, 0, true}, {1, 180, false}, {9, 180, true}};
    for (const Case& k : cases) {
        view.chartRotation = k.rotation;
        QImage image = WhiteImage(200, 200);
        QPainter p(&image);
        p.setPen(ToQColor(c));
        DrawDirectionArrows(p, view, k.count, 0.0, 100, 100);
        p.end();
        // Arm ends at (+-trunc(15 cos(pi/2 -+ 0.7)), trunc(15 sin(...))) = (+-9, 11) for a north head.
        const int sign = k.tipsDown ? 1 : -1;
        EXPECT_TRUE(IsColour(image, 100, 100, c));
        EXPECT_TRUE(IsColour(image, 109, 100 + sign * 11, c)) << k.count << " " << k.rotation;
        EXPECT_TRUE(IsColour(image, 91, 100 + sign * 11, c)) << k.count << " " << k.rotation;
        // Three heads put the last tip 16 pixels behind the first, so they follow each other at 8
        // pixels.
        EXPECT_EQ(IsColour(image, 100, 100 + sign * 16, c), k.count == 3) << "third tip 16 pixels back";
        SavePicture(image, QString("arrows_%1_%2").arg(k.count).arg(k.rotation));
    }
    view.chartRotation = 0;
    QImage image = WhiteImage(400, 300);
    QPainter p(&image);
    p.setPen(ToQColor(c));
    // This leg is 140 pixels long, too short for arrows unless the flag is set. Its middle, y 80,
    // is probed below.
    EXPECT_FALSE(DrawLegArrows(p, view, 1, false, 0, {10, 10}, {10, 150}));
    EXPECT_TRUE(DrawLegArrows(p, view, 1, true, 0, {10, 10}, {10, 150}));
    // The visible part runs from x 0 to 400, so the arrows belong at 200; the middle of the whole
    // leg would be 150.
    EXPECT_TRUE(DrawLegArrows(p, view, 2, false, M_PI / 2, {-300, 250}, {600, 250}));
    p.end();
    EXPECT_TRUE(IsColour(image, 10, 80, c));
    EXPECT_TRUE(IsColour(image, 200, 250, c)) << "arrows at the middle of the visible part";
}

TEST_F(OverlayPrimitivesTest, TextLabelsAndBoxes)
{
    const TColor text = RgbColour(0, 0, 120);
    const TColor back = RgbColour(255, 255, 150);
    QImage image = WhiteImage(300, 200);
    QPainter p(&image);
    const int w1 = DrawTextLabel(p, view, 10, 10, text, "Label", back);
    // clNone means no box and no fill. The returned width must still equal that of the boxed
    // label.
    const int w2 = DrawTextLabel(p, view, 10, 60, text, "Label", clNone);
    const int w3 = DrawSmallLabel(p, 10, 110, text, "small", back);
    const TRect box = DrawTextBox(p, 150, 10, "first line\r\nsecond", back);
    const TRect none = DrawTextBox(p, 150, 150, "", back);
    // The font height is needed for the box check below and has to be read while the painter is
    // active.
    const int h = QFontMetrics(p.font(), p.device()).height();
    p.end();
    SavePicture(image, "labels");

    EXPECT_GT(w1, 10);
    EXPECT_EQ(w1, w2);
    EXPECT_GT(w3, 10);
    EXPECT_TRUE(IsColour(image, 10, 20, text)) << "box outline in the text colour";
    EXPECT_GT(CountIn(image, QRect(11, 13, w1 + 2, 10), back), 0) << "box filled";
    EXPECT_FALSE(IsColour(image, 10, 80, text)) << "no box without a background";
    EXPECT_EQ(CountIn(image, QRect(0, 60, 300, 40), back), 0);
    EXPECT_GT(CountIn(image, QRect(10, 110, w3 + 4, 12), back), 0);

    EXPECT_EQ(box.left, 152);
    EXPECT_EQ(box.top, 10);
    // The line break splits the text into two lines, and the box is exactly two font heights tall.
    EXPECT_EQ(box.bottom - box.top, 2 * h);
    EXPECT_GT(CountIn(image, QRect(152, 10, box.right - 152, 2 * h), UiColours.UserColours[6]), 0);
    // An empty text gives a zero rectangle, not an empty box at the requested place.
    EXPECT_EQ(none, (TRect{0, 0, 0, 0}));
    EXPECT_EQ(CountIn(image, QRect(140, 140, 100, 50), back), 0);
}

QImage TestSheet()
{
    // Mask cells: a black 8 x 8 square on white; colour cells: the square in palette entry 250 for
    // column 50, 245 for the other columns, on black.
    QImage sheet(17 * 64, 17 * 8, QImage::Format_Indexed8);
    sheet.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        sheet.setColor(i, qRgb(i, i, i));
    // The grey ramp would leave entry 1 almost black, but the mask cells use 0 and 1 as black and
    // white, so these two are set by hand.
    sheet.setColor(0, qRgb(0, 0, 0));
    sheet.setColor(1, qRgb(255, 255, 255));
    // A new QImage has undefined pixels, and the loops below do not touch the separating lines.
    sheet.fill(0);
    for (int col = 0; col < 64; ++col) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Columns and rows 4 to 11 of the cell form the 8 x 8 square, with a margin of
                // four pixels all round.
                const bool inner = x >= 4 && x < 12 && y >= 4 && y < 12;
                sheet.setPixel(col * 17 + x, y, inner ? 0 : 1);
                for (int row = 1; row < 8; ++row)
                    sheet.setPixel(col * 17 + x, row * 17 + y, inner ? (col == 50 ? 250 : 245) : 0);
            }
    }
    return sheet;
}

TEST_F(OverlayPrimitivesTest, EventSymbolsByCodeAndColour)
{
    // The sheet is a global, so the made-up one is put in place before its colours are updated and
    // before any symbol is drawn.
    SymbolSheet = TestSheet();
    UpdateSymbolSheetColours();
    CurrentUserObject.stamp = static_cast<std::int32_t>(Utc(13, 45));

    // The same index can mean different colours for different codes: 3 gives UserColours[3] for
    // code 60 but UserColours[4] for 61. For code 52 the indexes 105 and 5 give the same colour,
    // and for code 60 index 0 gives the same as 3.
    struct Case {
        int code, colourIndex;
        TPoint probe; // relative to the symbol position
        TColor colour;
    } cases[] = {
        {50, 2, {-10, 0}, DrawingColours.NINFO},     {50, 1, {-10, 0}, DrawingColours.DNGHL},
        {51, 3, {-10, 0}, DrawingColours.NINFO},     {51, 6, {-10, 0}, UiColours.UserColours[6]},
        {51, 7, {-10, 0}, DrawingColours.SYTRK},     {52, 105, {-11, 0}, UiColours.UserColours[5]},
        {52, 5, {-11, 0}, UiColours.UserColours[5]}, {53, 4, {-9, 0}, UiColours.UserColours[4]},
        {54, 2, {0, -10}, DrawingColours.NINFO},     {60, 3, {0, 0}, UiColours.UserColours[3]},
        {61, 3, {0, 0}, UiColours.UserColours[4]},   {60, 0, {0, 0}, UiColours.UserColours[3]},
    };
    QImage all = WhiteImage(60 * 12, 80);
    QPainter pa(&all);
    int slot = 0;
    for (const Case& c : cases) {
        QImage image = WhiteImage(80, 80);
        QPainter p(&image);
        DrawEventSymbol(p, c.code, c.colourIndex, 40, 45);
        p.end();
        EXPECT_TRUE(CountNear(image, 40 + c.probe.x, 45 + c.probe.y, 1, c.colour) > 0)
            << "code " << c.code << " colour " << c.colourIndex;
        // The middle 60 columns of each picture go side by side into one strip. It has room for
        // exactly the 12 cases above, so a further case needs a wider strip.
        pa.drawImage(slot++ * 60, 0, image, 10, 0, 60, 80);
    }
    pa.end();
    SavePicture(all, "event_symbols");

    // The time of the current object above timed marks, "EP" and "DR" below them.
    for (int code : {50, 54, 55}) {
        QImage image = WhiteImage(80, 80);
        QPainter p(&image);
        DrawEventSymbol(p, code, 2, 40, 45);
        p.end();
        // The windows lie above and below the symbol at y 45. Code 50 must have the time but no
        // letters, while 54 and 55 must have both.
        EXPECT_GT(CountIn(image, QRect(10, 11, 40, 12), DrawingColours.NINFO), 0) << code;
        EXPECT_EQ(CountIn(image, QRect(12, 52, 16, 14), DrawingColours.NINFO) > 0, code != 50) << code;
    }
    // Symbol codes beyond the sheet draw nothing and do not fail.
    QImage image = WhiteImage(80, 80);
    QPainter p(&image);
    // Code 200 lies past the 64 columns of the sheet. The next call has a code within them, but a
    // colour index of 40, far more than the sheet's eight rows.
    DrawEventSymbol(p, 200, 3, 40, 45);
    DrawEventSymbol(p, 20, 40, 40, 45);
    p.end();
    EXPECT_EQ(CountInk(image), 0);
}

} // namespace
