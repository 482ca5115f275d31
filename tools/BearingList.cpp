// The bearing and range list and its file.
#include "tools/BearingList.h"

#include "common/DayCountDate.h"
#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "common/PrintfText.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Makes bearing and range lines between two positions, shifts them, estimates a point from their
// crossings, and keeps them in a CSV file and a printable listing. MakeBearing picks the two ends
// by type and lets MeasureBearing derive bearing and distance from them. Positions stay in the
// internal angle unit and become degrees only for texts; distances are nautical miles in memory
// and whole metres in the CSV file. CsvLine and ReadBearingCsv describe the same columns and must
// change together. The start-up load replaces the list and sets the next id, and the save at exit
// writes the whole list back.
GeoPoint Along(const GeoPoint& from, double azimuthDeg, double distanceNm)
{
    GeoPoint to = from;
    DirPosComputation_f(&from, &to, static_cast<float>(deg2rad(azimuthDeg)), static_cast<float>(distanceNm), 0);
    return to;
}

std::string CsvLine(const TBearings& b)
{
    DateTimeParts t;
    DecodeDayCountDate(b.time, t);
    std::string line = PrintfText("%09.6f;", nrm2deg(b.from.lat)) +
                       PrintfText("%010.6f;", nrm2deg(b.from.lon)) +
                       PrintfText("%09.6f;", nrm2deg(b.to.lat)) + PrintfText("%010.6f;", nrm2deg(b.to.lon));
    line += PrintfText("%04d-%02d-%02d;", t.year, t.month, t.day) +
            PrintfText("%02d:%02d:%02d;", t.hour, t.minute, t.second);
    line += b.anchored ? "1;" : "0;";
    line += PrintfText("%d;", b.type) + PrintfText("%05.1f;", b.bearing);
    // Cut to whole metres, so 1.5 NM is stored as 2778 and a reload can lose up to a metre.
    line += PrintfText("%d;", static_cast<int>(std::trunc(b.distance * 1852.0)));
    return line + "\"" + b.note + "\"\r\n";
}

// A position text of the listing: FormatLatLon without its inner blanks.
std::string ListingPosition(std::int32_t units, bool longitude)
{
    char text[kGeoTextSize];
    // FormatLatLon is given ten-thousandths of a minute: 52.5 degrees become 31500000.
    std::string s = FormatLatLon(static_cast<std::int32_t>(std::trunc(nrm2deg(units) * 600000.0)), text, longitude);
    const auto degree = s.find(kDegreeSign);
    if (degree != std::string::npos && degree + 1 < s.size() && s[degree + 1] == ' ')
        s.erase(degree + 1, 1);
    // The size test also keeps the unsigned subtraction from wrapping on a very short text.
    if (s.size() >= 2 && s[s.size() - 2] == ' ')
        s.erase(s.size() - 2, 1);
    return s;
}

std::string DayMonthTime(double time)
{
    DateTimeParts t;
    DecodeDayCountDate(time, t);
    return PrintfText("%02d/%02d %02d:%02d", t.day, t.month, t.hour, t.minute);
}

} // namespace

void MeasureBearing(TBearings& line)
{
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, line.from, line.to);
    line.distance = distance;
    // Brings a negative bearing into the full circle: -90 becomes 270.
    line.bearing = bearing < 0.0 ? bearing + 360.0 : bearing;
}

// WriteBearingListing searches notes for exactly this text to remove it, so both must go on using
// the same format.
std::string RangeNote(double distance)
{
    return PrintfText("Range %.02f NM", distance);
}

