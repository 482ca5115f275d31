// The replay file read back minute by minute, the ENC usage ring and its hourly copies, and the voyage log
// texts made from them.
#include "voyage/EncUsage.h"
#include "voyage/ReplayReader.h"
#include "voyage/VoyageLogs.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// An own-ship record with speed, course and heading in tenths: the defaults read 8.0 kt, 090.0°
// and 090.5° in the log texts. Positions are given in degrees and stored in the integer form of
// deg2nrm.
ReplayRecord Own(int minute, double lon, double lat, int sog = 80, int cog = 900, int heading = 905)
{
    ReplayRecord r{};
    r.minuteOfDay = static_cast<std::uint16_t>(minute);
    r.kind = ReplayKindOwnShip;
    r.lon = deg2nrm(lon);
    r.lat = deg2nrm(lat);
    r.a = static_cast<std::uint16_t>(sog);
    r.b = static_cast<std::uint16_t>(cog);
    r.c = static_cast<std::uint16_t>(heading);
    return r;
}

// A chart record has the same layout as an own-ship record, but its kind changes the meaning of
// the three value fields: a is the scale index, b the flags, and c is left at 0. The values set by
// Own are therefore all replaced.
ReplayRecord Chart(int minute, int scaleIndex, std::uint16_t flags)
{
    ReplayRecord r = Own(minute, 10.5, 54.5);
    r.kind = ReplayKindChart;
    r.a = static_cast<std::uint16_t>(scaleIndex);
    r.b = flags;
    r.c = 0;
    return r;
}

class VoyageFilesTest : public ::testing::Test {
protected:
    // Writes the records as raw memory, one after the other, the form the reader expects. The tail
    // adds loose bytes behind them to make an incomplete last record.
    QString Write(const char* name, const std::vector<ReplayRecord>& records, const QByteArray& tail = {})
    {
        const QString path = home.file(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(records.data()),
                static_cast<qint64>(records.size() * sizeof(ReplayRecord)));
        f.write(tail);
        return path;
    }
    // Splits a log text into its lines, with an empty list for a file that cannot be opened. A
    // text with line feeds but no CR LF pair fails the test here.
    QStringList Lines(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains("\n") && !bytes.contains("\r\n"));
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }
    testsupport::TempProgramFolder home;
};

TEST_F(VoyageFilesTest, PlaybackReadsWholeMinutesAndStopsAtADamagedRecord)
{
    // Minutes 602 to 604 are left out on purpose: the cases below start inside this gap.
    const std::vector<ReplayRecord> day = {Own(600, 10, 54), Own(601, 10.01, 54), Own(605, 10.05, 54),
                                           Own(606, 10.06, 54)};
    struct Case {
        const char* name;
        std::vector<ReplayRecord> records;
        QByteArray tail;
        int start;
        std::vector<int> minutes; // the minutes read, in order
        ReplayRead last;
        // Counted from 1, with 0 for an undamaged file. In "partial" four whole records precede
        // the 7 loose bytes, so the damaged one is number 5.
        long damagedRecord;
    };
    // Three ways for a complete record to be refused: minute 1440, one past the last minute of a
    // day (1439), a minute earlier than the one before it, and a latitude above 90 degrees.
    ReplayRecord beyondDay = Own(1440, 10, 54);
    ReplayRecord backwards = Own(602, 10, 54);
    ReplayRecord offEarth = Own(606, 10, 54);
    offEarth.lat = deg2nrm(91.0);
    const Case cases[] = {
        {"whole", day, {}, 0, {600, 601, 605, 606}, ReplayRead::Ended, 0},
        // A start inside a gap shows the next recorded minute.
        {"gap", day, {}, 602, {605, 606}, ReplayRead::Ended, 0},
        {"partial", day, QByteArray(7, '\x01'), 605, {605, 606}, ReplayRead::Damaged, 5},
        {"beyond", {Own(600, 10, 54), beyondDay, Own(601, 10, 54)}, {}, 0, {600}, ReplayRead::Damaged, 2},
        {"backwards", {Own(600, 10, 54), Own(605, 10, 54), backwards}, {}, 0, {600, 605}, ReplayRead::Damaged, 3},
        {"offearth", {Own(605, 10, 54), offEarth}, {}, 0, {605}, ReplayRead::Damaged, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.name, c.records, c.tail);
        ReplayReader reader;
        ASSERT_TRUE(reader.OpenAt(path.toStdString(), c.start));
        std::vector<int> minutes;
        std::vector<ReplayRecord> minute;
        ReplayRead read = ReplayRead::Minute;
        // The last readable minute arrives together with Ended or Damaged, not in a call of its
        // own. The minute must therefore be stored before the result is tested, or 606 would be
        // lost in "whole". In "beyond" the good record after the damaged one is not reached.
        while (read == ReplayRead::Minute) {
            read = reader.ReadMinute(&minute);
            ASSERT_FALSE(minute.empty());
            minutes.push_back(ReplayRecord(minute.front()).minuteOfDay);
        }
        EXPECT_EQ(minutes, c.minutes);
        EXPECT_EQ(read, c.last);
        EXPECT_EQ(reader.damagedRecord(), c.damagedRecord);
    }
    // A start after the last minute finds nothing; nor does a missing file.
    ReplayReader reader;
    // The last recorded minute is 606, so a start at 607 has nothing to show.
    EXPECT_FALSE(reader.OpenAt(Write("late", day).toStdString(), 607));
    EXPECT_FALSE(reader.OpenAt(home.file(QStringLiteral("none")).toStdString(), 0));
}

