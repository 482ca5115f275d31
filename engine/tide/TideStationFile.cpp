// libtcd keeps one open file in global state, so every use goes through one lock. It also reads a byte past
// the buffers it allocates (valgrind shows it on Debian's own set): harmless where the C library's allocator
// keeps room after every block, a crash under the sanitizers when a block ends a mapped page. So the library
// is loaded in a link namespace of its own, with its own C library and allocator.
#include "engine/tide/TideStationFile.h"

#include "engine/tide/SubordinateStation.h"

#include <tcd.h>

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace ce::tide {

namespace {

std::mutex& TcdMutex()
{
    static std::mutex m;
    return m;
}

constexpr double kFeet = 0.3048;

// The library's entry points, found in its own namespace; all null when it cannot be loaded.
struct TcdLibrary {
    decltype(&open_tide_db) open = nullptr;
    decltype(&close_tide_db) close = nullptr;
    decltype(&get_tide_db_header) header = nullptr;
    decltype(&get_constituent) constituent = nullptr;
    decltype(&get_speed) speed = nullptr;
    decltype(&read_tide_record) record = nullptr;
    decltype(&get_level_units) levelUnits = nullptr;
    decltype(&get_tzfile) tzfile = nullptr;
};

template <typename F>
void Find(void* handle, const char* name, F& f)
{
    f = reinterpret_cast<F>(dlsym(handle, name));
}

// Loaded once, kept for the life of the process.
const TcdLibrary* Tcd()
{
    static const std::optional<TcdLibrary> library = []() -> std::optional<TcdLibrary> {
        void* handle = dlmopen(LM_ID_NEWLM, "libtcd.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return std::nullopt;
        TcdLibrary l;
        Find(handle, "open_tide_db", l.open);
        Find(handle, "close_tide_db", l.close);
        Find(handle, "get_tide_db_header", l.header);
        Find(handle, "get_constituent", l.constituent);
        Find(handle, "get_speed", l.speed);
        Find(handle, "read_tide_record", l.record);
        Find(handle, "get_level_units", l.levelUnits);
        Find(handle, "get_tzfile", l.tzfile);
        if (!l.open || !l.close || !l.header || !l.constituent || !l.speed || !l.record || !l.levelUnits ||
            !l.tzfile)
            return std::nullopt;
        return l;
    }();
    return library ? &*library : nullptr;
}

// Phases of a station are given for the meridian of its zone offset (hours and minutes as hhmm);
// the predictor wants them for Greenwich.
double ZoneHoursTideStationFile(std::int32_t hhmm)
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
    const TcdLibrary* tcd = Tcd();
    if (!tcd) {
        if (error)
            *error = "cannot load libtcd to read " + file.toStdString();
        return std::nullopt;
    }
    QByteArray path = QFile::encodeName(file);
    if (!QFileInfo(file).isFile() || !tcd->open(path.data())) {
        if (error)
            *error = "cannot read the harmonic constants file " + file.toStdString();
        return std::nullopt;
    }
    const DB_HEADER_PUBLIC header = tcd->header();
    std::vector<std::string> names;
    std::vector<double> speeds;
    for (std::uint32_t c = 0; c < header.constituents; ++c) {
        names.emplace_back(tcd->constituent(static_cast<NV_INT32>(c)));
        speeds.push_back(tcd->speed(static_cast<NV_INT32>(c)));
    }
    std::map<std::string, double> speedByName;
    for (std::size_t c = 0; c < names.size(); ++c)
        speedByName.emplace(names[c], speeds[c]);
    std::vector<TideStation> stations;
    std::map<std::int32_t, std::size_t> referenceIndex; // record number -> index in stations
    struct Subordinate {
        TideStation station; // name, place, zone and directions
        std::int32_t reference = -1;
        StationOffsets offsets;
    };
    std::vector<Subordinate> subordinates;
    auto record = std::make_unique<TIDE_RECORD>();
    for (std::uint32_t n = 0; n < header.number_of_records; ++n) {
        if (tcd->record(static_cast<NV_INT32>(n), record.get()) < 0)
            continue;
        if (record->header.record_type != REFERENCE_STATION &&
            record->header.record_type != SUBORDINATE_STATION)
            continue;
        TideStation station;
        station.name = record->header.name;
        station.latitude = record->header.latitude;
        station.longitude = record->header.longitude;
        const std::string units = tcd->levelUnits(record->level_units);
        station.stream = units.find("knots") != std::string::npos;
        const double scale = units == "feet" ? kFeet : 1.0;
        std::string zone = tcd->tzfile(record->header.tzfile);
        if (!zone.empty() && zone.front() == ':')
            zone.erase(0, 1);
        station.timeZone = zone;
        if (station.stream && record->min_direction >= 0 && record->min_direction < 361 &&
            record->max_direction >= 0 && record->max_direction < 361) {
            station.floodDirection = record->max_direction;
            station.ebbDirection = record->min_direction;
        }
        if (record->header.record_type == SUBORDINATE_STATION) {
            // A multiplier of 0 is one not given.
            const auto multiplier = [](float m) { return m == 0.0f ? 1.0 : static_cast<double>(m); };
            Subordinate s{std::move(station),
                          record->header.reference_station,
                          {OffsetHours(record->max_time_add), OffsetHours(record->min_time_add),
                           record->max_level_add * scale, record->min_level_add * scale,
                           multiplier(record->max_level_multiply), multiplier(record->min_level_multiply)}};
            subordinates.push_back(std::move(s));
            continue;
        }
        station.datumOffset = record->datum_offset * scale;
        const double zoneHours = ZoneHoursTideStationFile(record->zone_offset);
        for (std::uint32_t c = 0; c < header.constituents; ++c) {
            if (record->amplitude[c] == 0.0f)
                continue;
            const double phase = std::fmod(record->epoch[c] - speeds[c] * zoneHours + 720.0, 360.0);
            station.constants.push_back({names[c], record->amplitude[c] * scale, phase});
        }
        referenceIndex[record->header.record_number] = stations.size();
        stations.push_back(std::move(station));
    }
    tcd->close();
    for (const Subordinate& s : subordinates) {
        const auto it = referenceIndex.find(s.reference);
        if (it == referenceIndex.end())
            continue;
        const TideStation& reference = stations[it->second];
        // A current station offset from a tide station (or the reverse) has no meaningful constants.
        if (reference.stream != s.station.stream)
            continue;
        TideStation station = OffsetStation(reference, s.offsets, speedByName);
        station.name = s.station.name;
        station.latitude = s.station.latitude;
        station.longitude = s.station.longitude;
        station.timeZone = s.station.timeZone;
        station.reference = reference.name;
        if (s.station.floodDirection >= 0.0) {
            station.floodDirection = s.station.floodDirection;
            station.ebbDirection = s.station.ebbDirection;
        }
        stations.push_back(std::move(station));
    }
    return stations;
}

} // namespace

// The installed set does not change while the program runs: each file is read once.
std::shared_ptr<const std::vector<TideStation>> ReadStationFile(const QString& file, std::string* error)
{
    static std::map<QString, std::shared_ptr<const std::vector<TideStation>>> read;
    std::lock_guard lock(TcdMutex());
    if (auto it = read.find(file); it != read.end())
        return it->second;
    std::optional<std::vector<TideStation>> stations = ReadWithLibrary(file, error);
    if (!stations)
        return nullptr;
    auto shared = std::make_shared<const std::vector<TideStation>>(std::move(*stations));
    read.emplace(file, shared);
    return shared;
}

} // namespace ce::tide
