// The voyage log texts.
#include "voyage/VoyageLogs.h"

#include "common/CrLfText.h"
#include "common/GeoTexts.h"
#include "common/PrintfText.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Cp1252.h"
#include "voyage/EncUsage.h"
#include "voyage/ReplayRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The output text, "\n" written as CR LF, stored aside and renamed when complete.
class LogText {
public:
    // The hidden `this` counts as argument 1, so the format is argument 2 and the values start at
    // 3.
    void Put(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        const std::string line = PrintfTextV(format, args);
        va_end(args);
        text_ += WithCrLf(line.c_str());
    }
    void Save(const QString& path) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteFileAtomically(path, text_);
    }

private:
    std::string text_;
};

// Whole records of a file as they come; false when it cannot be opened.
class RecordSource {
public:
    explicit RecordSource(const QString& path) : file_(path)
    {
        open_ = file_.open(QIODevice::ReadOnly);
    }
    bool IsOpen() const { return open_; }
    // A record is read as raw bytes in its memory layout. A cut-off record at the end counts as
    // the end of the file and may leave `r` partly overwritten, so use `r` only after true.
    bool Next(ReplayRecord& r)
    {
        return open_ && file_.read(reinterpret_cast<char*>(&r), sizeof r) == static_cast<qint64>(sizeof r);
    }

private:
    QFile file_;
    bool open_ = false;
};

std::string LongDate(const QDate& date)
{
    return ToCp1252(QLocale().toString(date, QLocale::LongFormat));
}

void Header(LogText& out, const char* title, const VoyageLogShip& ship, const QDate& date)
{
    out.Put("%s%s  mmsi:%ld  %s", title, ship.name.c_str(), ship.mmsi, LongDate(date).c_str());
}

void OwnShipHeading(LogText& out)
{
    out.Put("\n\ntime    Lat.          Lon.           Crs.     Hdg.     Spd.\n");
}

// FormatLatLon without its two inner blanks. Rounded: engine units do not hold whole thousandths of a
// minute, and truncating would print 54 degrees as 53 59.999.
std::string PositionVoyageLogs(std::int32_t engineUnits, bool longitude)
{
    char text[kGeoTextSize];
    // Degrees times 600000 are ten-thousandths of a minute, the unit passed to FormatLatLon: 54
    // degrees become 32400000.
    FormatLatLon(static_cast<std::int32_t>(std::lround(nrm2deg(engineUnits) * 600000.0)), text, longitude);
    std::string s = text;
    // The rear blank goes first, as removing the front one would shift it to another index. The
    // size tests leave a shorter text alone.
    if (s.size() > 12)
        s.erase(12, 1);
    if (s.size() > 4)
        s.erase(4, 1);
    return s;
}

// For an own-ship record `b` is printed under course, `c` under heading and `a` under speed, all
// in tenths. The chart lines of the detailed log read `a` and `b` differently, so pass only
// records of the own-ship kind. Minute 605 is printed as 10:05.
void OwnShipLine(LogText& out, const ReplayRecord& record)
{
    const ReplayRecord r = record;
    out.Put("%02d:%02d  %s   %s   %05.1f\xB0   %05.1f\xB0   %4.1f kt\n", r.minuteOfDay / 60,
            r.minuteOfDay % 60, PositionVoyageLogs(r.lat, false).c_str(),
            PositionVoyageLogs(r.lon, true).c_str(), r.b * 0.1, r.c * 0.1, r.a * 0.1);
}

// The index ranges in DetailLogScale follow the number of digits in these entries, so a change
// here needs a change there.
constexpr int kScaleSteps[] = {1500, 3000, 5000, 7500, 10000, 15000, 22000, 30000, 50000, 75000, 100000,
                               150000, 200000, 300000};

} // namespace