TEST_F(VoyageFilesTest, SpeedTableKeepsOneMinutePerStepAndCarriesTheElapsedShare)
{
    const int steps[] = {60, 30, 20, 15, 12, 10, 6, 4, 3, 2, 1};
    for (int p = 0; p < kReplaySpeedPositions; ++p) {
        EXPECT_EQ(ReplaySpeedAt(p).stepSeconds, steps[p]) << p;
        // Step length times speed factor is one minute at each position, from 60 s × 1 to 1 s ×
        // 60.
        EXPECT_EQ(ReplaySpeedAt(p).stepSeconds * ReplaySpeedAt(p).speedFactor, 60) << p;
    }
    // Positions outside the table are clamped to its nearest end.
    EXPECT_EQ(ReplaySpeedAt(-3).speedFactor, 1);
    EXPECT_EQ(ReplaySpeedAt(99).speedFactor, 60);
    struct Carry {
        int count, from, to, expected;
    };
    // The count keeps its share of the step, count × to / from, rounded down: 30 of 60 becomes 15
    // of 30, and 9 of 10 becomes 5 of 6 (5.4). The result must stay below the new step length,
    // since it counts the ticks already elapsed in that step.
    for (const Carry c : {Carry{30, 60, 30, 15}, Carry{59, 60, 1, 0}, Carry{5, 10, 60, 30}, Carry{0, 60, 2, 0},
                          Carry{9, 10, 6, 5}}) {
        const int carried = CarriedTickCount(c.count, c.from, c.to);
        EXPECT_EQ(carried, c.expected) << c.count << " " << c.from << " " << c.to;
        EXPECT_LT(carried, c.to);
    }
}

