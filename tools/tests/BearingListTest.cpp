// The bearing list's lines and file: new lines of each kind, re-anchoring, the estimated position of
// ticked lines, the list file written and read back, and the text listing.
#include "tools/BearingList.h"

#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"

#include <GeographicLib/Rhumb.hpp>

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Takes latitude first, as positions are usually written, while GeoPoint is filled with longitude
// first.
GeoPoint At(double lat, double lon)
{
    return GeoPoint{deg2nrm(lon), deg2nrm(lat)};
}

// A date that cannot be encoded marks the test as failed, but the test runs on with whatever
// `date` then holds.
double Date(int y, int mo, int d, int h, int mi, int s)
{
    double date = 0.0;
    EXPECT_TRUE(EncodeDayCountDate(DateTimeParts{y, mo, d, h, mi, s, 0}, date));
    return date;
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so cannot
// stand in a function that returns one.
QByteArray Read(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Opening with WriteOnly empties the file first, so each call replaces the earlier content. A
// failed ASSERT leaves only this helper, not the test that called it.
void Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Checks type 1 lines, from the ship to the cursor, against an independent rhumb line solution.
// The cases cover both hemispheres, a line across the 180 degree meridian and a high latitude.
TEST(BearingListTest, BearingLinesFromTheShipAgreeWithGeographicLib)
{
    const auto& rhumb = GeographicLib::Rhumb::WGS84();
    const struct {
        double lat1, lon1, lat2, lon2;
    } cases[] = {
        {59.5, 10.5, 59.6, 10.7}, {-33.9, 151.2, -34.2, 151.0}, {50.0, 179.9, 50.1, -179.8}, {78.0, 15.0, 77.5, 14.0},
    };
    for (const auto& c : cases) {
        BearingSources s;
        s.ownShip = At(c.lat1, c.lon1);
        s.cursor = At(c.lat2, c.lon2);
        const TBearings b = MakeBearing(1, 0.0, s, 45000.5);
        double s12 = 0, azi = 0;
        // The reference is computed from the stored engine units turned back into degrees, not
        // from the table. Both sides thus start from the same rounded points, which the tolerance
        // of 1e-6 relies on.
        rhumb.Inverse(nrm2deg(s.ownShip.lat), nrm2deg(s.ownShip.lon), nrm2deg(s.cursor.lat), nrm2deg(s.cursor.lon),
                      s12, azi);
        SCOPED_TRACE(c.lat1);
        EXPECT_NEAR(b.distance, s12 / 1852.0, 1e-6);
        // GeographicLib gives azimuths from -180 to 180, the list bearings from 0 to 360: -150 has
        // to be compared as 210. The second and fourth cases run south-west and need this.
        EXPECT_NEAR(b.bearing, azi < 0 ? azi + 360.0 : azi, 1e-6);
        EXPECT_EQ(b.from, s.ownShip);
        EXPECT_EQ(b.to, s.cursor);
        EXPECT_FALSE(b.anchored);
        EXPECT_TRUE(b.note.empty());
        EXPECT_EQ(b.time, 45000.5);
    }
}

// One set of sources serves every kind; the type number decides which of them become the ends of
// the line. Type 2 joins two given points and is anchored from the start, type 3 is an observed
// bearing, type 4 a radar range and bearing.
TEST(BearingListTest, LinesOfEachKind)
{
    BearingSources s;
    s.ownShip = At(54.0, 10.0);
    s.ownCourse = 90.0;
    s.ownSog = 12.0;
    s.crossBearingEnd = At(54.1, 10.1);
    s.bearingOrigin = At(54.05, 10.3);
    s.radarReference = s.ownShip;
    s.radarEbl = 45.0;
    s.radarVrm = 250.0; // 2.5 NM
    s.observedNumber = 7;
    s.observedBearing = 120.0;
    // Becomes the length of the observed line, which is checked as 3.0 NM below.
    s.halfScreenNm = 3.0;
    const double now = Date(2026, 12, 14, 12, 0, 0);

    const TBearings fixed = MakeBearing(2, 0.0, s, now);
    EXPECT_EQ(fixed.from, s.crossBearingEnd);
    EXPECT_EQ(fixed.to, s.bearingOrigin);
    EXPECT_TRUE(fixed.anchored);

    const TBearings range = MakeBearing(4, 0.0, s, now);
    EXPECT_EQ(range.from, s.ownShip);
    EXPECT_NEAR(range.distance, 2.5, 0.01);
    EXPECT_NEAR(range.bearing, 45.0, 0.05);
    EXPECT_EQ(range.note, RangeNote(range.distance));

    // Observed 30 minutes ago: the ship was 6 NM back along its course.
    const TBearings observed = MakeBearing(3, 11.5 / 24.0, s, now);
    // The observation time is a fraction of a day: 11.5 / 24 is 11:30 against a clock of 12:00.
    // Half an hour at 12 knots gives the 6 NM checked next.
    EXPECT_NEAR(observed.time, now - 0.5 / 24.0, 1e-9);
    double back = 0, towards = 0;
    GeoPoint ship = s.ownShip;
    // Measures from the start of the line to the present position, so `back` is the run since the
    // observation.
    InvPosComputation(&observed.from, &ship, &back, &towards, 0);
    EXPECT_NEAR(back, 6.0, 1e-3);
    EXPECT_NEAR(observed.bearing, 120.0, 0.1);
    EXPECT_NEAR(observed.distance, 3.0, 0.01);
    EXPECT_EQ(observed.note, "OBD 07");

    // Stamped later than the clock's time of day (across midnight): now, from the present position.
    const TBearings late = MakeBearing(3, 12.5 / 24.0, s, now);
    EXPECT_EQ(late.time, now);
    EXPECT_EQ(late.from, s.ownShip);
}

// Re-anchoring puts the end of the line on the given point and moves the start, so that the
// bearing holds. The new length is the larger of the old length and the distance from the old
// start to the point, times 1.25 the first time only.
TEST(BearingListTest, ReAnchoringKeepsTheBearingAndGrowsTheLine)
{
    TBearings line;
    line.from = At(54.0, 10.0);
    line.to = GeoPoint{};
    DirPosComputation(&line.from, &line.to, deg2rad(30.0), 1.0, 0);
    MeasureBearing(line);
    ASSERT_NEAR(line.distance, 1.0, 1e-3);

    // A point 0.5 NM from the start: the larger length, then a quarter more for a line not yet anchored.
    GeoPoint near = line.from;
    // The point is only 0.5 NM away, so the old length of 1 NM wins and the result is 1.25 NM.
    DirPosComputation(&line.from, &near, deg2rad(80.0), 0.5, 0);
    const TBearings once = ReAnchored(line, near);
    EXPECT_TRUE(once.anchored);
    EXPECT_EQ(once.to, near);
    EXPECT_NEAR(once.distance, line.distance * 1.25, 1e-9);
    // Exact equality: the stored bearing must be carried over. The measurement below then checks,
    // within a tolerance, that the moved ends really fit it.
    EXPECT_EQ(once.bearing, line.bearing);
    double r = 0, azi = 0;
    InvPosComputation(&once.from, &once.to, &r, &azi, 0);
    EXPECT_NEAR(r, once.distance, 1e-3);
    EXPECT_NEAR(azi * 180.0 / 3.14159265358979323846, line.bearing, 0.05); // radians

    // Again onto a point 3 NM from its new start: 3 NM, no more growth.
    GeoPoint far = once.from;
    // Laid off from the moved start, since that is where the second call measures from. 3 NM
    // exceeds the 1.25 NM held, and the line is already anchored, so no quarter is added.
    DirPosComputation(&once.from, &far, deg2rad(200.0), 3.0, 0);
    const TBearings twice = ReAnchored(once, far);
    EXPECT_NEAR(twice.distance, 3.0, 1e-3);

    // A range line keeps its range.
    TBearings range = line;
    range.type = 4;
    // `far` lies about 4 NM from this line's start, so a line of another type would have come out
    // at about 5 NM; the range line must stay at 1 NM.
    EXPECT_EQ(ReAnchored(range, far).distance, line.distance);
}

TEST(BearingListTest, EstimatedPointOfTickedLines)
{
    // Only crossings within both lines count. In the fourth case the lines would meet at (50, 50),
    // but the first ends at (40, 40), so there is no position. Several crossings are averaged: the
    // triangle gives 197 / 3 = 65 and 107 / 3 = 35 in whole numbers.
    const struct {
        const char* what;
        std::vector<TPoint> from, to;
        bool found;
        TPoint at;
    } cases[] = {
        {"one line: its start", {{10, 20}}, {{50, 60}}, true, {10, 20}},
        {"two crossing", {{0, 0}, {0, 100}}, {{100, 100}, {100, 0}}, true, {50, 50}},
        {"two parallel", {{0, 0}, {0, 10}}, {{100, 0}, {100, 10}}, false, {}},
        {"crossing beyond an end", {{0, 0}, {0, 100}}, {{40, 40}, {100, 0}}, false, {}},
        {"three, only the second and third cross", {{20, -10}, {0, 100}, {100, 100}}, {{30, -10}, {100, 0}, {0, 0}},
         true, {50, 50}},
        {"three crossing in a triangle",
         {{0, 0}, {0, 90}, {90, 0}},
         {{90, 90}, {90, 0}, {45, 100}},
         true,
         {(45 + 90 + 62) / 3, (45 + 0 + 62) / 3}}, // (45, 45), (90, 0) and (62, 62) averaged
        {"three without any crossing", {{0, 0}, {0, 10}, {0, 20}}, {{9, 0}, {9, 10}, {9, 20}}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPoint at{-1, -1};
        EXPECT_EQ(EstimatedPoint(c.from, c.to, &at), c.found);
        // Without a position there is no point to compare; the cases do not say what `at` holds
        // then.
        if (c.found) {
            // One unit either way allows for rounding to whole coordinates.
            EXPECT_NEAR(at.x, c.at.x, 1);
            EXPECT_NEAR(at.y, c.at.y, 1);
        }
    }
}

TEST(BearingListTest, ListFileRoundTrip)
{
    testsupport::TempProgramFolder folder;
    std::vector<TBearings> lines(3);
    lines[0].from = At(5.5, 10.25);
    lines[0].to = At(-5.5, -10.25);
    lines[0].time = Date(2026, 3, 4, 5, 6, 7);
    // The file keeps one decimal of the bearing, so this one comes back as 225.0.
    lines[0].bearing = 225.04;
    lines[0].distance = 0.1; // 185.2 m, kept as 185
    lines[0].note = "pier; north end"; // a separator inside the note stays
    lines[0].selected = true;
    lines[1].from = At(60.0, -170.5);
    lines[1].to = At(60.1, -170.4);
    lines[1].time = Date(2026, 12, 31, 23, 59, 59);
    lines[1].type = 4;
    lines[1].anchored = true;
    lines[1].distance = 2.5;
    lines[1].note = "Range 2.50 NM";
    lines[2].note = "say \"hi\" there"; // cut at its first double quote when read back
    lines[2].time = Date(2026, 1, 1, 0, 0, 0);
    lines[2].selected = true;
    const QString path = folder.file(QStringLiteral("bearings.csv"));
    ASSERT_TRUE(WriteBearingCsv(path, lines, false));

    const QByteArray text = Read(path);
    EXPECT_TRUE(text.startsWith(QByteArray(kBearingCsvHeading) + "\r\n"));
    // The minus sign counts towards the zero-padded width: 5.5 is written as 05.500000 and -5.5 as
    // -5.500000, nine characters each. After the time come the anchored flag, the type, the
    // bearing, the distance in whole metres and the quoted note.
    EXPECT_TRUE(text.contains("05.500000;010.250000;-5.500000;-10.250000;2026-03-04;05:06:07;0;1;225.0;185;"
                              "\"pier; north end\"\r\n"))
        << text.toStdString();

    std::vector<TBearings> back;
    ASSERT_EQ(ReadBearingCsv(path, true, back), BearingCsvRead::Read);
    ASSERT_EQ(back.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Ids are given by position, counted from 0.
        EXPECT_EQ(back[i].id, i);
        EXPECT_FALSE(back[i].selected) << "a loaded line is never ticked";
        // 1e-8 of a day is just under a millisecond, so the whole seconds of the file must survive
        // exactly.
        EXPECT_NEAR(back[i].time, lines[i].time, 1e-8);
        EXPECT_EQ(back[i].type, lines[i].type);
        EXPECT_EQ(back[i].anchored, lines[i].anchored);
        EXPECT_LE(std::abs(back[i].from.lat - lines[i].from.lat), 12); // six decimals of a degree
        EXPECT_LE(std::abs(back[i].to.lon - lines[i].to.lon), 12);
    }
    EXPECT_EQ(back[0].note, "pier; north end");
    // 0.1 NM went out as 185 m and returns as 185 / 1852, about 0.0999 NM; comparing with 0.1
    // would fail at this tolerance.
    EXPECT_NEAR(back[0].distance, 185.0 / 1852.0, 1e-12);
    EXPECT_NEAR(back[0].bearing, 225.0, 1e-4);
    EXPECT_EQ(back[2].note, "say ");

    // Only the ticked lines for an export.
    ASSERT_TRUE(WriteBearingCsv(path, lines, true));
    ASSERT_EQ(ReadBearingCsv(path, true, back), BearingCsvRead::Read);
    // `back` held three lines before this call, so the count also shows that reading replaces the
    // list instead of adding to it.
    EXPECT_EQ(back.size(), 2u);
}

TEST(BearingListTest, ReadingRefusesAndStops)
{
    testsupport::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("in.csv"));
    const QByteArray good = "59.000000;010.000000;59.100000;010.100000;2026-05-06;07:08:09;0;1;032.5;12345;\"a\"\r\n";
    std::vector<TBearings> lines;

    EXPECT_EQ(ReadBearingCsv(folder.file(QStringLiteral("missing.csv")), false, lines), BearingCsvRead::NoFile);

    // A heading in another case is refused for an import, read at start.
    Write(path, "FROM LAT.;From lon.;To lat.;To lon.;Date;Time;LOP;Type;Brg;Dist mtr.;Note\r\n" + good);
    // The second argument turns the heading check on. Without it the same file is accepted and its
    // record read.
    EXPECT_EQ(ReadBearingCsv(path, true, lines), BearingCsvRead::WrongHeading);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ReadBearingCsv(path, false, lines), BearingCsvRead::Read);
    EXPECT_EQ(lines.size(), 1u);

    // A blank line is skipped; an impossible date stops the reading, keeping what came before.
    Write(path, QByteArray(kBearingCsvHeading) + "\r\n" + good + "\r\n" + good +
                    "59.0;10.0;59.1;10.1;2026-02-30;07:08:09;0;1;032.5;100;\"bad\"\r\n" + good);
    ASSERT_EQ(ReadBearingCsv(path, true, lines), BearingCsvRead::Read);
    // Five rows follow the heading: good, blank, good, bad, good. The last one is never reached,
    // and the result is still Read. The second line's id of 1 shows that the blank row used up no
    // number.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].id, 1);
    EXPECT_NEAR(lines[1].distance, 12345 / 1852.0, 1e-12);

    // A note longer than the old reading buffer is kept whole.
    const std::string longNote(300, 'n');
    // Takes the fields of the good record up to its first quote, the separator included, and puts
    // the long note after them.
    Write(path, QByteArray(kBearingCsvHeading) + "\r\n" +
                    good.left(good.indexOf('"')) + "\"" + QByteArray::fromStdString(longNote) + "\"\r\n");
    ASSERT_EQ(ReadBearingCsv(path, true, lines), BearingCsvRead::Read);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].note, longNote);
}