// Every result is ten characters wide, with fewer leading blanks as the number grows, which keeps
// the marks behind it in their columns. An index below 0 is shown as 1:1500, one above 18 as
// 1:40M.
std::string DetailLogScale(int index)
{
    char field[16];
    if (index < 0)
        index = 0;
    if (index <= 3)
        std::snprintf(field, sizeof field, "   1:%d ", kScaleSteps[index]);
    else if (index <= 9)
        std::snprintf(field, sizeof field, "  1:%d ", kScaleSteps[index]);
    else if (index <= 13)
        std::snprintf(field, sizeof field, " 1:%d ", kScaleSteps[index]);
    else if (index == 14)
        return "   1:500K ";
    else if (index == 15)
        return "     1:1M ";
    else if (index == 16)
        return "     1:3M ";
    else if (index == 17)
        return "    1:10M ";
    else if (index == 18)
        return "    1:20M ";
    else
        return "    1:40M ";
    return field;
}

void Write20MinLog(const QString& replayFile, const QString& output, const VoyageLogShip& ship,
                   const QDate& date)
{
    RecordSource in(replayFile);
    // Without a recording the output is not touched, so a log written earlier stays in place.
    if (!in.IsOpen())
        return;
    LogText out;
    Header(out, "20 min. log ", ship, date);
    OwnShipHeading(out);
    int next = 0;
    ReplayRecord r{};
    while (in.Next(r)) {
        const int m = r.minuteOfDay;
        if (r.kind != ReplayKindOwnShip || m < next)
            continue;
        OwnShipLine(out, r);
        // Moves to the next full 20 minutes after this record, not 20 minutes on. A record at
        // minute 7 sets 20; if the next one comes at 45, it is printed and sets 60.
        next = m - m % 20 + 20;
    }
    out.Save(output);
}

void WriteNoonReport(const QString& dayBeforeFile, const QString& replayFile, const QString& output,
                     const VoyageLogShip& ship, const QDate& date, long zoneHours)
{
    RecordSource before(dayBeforeFile), day(replayFile);
    // One recording is enough to go on, since Next returns false for a file that did not open.
    if (!before.IsOpen() && !day.IsOpen())
        return;
    LogText out;
    out.Put("%s%s  mmsi:%ld  %s  (%ldh)", "Noon report ", ship.name.c_str(), ship.mmsi, LongDate(date).c_str(),
            zoneHours);
    OwnShipHeading(out);
    // Minute 720 is noon. This and the variables below are shared by both passes of `take`, so the
    // distances and the last position carry over midnight.
    int next = 720;
    bool afterMidnight = false;
    GeoPoint previous{};
    double watch = 0.0, total = 0.0;
    ReplayRecord r{};
    const auto take = [&](RecordSource& source) {
        while (source.Next(r)) {
            if (r.kind != ReplayKindOwnShip)
                continue;
            const int m = r.minuteOfDay;
            // Once `next` has wrapped to 0, minutes after noon are the rest of the evening in the
            // first file and are passed over until the second file starts again near 0.
            if (m < next || (next == 0 && m > 720))
                continue;
            const GeoPoint here{r.lon, r.lat};
            // A latitude of 0 means there is no earlier point yet, so the first record adds no
            // distance.
            if (previous.lat != 0) {
                double distance = 0.0;
                InvPosComputation(&previous, &here, &distance, nullptr, 0);
                watch += distance;
                total += distance;
            }
            previous = here;
            // The next full hour: minute 725 sets 780, and 1400 gives 1440, which wraps to 0 for
            // the new day.
            next = m - m % 60 + 60;
            if (next >= 1440) {
                afterMidnight = true;
                next = 0;
            }
            // A record at 12:00 after midnight sets 780 and ends the report. Its distance is
            // already added above, but its line is not printed.
            if (afterMidnight && next > 720)
                return false;
            OwnShipLine(out, r);
            const int hour = m / 60;
            // Hour 12 is not in the list: the report starts there, and the watch that ends at noon
            // gets its line after both files are read.
            if (hour == 0 || hour == 4 || hour == 8 || hour == 16 || hour == 20) {
                out.Put("Distance watch: %.1f NM\n\n", watch);
                watch = 0.0;
            }
        }
        return true;
    };
    // False means noon was reached; true means the file ran out, and the second one continues from
    // the same state.
    if (take(before))
        take(day);
    out.Put("Distance watch: %.1f NM\n\n", watch);
    out.Put("\nDistance total: %.1f NM\n", total);
    out.Save(output);
}