TEST_F(VoyageFilesTest, EncUsageRingKeepsTheCellInUseAndItsMarker)
{
    const QString path = home.file(QStringLiteral("log/ENCused.dat"));
    TMapLegendData drawn;
    drawn.cellName = "GB5X01SE.000";
    drawn.agency = 550;
    drawn.isEnc = true;
    drawn.edition = 3;
    drawn.updateNumber = 2;
    drawn.editionDate = 45000.7;
    drawn.updateDate = 45100.2;
    TMapLegendData inUse = drawn;
    inUse.cellName = "DE4";
    // The two rows differ in name and in this flag. The flag decides which one is recorded, not
    // the order in the list.
    inUse.atPosition = true;
    std::tm t{};
    t.tm_hour = 23;
    t.tm_min = 59;
    UpdateEncUsedFile(path, t, {drawn, inUse});
    // 720 entries of 22 bytes, one for each minute of twelve hours.
    EXPECT_EQ(QFileInfo(path).size(), 15840);
    EncUsedRing ring = ReadEncUsedFile(path);
    // 23:59 is minute 11 × 60 + 59 = 719 of its half day, the last slot, and the afternoon flag
    // tells it from 11:59. The dates lose their fraction: 45000.7 is stored as 45000.
    const EncUsedEntry last = ring[719];
    EXPECT_EQ(std::int32_t{last.agency}, 550);
    EXPECT_EQ(last.afternoon, 1);
    EXPECT_EQ(last.edition, 3);
    EXPECT_EQ(last.editionDate, 45000);
    EXPECT_EQ(last.updateDate, 45100);
    EXPECT_STREQ(last.cell, "DE4");
    // The marker belongs in the slot after the newest entry, so after slot 719 it wraps to slot 0.
    EXPECT_EQ(std::int32_t{ring[0].agency}, kEncUsedNextMark);
    for (int i = 1; i < 719; ++i)
        ASSERT_EQ(std::int32_t{ring[i].agency}, 0) << i;

    // A long name is cut to 8 characters; the same minute in the morning differs only by its flag.
    inUse.cellName = "GB5X01SE.000";
    // Midnight falls in slot 0, where the marker stood; the entry overwrites it and the marker
    // moves on to slot 1.
    t.tm_hour = 0;
    t.tm_min = 0;
    UpdateEncUsedFile(path, t, {inUse});
    ring = ReadEncUsedFile(path);
    // Exactly 8 characters are compared, so the check does not depend on a terminator behind a
    // full name.
    EXPECT_EQ(std::string(ring[0].cell, 8), "GB5X01SE");
    EXPECT_EQ(ring[0].afternoon, 0);
    EXPECT_EQ(std::int32_t{ring[1].agency}, kEncUsedNextMark);
    // No cell drawn at the position: the minute keeps agency 0.
    t.tm_min = 1;
    UpdateEncUsedFile(path, t, {drawn});
    EXPECT_EQ(std::int32_t{ReadEncUsedFile(path)[1].agency}, 0);
    EXPECT_EQ(std::int32_t{ReadEncUsedFile(path)[2].agency}, kEncUsedNextMark);

    // The hourly copy: the ring and its CRC, read-only; a second copy in the hour leaves the first.
    t.tm_year = 126;
    // std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026 and the copy
    // is named 26031409.enc.
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 9;
    WriteEncUsageLog(t);
    QFile copy(ProgramPath("\\Log\\26031409.enc"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = copy.readAll();
    // The 15840 bytes of the ring are followed by a 4-byte CRC taken over them.
    ASSERT_EQ(bytes.size(), 15844);
    std::uint32_t stored = 0;
    std::memcpy(&stored, bytes.constData() + 15840, 4);
    EXPECT_EQ(stored, EncCopyCrc(bytes.constData(), 15840));
    EXPECT_NE(stored, EncCopyCrc(bytes.constData() + 1, 15839));
    EXPECT_FALSE(QFileInfo(copy).permissions() & QFile::WriteOwner);
    // The ring is changed before the second copy is asked for. Without that, a copy written again
    // would hold the same bytes and the last check would prove nothing.
    UpdateEncUsedFile(path, t, {inUse});
    WriteEncUsageLog(t);
    copy.seek(0);
    EXPECT_EQ(copy.readAll(), bytes);
}

TEST_F(VoyageFilesTest, LogTextsFromTheRecordings)
{
    const VoyageLogShip ship{"ALMA", 257123450};
    const QDate date(2026, 3, 14);
    // A day recorded from 10:07 on.
    std::vector<ReplayRecord> day;
    // 10:07 to 11:05, with one own-ship and one chart record a minute. The first chart has scale
    // index 0 and the others 15.
    for (int m = 607; m <= 665; ++m) {
        day.push_back(Own(m, 10.0 + (m - 607) * 0.001, 54.0));
        day.push_back(Chart(m, m == 607 ? 0 : 15, 0x02 | 0x08 | 0x10));
    }
    const QString file = Write("260314.rpl", day);
    const QString out = home.file(QStringLiteral("log/log20min.txt"));
    Write20MinLog(file, out, ship, date);
    QStringList lines = Lines(out);
    ASSERT_GE(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("20 min. log ALMA  mmsi:257123450  "))) << lines[0].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("time    Lat.          Lon.           Crs.     Hdg.     Spd."));
    // The literals are split after \xB0 because a hex escape would otherwise take the digits that
    // follow as part of itself.
    EXPECT_EQ(lines[3], QString::fromLatin1("10:07   54\xB0" "00.000'N   010\xB0" "00.000'E   090.0\xB0   090.5\xB0    8.0 kt"));
    QStringList times;
    for (int i = 3; i < lines.size() && !lines[i].isEmpty(); ++i)
        times << lines[i].left(5);
    // The log begins with the first record and then keeps to full 20-minute marks, not to 20
    // minutes after the start. The recording ends at 11:05, so 11:00 is the last.
    EXPECT_EQ(times, (QStringList{"10:07", "10:20", "10:40", "11:00"}));

    // The detail log of 10 o'clock: own ship and chart lines; index 0 and 15 in their scale fields.
    const QString detail = home.file(QStringLiteral("log/logDetail.txt"));
    WriteEcdisLog(file, detail, ship, date, 10);
    lines = Lines(detail);
    EXPECT_EQ(lines[3], QStringLiteral("center  Lat.          Lon.         Scale   Auto ENC S52 Pri GPS"));
    const QString chart = lines[6];
    EXPECT_TRUE(chart.startsWith(QStringLiteral("chart   54"))) << chart.toStdString();
    EXPECT_TRUE(chart.endsWith(QStringLiteral("   1:1500  X   X   -   -   X"))) << chart.toStdString();
    EXPECT_TRUE(lines[10].contains(QStringLiteral("     1:1M  X "))) << lines[10].toStdString();
    // The minutes from 11:00 on are in the file but belong to another hour.
    EXPECT_EQ(lines.filter(QStringLiteral("11:")).size(), 0);
    // An hour without records: the header and the two headings only.
    WriteEcdisLog(file, detail, ship, date, 3);
    EXPECT_EQ(Lines(detail).size(), 6);

    struct Scale {
        int index;
        const char* field;
    };
    // The field is 10 characters wide, with the scale set to the right and one blank behind it.
    // Scales are written out up to 1:300000 at index 13 and shortened to K or M from index 14 on.
    for (const Scale s : {Scale{0, "   1:1500 "}, Scale{4, "  1:10000 "}, Scale{13, " 1:300000 "},
                          Scale{14, "   1:500K "}, Scale{17, "    1:10M "}, Scale{25, "    1:40M "}}) {
        EXPECT_EQ(DetailLogScale(s.index), s.field) << s.index;
        EXPECT_EQ(DetailLogScale(s.index).size(), 10u);
    }

    // Noon report without the day before: 12:00 to midnight only; nothing at all without either file.
    std::vector<ReplayRecord> afternoon;
    // One record each half hour from 12:00 to 23:30, moving north by one minute of latitude, about
    // 1 NM, an hour. The 11.0 NM expected below are eleven such hours.
    for (int m = 720; m < 1440; m += 30)
        afternoon.push_back(Own(m, 10.0, 54.0 + (m - 720) / 60.0 / 60.0));
    const QString noonDay = Write("noon.rpl", afternoon);
    const QString noon = home.file(QStringLiteral("log/logNoon.txt"));
    WriteNoonReport(home.file(QStringLiteral("missing.rpl")), noonDay, noon, ship, date, -1);
    lines = Lines(noon);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("  (-1h)"))) << lines[0].toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Distance watch")).size(), 3); // after 16 and 20, and the last
    EXPECT_TRUE(lines.contains(QStringLiteral("Distance total: 11.0 NM"))) << lines.join('|').toStdString();
    // The earlier report must go first, or its file would still be there and hide that the second
    // call writes nothing.
    QFile::remove(noon);
    WriteNoonReport(home.file(QStringLiteral("a.rpl")), home.file(QStringLiteral("b.rpl")), noon, ship, date, 0);
    EXPECT_FALSE(QFileInfo::exists(noon));
}