TEST(BearingListTest, TextListingOfTickedLines)
{
    testsupport::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("bearings.txt"));
    // An empty list is refused before a file is created.
    EXPECT_FALSE(WriteBearingListing(path, {}, 46000.0));
    EXPECT_FALSE(QFile::exists(path));

    std::vector<TBearings> lines(3);
    // The minutes are cut, not rounded: 0.508333 of a degree is 30.49998 minutes and is listed as
    // 30.499.
    lines[0].from = At(59.508333, 10.254167);
    lines[0].time = Date(2026, 7, 8, 9, 10, 0);
    lines[0].bearing = 45.25;
    lines[0].selected = true;
    lines[0].note = "church";
    lines[1].selected = false;
    lines[2].from = At(-33.86875, -151.875);
    lines[2].time = Date(2026, 7, 8, 10, 0, 0);
    lines[2].type = 4;
    lines[2].anchored = true;
    lines[2].bearing = 300.0;
    lines[2].distance = 2.5;
    lines[2].note = "Range 2.50 NM buoy";
    lines[2].selected = true;
    ASSERT_TRUE(WriteBearingListing(path, lines, Date(2026, 7, 8, 11, 0, 0)));
    // Splitting at the line feed leaves the carriage return at the end of each row and an empty
    // item after the last one, which makes the sixth.
    const QList<QByteArray> rows = Read(path).split('\n');
    ASSERT_EQ(rows.size(), 6); // title, blank, heading, two lines, the end
    EXPECT_EQ(rows[0], "Bearing list, 8 July 2026  11:00\r");
    EXPECT_EQ(rows[2], "Time         Lat.         Lon.          Brg.    Rng.(NM)  LOP  Note\r");
    // The literals are split after each degree sign because a hex escape takes in all hex digits
    // that follow, so \xB0 and 30 must not touch. The range and LOP columns stay blank for this
    // unanchored line of the default type.
    EXPECT_EQ(rows[3], QByteArray("08/07 09:10  59\xB0" "30.499'N  010\xB0" "15.250'E  045.2\xB0") +
                           QByteArray(8, ' ') + QByteArray(6, ' ') + "   church\r");
    // A range line fills the range column, so the "Range 2.50 NM" at the head of its note is left
    // out and only "buoy" remains. The X marks it as anchored, and the signs of the position have
    // become S and W.
    EXPECT_EQ(rows[4], QByteArray("08/07 10:00  33\xB0" "52.125'S  151\xB0" "52.500'W  300.0\xB0    2.50") +
                           "     X" + "    buoy\r");
}

} // namespace
