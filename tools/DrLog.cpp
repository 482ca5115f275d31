/*
 * Formats one dead-reckoning event as text and appends it to the day's log. DrLogEntryText gathers
 * the visible lines in an Entry, which also keeps a running CRC over chosen pieces of them;
 * AppendDrLogEntry derives the file from the same local time and writes the finished text in one
 * call. The CRC depends on order, so moving a Sum call changes the checksum even when the printed
 * lines stay the same.
 */
#include "tools/DrLog.h"

#include "common/Crc32.h"
#include "common/GeoTexts.h"
#include "voyage/VoyageLogChoices.h"
#include "platform/geodesy/cmgbase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace {

const char* HeaderText(int kind)
{
    switch (kind) {
    case kDrLogManualEp:
        return "Manual positioned EP symbol";
    case kDrLogSelectedEp:
        return "EP symbol selected DR start";
    case kDrLogAutoDr:
        return "Auto DR start from LOP's";
    default:
        return "DR cancelled";
    }
}

std::string Angle(std::int32_t units, bool isLongitude)
{
    char text[kGeoTextSize];
    // A degree is 60 minutes of 10000 parts each: 1.5 degrees become 900000.
    const auto tenThousandthMinutes = static_cast<std::int32_t>(std::lround(nrm2deg(units) * 600000.0));
    return FormatLatLon(tenThousandthMinutes, text, isLongitude);
}

// Number text for the checksum only: a cog of 7.3f is summed as "7.30000019073486" while its line
// shows 007.3.
std::string General(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

class Entry {
public:
    void Line(const std::string& text) { out += text; }
    void Sum(const std::string& text)
    {
        for (unsigned char c : text)
            crc = Crc32Update(c, crc);
    }
    std::string out;
    // Starts afresh with each Entry, so an entry's checksum does not depend on those before it in
    // the file.
    std::uint32_t crc = kFileCrcSeed;
};

} // namespace

std::string DrLogEntryText(const DrLogEntry& e, const QDateTime& local)
{
    Entry entry;
    char line[256];
    const QDate d = local.date();
    const QTime t = local.time();
    std::snprintf(line, sizeof line, "%s %02d.%02d.%02d  %02d:%02d\n", HeaderText(e.kind), d.day(), d.month(),
                  d.year() % 100, t.hour(), t.minute());
    entry.Line(line);
    entry.Sum(line);

    const std::string lat = Angle(e.position.lat, false), lon = Angle(e.position.lon, true);
    std::snprintf(line, sizeof line,
                  e.kind == kDrLogCancelled ? "DR      %s   %s   COG:%05.1f\xB0   SOG:%.1fkn\n"
                                            : "EP      %s   %s   COG:%05.1f\xB0   SOG:%.1fkn\n",
                  lat.c_str(), lon.c_str(), double(e.cog), double(e.sog));
    entry.Line(line);
    // The position texts and the unrounded cog and sog are summed here, not the printed line with
    // its labels.
    entry.Sum(lat);
    entry.Sum(lon);
    entry.Sum(General(e.cog));
    entry.Sum(General(e.sog));

    if (e.kind == kDrLogManualEp || e.kind == kDrLogAutoDr)
        for (const DrLogLop& lop : e.lops) {
            const std::string a = Angle(lop.pointA.lat, false), b = Angle(lop.pointA.lon, true);
            // Numbers 1-3 print as EBL 1-3 and 4-6 as VRM 1-3: for 5, (5 - 1) % 3 + 1 gives VRM 2.
            std::snprintf(line, sizeof line, "%s %d   %s   %s   %s   age: %s min.\n",
                          lop.number <= 3 ? "EBL" : "VRM", (lop.number - 1) % 3 + 1, a.c_str(), b.c_str(),
                          lop.value.c_str(), lop.age.c_str());
            entry.Line(line);
            entry.Sum(a);
            entry.Sum(b);
        }
    if (e.kind == kDrLogCancelled) {
        const std::string a = Angle(e.gps.lat, false), b = Angle(e.gps.lon, true);
        std::snprintf(line, sizeof line, "GPS     %s   %s\n", a.c_str(), b.c_str());
        entry.Line(line);
        entry.Sum(a);
        entry.Sum(b);
    }
    std::snprintf(line, sizeof line, "%X\n\n", entry.crc);
    entry.Line(line);
    return entry.out;
}

bool AppendDrLogEntry(const DrLogEntry& entry, const QDateTime& local)
{
    const QString path = DrFixLogPath(local.date());
    // The result is not checked; if the folder cannot be made, the open below fails and false is
    // returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return false;
    const std::string text = DrLogEntryText(entry, local);
    return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}