TBearings MakeBearing(int type, double observedTimeOfDay, const BearingSources& s, double now)
{
    TBearings b;
    b.type = type;
    b.time = now;
    b.anchored = type == 2;
    switch (type) {
    case 2:
        b.from = s.crossBearingEnd;
        b.to = s.bearingOrigin;
        break;
    case 3: {
        // The ship's place at the observation, carried back along its course; an observation stamped later
        // than now (across midnight) counts as now.
        const double elapsed = std::max(0.0, (now - std::floor(now)) - observedTimeOfDay);
        b.time = now - elapsed;
        // Elapsed time is a fraction of a day, hence the 24: 0.01 day at 10 knots puts the start
        // 2.4 NM back along the course.
        b.from = Along(s.ownShip, s.ownCourse + 180.0, elapsed * 24.0 * s.ownSog);
        // A bearing alone has no range, so half the screen sets the length of the line.
        b.to = Along(b.from, s.observedBearing, s.halfScreenNm);
        b.note = PrintfText("OBD %02d", s.observedNumber);
        break;
    }
    case 4:
        b.from = s.ownShip;
        // The range marker is in hundredths of a mile: 250 gives 2.5 NM. The end is laid off from
        // the radar's reference point while the line starts at the ship, so the measured bearing
        // and distance can differ from the radar's settings.
        b.to = Along(s.radarReference, s.radarEbl, s.radarVrm * 0.01);
        break;
    default:
        b.from = s.ownShip;
        b.to = s.cursor;
        break;
    }
    MeasureBearing(b);
    // Has to wait for MeasureBearing, which fills in the distance.
    if (type == 4)
        b.note = RangeNote(b.distance);
    return b;
}

// Moves a line so that it ends at `to`, keeping its bearing, and works the start back from there.
TBearings ReAnchored(const TBearings& line, const GeoPoint& to)
{
    TBearings b = line;
    double r = line.distance;
    if (line.type != 4) {
        double reach = 0.0, bearing = 0.0;
        RhumbBearingDistance(reach, bearing, line.from, to);
        // The line becomes long enough to reach the new end from its old start, and never shorter
        // than before. The extra quarter is added only on the first anchoring, so repeated moves
        // do not add it again: length 4 and reach 5 give 6.25 at first, but 5 for a line already
        // anchored. Type 4 skips all this and keeps its range.
        r = std::max(reach, line.distance);
        if (!line.anchored)
            r *= 1.25;
    }
    b.to = to;
    b.from = Along(to, line.bearing + 180.0, r);
    b.distance = r;
    b.anchored = true;
    return b;
}

// Takes one to three lines, from[i] to to[i]: one gives its start, two their crossing, three the
// mean of the crossings found. Other counts return false.
bool EstimatedPoint(const std::vector<TPoint>& from, const std::vector<TPoint>& to, TPoint* out)
{
    const std::size_t n = std::min(from.size(), to.size());
    auto cross = [&](std::size_t a, std::size_t b, TPoint* at) {
        return IntersectSegments(from[a].x, from[a].y, to[a].x, to[a].y, from[b].x, from[b].y, to[b].x, to[b].y,
                                 at) == kSegmentsMeet;
    };
    if (n == 1) {
        *out = from[0];
        return true;
    }
    if (n == 2)
        return cross(0, 1, out);
    if (n != 3)
        return false;
    // Crossings at (100,100), (104,100) and (103,106) sum to 307 and 306, and integer division
    // gives (102,102). Pairs that do not meet are left out of the mean.
    int count = 0, sx = 0, sy = 0;
    for (const auto& [a, b] : {std::pair<std::size_t, std::size_t>{0, 1}, {1, 2}, {2, 0}}) {
        TPoint at;
        if (cross(a, b, &at)) {
            ++count;
            sx += at.x;
            sy += at.y;
        }
    }
    if (count == 0)
        return false;
    *out = TPoint{sx / count, sy / count};
    return true;
}

bool WriteBearingCsv(const QString& path, const std::vector<TBearings>& lines, bool onlySelected)
{
    // The heading is written even when no line follows.
    std::string text = kBearingCsvHeading;
    text += "\r\n";
    for (const TBearings& b : lines)
        if (!onlySelected || b.selected)
            text += CsvLine(b);
    return WriteFileAtomically(path, text);
}