TEST_F(VoyageFilesTest, TwelveHourEncLogPrintsEveryMinute)
{
    const QString ring = home.file(QStringLiteral("log/ENCused.dat"));
    const QString out = home.file(QStringLiteral("log/ENCused.txt"));
    const VoyageLogShip ship{"ALMA", 1};
    WriteEnc12hLog(ring, out, ship, QDate(2026, 3, 14));
    EXPECT_FALSE(QFileInfo::exists(out)); // no ring, no log

    // QFile does not create folders, so the log folder has to exist before the ring is opened for
    // writing.
    QDir().mkpath(QFileInfo(ring).absolutePath());
    QFile zero(ring);
    ASSERT_TRUE(zero.open(QIODevice::WriteOnly));
    zero.write(QByteArray(15840, '\0'));
    zero.close();
    WriteEnc12hLog(ring, out, ship, QDate(2026, 3, 14));
    QStringList lines = Lines(out);
    EXPECT_EQ(lines.count(QStringLiteral("---")), 720);

    TMapLegendData row;
    row.cellName = "DE421010";
    row.agency = 1810;
    row.isEnc = true;
    row.edition = 4;
    row.editionDate = 46000;
    row.updateNumber = 0;
    row.atPosition = true;
    std::tm t{};
    t.tm_hour = 14;
    t.tm_min = 5;
    UpdateEncUsedFile(ring, t, {row});
    WriteEnc12hLog(ring, out, ship, QDate(2026, 3, 14));
    lines = Lines(out);
    const int first = static_cast<int>(lines.indexOf(QStringLiteral("time  Agency  Cell     ENC ed. date       upd  date")));
    ASSERT_GT(first, 0);
    // 14:05 is minute 2 × 60 + 5 = 125 of the afternoon, and the first minute's line follows the
    // heading directly.
    EXPECT_TRUE(lines[first + 1 + 125].startsWith(QStringLiteral("14:05   1810  DE421010  X   4  "))) << lines[first + 126].toStdString();
    // The entry after the newest one holds the marker and prints as a rule of 57 dashes.
    EXPECT_EQ(lines[first + 1 + 126], QString(57, QLatin1Char('-')));
}

} // namespace
