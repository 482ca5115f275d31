// The demo voyage's replay day file, made of the records the display's own recorder writes once a minute.
#include "devtools/demohome/DemoReplay.h"

#include "devtools/demohome/DemoVoyage.h"
#include "platform/geodesy/cmgbase.h"
#include "voyage/ReplayRecorder.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace demohome {

namespace {

constexpr double kSpeedKn = 8.0;
constexpr std::uint32_t kDownFairwayMmsi = 257000101;
constexpr std::uint32_t kAtAnchorMmsi = 257000102;
// Scale step 6 (1:22,000) with the charts of the demo cells, the ship's fix from its GPS.
constexpr std::int32_t kChartStep = 6;
constexpr std::uint16_t kChartFlags = kReplayS52 | kReplayEnc | kReplayGps | kReplayPrimary;
// A vessel's heading not known.
constexpr std::uint16_t kNoHeading = 511;

ReplayRecord Record(int minute, std::uint32_t kind, double lon, double lat, int a, int b, int c)
{
    ReplayRecord r{};
    r.minuteOfDay = static_cast<std::uint16_t>(minute);
    r.kind = kind;
    r.lon = deg2nrm(lon);
    r.lat = deg2nrm(lat);
    r.a = static_cast<std::uint16_t>(a);
    r.b = static_cast<std::uint16_t>(b);
    r.c = static_cast<std::uint16_t>(c);
    return r;
}

std::vector<ReplayRecord> VoyageRecords()
{
    std::vector<ReplayRecord> records;
    const double degreesPerMinute = kSpeedKn / 60.0 / 60.0; // of latitude
    for (int i = 0; i < kDemoReplayMinutes; ++i) {
        const int minute = kDemoReplayFirstMinute + i;
        const double lat = kFairwaySouthLat + i * degreesPerMinute;
        // Own ship northbound (speed, course and heading in tenths), the chart centred on it.
        records.push_back(Record(minute, ReplayKindOwnShip, kFairwayLon, lat, int(kSpeedKn * 10), 0, 15));
        records.push_back(Record(minute, ReplayKindChart, kFairwayLon, lat, kChartStep, kChartFlags, 0));
        // Targets: speed and course in tenths, heading in degrees.
        const double downLat = kFairwayEndLat - i * 10.0 / 60.0 / 60.0;
        records.push_back(Record(minute, kDownFairwayMmsi, kFairwayLon + 0.002, downLat, 100, 1800, 180));
        records.push_back(Record(minute, kAtAnchorMmsi, kFairwayLon - 0.012, 58.88, 0, 0, kNoHeading));
    }
    return records;
}

} // namespace

bool WriteDemoReplay(const QString& home, const QDate& day, std::string* error)
{
    const QString folder = QDir(home).filePath(QStringLiteral("Replay"));
    if (!QDir().mkpath(folder)) {
        *error = "cannot make " + folder.toStdString();
        return false;
    }
    std::tm local{};
    local.tm_year = day.year() - 1900;
    local.tm_mon = day.month() - 1;
    local.tm_mday = day.day();
    const QString path = QString::fromStdString(ReplayFileName(home.toStdString(), local));
    if (QFile::exists(path))
        return true;
    const std::vector<ReplayRecord> records = VoyageRecords();
    const QString aside = path + QStringLiteral(".new");
    QFile file(aside);
    const qint64 size = static_cast<qint64>(records.size() * sizeof(ReplayRecord));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(records.data()), size) != size || !file.flush()) {
        *error = "cannot write " + aside.toStdString();
        file.remove();
        return false;
    }
    file.close();
    if (!QFile::rename(aside, path)) {
        *error = "cannot rename " + aside.toStdString();
        QFile::remove(aside);
        return false;
    }
    return true;
}

} // namespace demohome