BearingCsvRead ReadBearingCsv(const QString& path, bool checkHeading, std::vector<TBearings>& out)
{
    out.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BearingCsvRead::NoFile;
    // The first line is taken as the heading and skipped even when it is not checked.
    QByteArray heading = file.readLine();
    while (heading.endsWith('\n') || heading.endsWith('\r'))
        heading.chop(1);
    if (checkHeading && heading != QByteArray(kBearingCsvHeading))
        return BearingCsvRead::WrongHeading;
    std::int32_t id = 0;
    while (!file.atEnd()) {
        std::string line = file.readLine().toStdString();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // The note runs between the first two double quotes; the separators before it become blanks.
        std::string note;
        const auto quote = line.find('"');
        if (quote != std::string::npos) {
            const auto end = line.find('"', quote + 1);
            note = line.substr(quote + 1, end == std::string::npos ? std::string::npos : end - quote - 1);
            line.erase(quote);
        }
        std::replace(line.begin(), line.end(), ';', ' ');
        double fromLat = 0, fromLon = 0, toLat = 0, toLon = 0;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, lop = 0, type = 0, metres = 0;
        float bearing = 0;
        // %*1s swallows the '-' or ':' between date and time parts; otherwise "-05" would be read
        // as minus five. Swallowed characters are not counted, which leaves 14 values. A line that
        // yields fewer is skipped.
        if (std::sscanf(line.c_str(), "%lf%lf%lf%lf%4d%*1s%2d%*1s%2d%d%*1s%2d%*1s%2d%d%d%f%d", &fromLat, &fromLon,
                        &toLat, &toLon, &year, &month, &day, &hour, &minute, &second, &lop, &type, &bearing,
                        &metres) != 14)
            continue;
        double date = 0.0;
        // Unlike a malformed line, a date that cannot be encoded ends the reading; the lines
        // before it are kept and the result is still Read.
        if (!EncodeDayCountDate(DateTimeParts{year, month, day, hour, minute, second, 0}, date))
            break;
        TBearings b;
        b.from = GeoPoint{deg2nrm(fromLon), deg2nrm(fromLat)};
        b.to = GeoPoint{deg2nrm(toLon), deg2nrm(toLat)};
        b.time = date;
        b.anchored = lop == 1;
        b.type = type;
        b.bearing = bearing;
        b.distance = metres / 1852.0;
        b.note = note;
        // Only accepted lines use up an id, so ids run from 0 without gaps. LoadBearingListAtStart
        // relies on this when it takes the list size as the next id.
        b.id = id++;
        out.push_back(b);
    }
    return BearingCsvRead::Read;
}

bool WriteBearingListing(const QString& path, const std::vector<TBearings>& lines, double now)
{
    // An empty list writes no file, but a list with nothing selected still gives one with the
    // headings.
    if (lines.empty())
        return false;
    DateTimeParts t;
    DecodeDayCountDate(now, t);
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    // Month 1 gives index 0 and month 12 gives 11; the remainder also keeps a month of 0 inside
    // the table.
    std::string text = PrintfText("Bearing list, %d %s %d  %02d:%02d", t.day, kMonths[(t.month + 11) % 12],
                                  t.year, t.hour, t.minute);
    text += "\r\n\r\nTime         Lat.         Lon.          Brg.    Rng.(NM)  LOP  Note\r\n";
    for (const TBearings& b : lines) {
        if (!b.selected)
            continue;
        std::string line = DayMonthTime(b.time) + " " + ListingPosition(b.from.lat, false) + "  " +
                           ListingPosition(b.from.lon, true) + "  ";
        std::string note = b.note;
        if (b.type == 4) {
            line += PrintfText("%05.1f\xB0 %7.02f", b.bearing, b.distance);
            const std::string range = RangeNote(b.distance);
            // The range has its own column here, so each copy of it is taken out of the note.
            for (auto at = note.find(range); at != std::string::npos; at = note.find(range))
                note.erase(at, range.size());
        } else {
            // Eight blanks stand in for the space and the seven-character range, so the LOP column
            // stays aligned.
            line += PrintfText("%05.1f\xB0", b.bearing) + std::string(8, ' ');
        }
        line += b.anchored ? "     X" : std::string(6, ' ');
        text += line + "   " + note + "\r\n";
    }
    return WriteFileAtomically(path, text);
}

QString BearingListFile()
{
    return ProgramPath("Log/bearings.csv");
}

void LoadBearingListAtStart(BearingListState& list)
{
    std::vector<TBearings> lines;
    // The result is not needed: without a file the list comes back empty and ids start at 0.
    ReadBearingCsv(BearingListFile(), false, lines);
    list.bearingList = std::move(lines);
    list.bearingNextId = static_cast<std::int32_t>(list.bearingList.size());
}

void SaveBearingListAtExit(const BearingListState& list)
{
    WriteBearingCsv(BearingListFile(), list.bearingList, false);
}