void WriteEcdisLog(const QString& replayFile, const QString& output, const VoyageLogShip& ship,
                   const QDate& date, int hour)
{
    RecordSource in(replayFile);
    if (!in.IsOpen())
        return;
    LogText out;
    Header(out, "Ecdis log ", ship, date);
    OwnShipHeading(out);
    out.Put("center  Lat.          Lon.         Scale   Auto ENC S52 Pri GPS\n\n");
    ReplayRecord r{};
    while (in.Next(r)) {
        const int m = r.minuteOfDay;
        if (m < hour * 60)
            continue;
        // Hour 5 covers minutes 300 to 359. Stopping at the first later record relies on the
        // recording being in order of time.
        if (m >= hour * 60 + 60)
            break;
        // These bits have a meaning only in chart records, and `mark` is used only in that case.
        const std::uint16_t flags = r.b;
        const auto mark = [flags](std::uint16_t bit, const char* on, const char* off) {
            return (flags & bit) ? on : off;
        };
        switch (r.kind) {
        case ReplayKindOwnShip:
            OwnShipLine(out, r);
            break;
        case ReplayKindChart:
            // The last mark carries the line end in both its forms, so it has to stay last.
            out.Put("chart  %s   %s%s%s%s%s%s%s", PositionVoyageLogs(r.lat, false).c_str(),
                    PositionVoyageLogs(r.lon, true).c_str(), DetailLogScale(r.a).c_str(),
                    mark(kReplayAuto, " X ", " - "), mark(kReplayEnc, "  X ", "  - "),
                    mark(kReplayS52, "  X ", "  - "), mark(kReplayPrimary, "  X ", "  - "),
                    mark(kReplayGps, "  X\n", "  -\n"));
            break;
        case ReplayKindOffset:
            out.Put("offset %s   %s\n", PositionVoyageLogs(r.lat, false).c_str(),
                    PositionVoyageLogs(r.lon, true).c_str());
            break;
        default:
            break;
        }
    }
    out.Save(output);
}

void WriteEnc12hLog(const QString& encUsedFile, const QString& output, const VoyageLogShip& ship,
                    const QDate& date)
{
    QFile in(encUsedFile);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = in.readAll();
    // Counts complete entries only. Slots beyond them are printed as "---", like those whose
    // agency is 0, so the log has a line for each slot even when the file is short.
    const std::size_t whole = static_cast<std::size_t>(bytes.size()) / sizeof(EncUsedEntry);
    const EncUsedRing ring = ParseEncUsed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    LogText out;
    Header(out, "ENC 12 hr.log ", ship, date);
    out.Put("\n\ntime  Agency  Cell     ENC ed. date       upd  date\n");
    const QDate oleEpoch(1899, 12, 30);
    // The dates are whole days from 30 December 1899: 45292 is 1 January 2024.
    const auto shortDate = [&](std::uint16_t day) {
        return ToCp1252(QLocale().toString(oleEpoch.addDays(day), QLocale::ShortFormat));
    };
    for (int i = 0; i < kEncUsedSlots; ++i) {
        const EncUsedEntry e = ring[i];
        if (static_cast<std::size_t>(i) >= whole || e.agency == 0) {
            out.Put("---\n");
            continue;
        }
        // Such an entry marks a place in the ring and is no cell, so it becomes a rule of dashes
        // and its other fields are not read.
        if (e.agency == kEncUsedNextMark) {
            out.Put("%s\n", std::string(57, '-').c_str());
            continue;
        }
        // One byte more than an eight-character cell name, left 0 by the initializer, ends the
        // text when the name has no closing zero. The field in the entry must not grow beyond
        // eight.
        char cell[9] = {};
        std::memcpy(cell, e.cell, sizeof e.cell);
        // The slot index is the minute within a half day, and the entry tells which half: slot 75
        // is 01:15, or 13:15 with the afternoon flag.
        out.Put("%02d:%02d %6d  %8s", i / 60 + (e.afternoon ? 12 : 0), i % 60, e.agency, cell);
        out.Put("%s", e.enc ? "  X" : "  -");
        out.Put(" %3d  %s %3d  %s\n", e.edition, shortDate(e.editionDate).c_str(), e.update,
                shortDate(e.updateDate).c_str());
    }
    out.Save(output);
}
