// libtcd keeps one open file in global state, so every use goes through one lock.
#include "platform/chartengine/tide/TideStationFile.h"

#include <tcd.h>

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace ce::tide {

namespace {

std::mutex& TcdMutex()
{
    static std::mutex m;
    return m;
}

constexpr double kFeet = 0.3048;

// Phases of a station are given for the meridian of its zone offset (hours and minutes as hhmm);
// the predictor wants them for Greenwich.
double ZoneHours(std::int32_t hhmm)
{
    return (hhmm / 100) + (hhmm % 100) / 60.0;
}

} // namespace

QString DefaultStationFile()
{
    const QDir dir(QStringLiteral("/usr/share/xtide"));
    const QStringList files = dir.entryList({QStringLiteral("*.tcd")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : dir.filePath(files.last());
}

namespace {

std::optional<std::vector<TideStation>> ReadWithLibrary(const QString& file, std::string* error)
{
    QByteArray path = QFile::encodeName(file);
    if (!QFileInfo(file).isFile() || !open_tide_db(path.data())) {
        if (error)
            *error = "cannot read the harmonic constants file " + file.toStdString();
        return std::nullopt;
    }
    const DB_HEADER_PUBLIC header = get_tide_db_header();
    std::vector<std::string> names;
    std::vector<double> speeds;
    for (std::uint32_t c = 0; c < header.constituents; ++c) {
        names.emplace_back(get_constituent(static_cast<NV_INT32>(c)));
        speeds.push_back(get_speed(static_cast<NV_INT32>(c)));
    }
    std::vector<TideStation> stations;
    auto record = std::make_unique<TIDE_RECORD>();
    for (std::uint32_t n = 0; n < header.number_of_records; ++n) {
        if (read_tide_record(static_cast<NV_INT32>(n), record.get()) < 0)
            continue;
        if (record->header.record_type != REFERENCE_STATION)
            continue;
        TideStation station;
        station.name = record->header.name;
        station.latitude = record->header.latitude;
        station.longitude = record->header.longitude;
        const std::string units = get_level_units(record->level_units);
        station.stream = units.find("knots") != std::string::npos;
        const double scale = units == "feet" ? kFeet : 1.0;
        std::string zone = get_tzfile(record->header.tzfile);
        if (!zone.empty() && zone.front() == ':')
            zone.erase(0, 1);
        station.timeZone = zone;
        station.datumOffset = record->datum_offset * scale;
        if (station.stream && record->min_direction >= 0 && record->min_direction < 361 &&
            record->max_direction >= 0 && record->max_direction < 361) {
            station.floodDirection = record->max_direction;
            station.ebbDirection = record->min_direction;
        }
        const double zoneHours = ZoneHours(record->zone_offset);
        for (std::uint32_t c = 0; c < header.constituents; ++c) {
            if (record->amplitude[c] == 0.0f)
                continue;
            const double phase = std::fmod(record->epoch[c] - speeds[c] * zoneHours + 720.0, 360.0);
            station.constants.push_back({names[c], record->amplitude[c] * scale, phase});
        }
        stations.push_back(std::move(station));
    }
    close_tide_db();
    return stations;
}

} // namespace

// The installed set does not change while the program runs, and reopening a file in one process has crashed
// inside libtcd (seen in the sanitizer build): each file is read once.
std::optional<std::vector<TideStation>> ReadStationFile(const QString& file, std::string* error)
{
    static std::map<QString, std::vector<TideStation>> read;
    std::lock_guard lock(TcdMutex());
    if (auto it = read.find(file); it != read.end())
        return it->second;
    std::optional<std::vector<TideStation>> stations = ReadWithLibrary(file, error);
    if (stations)
        read.emplace(file, *stations);
    return stations;
}

} // namespace ce::tide
