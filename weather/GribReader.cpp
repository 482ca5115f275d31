/*
 * Reads a GRIB file with ecCodes into one grid for each known parameter and moment. ReadGribFile
 * takes the messages in turn, skips those it has no table entry or valid time for, and decodes the
 * points of the rest. Wind arrives as separate U and V components, which CombineWind replaces by
 * speed and direction once the whole file is read, because the two may stand far apart. The grids
 * are indexed last and passed to the caller only on success.
 */
#include "weather/GribReader.h"

#include "common/DayCountDate.h"

#include <eccodes.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>

namespace {

// Ties an ecCodes short name to the class and metric stored in the grid. Several names may share
// one pair, as prmsl and msl do; the two then count as the same kind of field.
struct Param {
    const char* shortName;
    int paramClass;
    int metric;
};

// Metric -1 and -2: the U and V components of the wind, turned into speed and direction after reading.
constexpr int kWindU = -1;
// Negative metrics exist only while a file is being read; CombineWind removes every grid that
// still has one.
constexpr int kWindV = -2;

constexpr Param kParams[] = {
    {"prmsl", 1, 5},  {"msl", 1, 5},    {"2t", 3, 11},    {"10u", 4, kWindU}, {"10v", 4, kWindV},
    {"tp", 6, 18},    {"ci", 7, 21},    {"shts", 8, 25},  {"mdts", 8, 24},    {"mpts", 8, 28},
    {"shww", 9, 25},  {"mdww", 9, 24},  {"mpww", 9, 28},  {"swh", 10, 25},    {"mwd", 10, 24},
    {"mwp", 10, 28},  {"2d", 11, 11},   {"tcc", 12, 32},  {"sst", 13, 11},
};

// Returns a pointer into the constant table, or null for a parameter that is not kept.
const Param* FindParam(const std::string& name)
{
    for (const Param& p : kParams)
        if (name == p.shortName)
            return &p;
    return nullptr;
}

// Set as the missing value before decoding, then recognised by size. Half of it is the limit, so
// that a slightly rounded value still counts as missing.
constexpr double kMissing = 1.0e30;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
struct HandleDeleter {
    void operator()(codes_handle* h) const { codes_handle_delete(h); }
};

// A key that cannot be read gives an empty text, which matches no parameter, so the message is
// skipped.
std::string StringKey(codes_handle* h, const char* key)
{
    char buf[128] = {};
    size_t len = sizeof buf;
    if (codes_get_string(h, key, buf, &len) != CODES_SUCCESS)
        return {};
    return buf;
}

bool ValidTime(codes_handle* h, double& date)
{
    long ymd = 0, hm = 0;
    if (codes_get_long(h, "validityDate", &ymd) != CODES_SUCCESS ||
        codes_get_long(h, "validityTime", &hm) != CODES_SUCCESS)
        return false;
    // ecCodes gives date and time as decimal numbers: 20260314 and 1830 are split into 2026, 3, 14
    // and 18, 30.
    DateTimeParts p;
    p.year = static_cast<int>(ymd / 10000);
    p.month = static_cast<int>(ymd / 100 % 100);
    p.day = static_cast<int>(ymd % 100);
    p.hour = static_cast<int>(hm / 100);
    p.minute = static_cast<int>(hm % 100);
    return EncodeDayCountDate(p, date);
}

// False for a message whose points cannot be read.
bool ReadPoints(codes_handle* h, WeatherGrid& g)
{
    // The point count comes from the file and sets the size of three arrays of doubles, so it is
    // limited before anything is allocated. The position test below is written in the negative so
    // that NaN is refused too. Missing values become NaN in the grid.
    size_t n = 0;
    if (codes_get_size(h, "values", &n) != CODES_SUCCESS || n == 0 || n > 50'000'000)
        return false;
    codes_set_double(h, "missingValue", kMissing);
    std::vector<double> lats(n), lons(n), values(n);
    if (codes_grib_get_data(h, lats.data(), lons.data(), values.data()) != CODES_SUCCESS)
        return false;
    // Positions outside float range would not convert; a grid never holds them.
    for (size_t i = 0; i < n; ++i)
        if (!(std::abs(lats[i]) <= 1000.0) || !(std::abs(lons[i]) <= 1000.0))
            return false;
    g.lat.assign(lats.begin(), lats.end());
    g.lon.assign(lons.begin(), lons.end());
    g.value.resize(n);
    for (size_t i = 0; i < n; ++i)
        g.value[i] = std::abs(values[i]) >= kMissing * 0.5 || !std::isfinite(values[i])
                         ? std::numeric_limits<float>::quiet_NaN()
                         : static_cast<float>(values[i]);
    return true;
}

// Speed and direction (where the wind comes from, degrees) of each U and V pair of one moment.
void CombineWind(std::vector<WeatherGrid>& grids)
{
    std::vector<WeatherGrid> out;
    // Points into grids, so that vector must not grow or shrink until the pairs are formed; the
    // results wait in a list of their own.
    std::map<double, WeatherGrid*> vByTime;
    for (WeatherGrid& g : grids)
        if (g.paramClass == 4 && g.metric == kWindV)
            vByTime[g.time] = &g;
    for (WeatherGrid& g : grids) {
        if (g.paramClass != 4 || g.metric != kWindU)
            continue;
        // U and V belong together when their times are equal and they have the same number of
        // points. A component without a partner gives no wind and is removed below.
        auto v = vByTime.find(g.time);
        if (v == vByTime.end() || v->second->value.size() != g.value.size())
            continue;
        WeatherGrid speed, direction;
        speed.paramClass = direction.paramClass = 4;
        speed.metric = 15;
        direction.metric = 14;
        speed.shortName = "ws";
        direction.shortName = "wdir";
        speed.time = direction.time = g.time;
        speed.lat = direction.lat = g.lat;
        speed.lon = direction.lon = g.lon;
        speed.value.resize(g.value.size());
        direction.value.resize(g.value.size());
        for (size_t i = 0; i < g.value.size(); ++i) {
            // If either component is missing, its NaN carries through to both speed and direction.
            const double u = g.value[i], vv = v->second->value[i];
            speed.value[i] = static_cast<float>(std::hypot(u, vv));
            // The signs are reversed because the direction is where the wind comes from. U = 10
            // and V = 0 blows towards the east: atan2 gives -90, which becomes 270, west.
            double d = std::atan2(-u, -vv) * 180.0 / 3.14159265358979323846;
            if (d < 0)
                d += 360.0;
            direction.value[i] = static_cast<float>(d);
        }
        out.push_back(std::move(speed));
        out.push_back(std::move(direction));
    }
    std::erase_if(grids, [](const WeatherGrid& g) { return g.metric < 0; });
    for (WeatherGrid& g : out)
        grids.push_back(std::move(g));
}

} // namespace

const char* WeatherLoadErrorText(HRESULT code)
{
    // The codes lie above the range of a signed int, so they are compared as unsigned. An unlisted
    // code gives an empty text, not null.
    switch (static_cast<unsigned>(code)) {
    case 0xE0000001u: return "File is not found.";
    case 0xE0000002u: return "Corrupted or wrong format file.";
    case 0xE0000003u: return "The file data cannot be accessed.";
    case 0xE0000021u: return "The internal component processing the weather data cannot be created.";
    case 0xE0000024u: return "Wrong format of cyclones data.";
    case 0xE0000025u: return "Wrong point values in cyclones.";
    default: return "";
    }
}

HRESULT ReadGribFile(const std::string& path, std::vector<WeatherGrid>& grids,
                     const std::function<void(int)>& progress)
{
    // Cleared so that the value tested after a failed fopen does not stem from an earlier call.
    errno = 0;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return errno == ENOENT ? kWeatherFileNotFound : kWeatherFileNoAccess;
    std::fseek(file.get(), 0, SEEK_END);
    // The size serves just the progress figure. If it cannot be found, the file is still read,
    // without progress.
    const long size = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    // Some producers pack several fields (the wind's U and V) into one message.
    codes_grib_multi_support_on(nullptr);
    std::vector<WeatherGrid> read;
    int messages = 0;
    for (;;) {
        int err = 0;
        std::unique_ptr<codes_handle, HandleDeleter> h(
            codes_handle_new_from_file(nullptr, file.get(), PRODUCT_GRIB, &err));
        if (err != CODES_SUCCESS)
            return kWeatherFileCorrupt; // a damaged message refuses the whole file
        // No handle and no error means the end of the file.
        if (!h)
            break;
        ++messages;
        if (progress && size > 0)
            progress(static_cast<int>(100.0 * static_cast<double>(std::ftell(file.get())) / size));
        const Param* p = FindParam(StringKey(h.get(), "shortName"));
        WeatherGrid g;
        // Skipped messages have already been counted, so a file holding only unknown parameters
        // passes the first check after the loop and is refused by the second.
        if (!p || !ValidTime(h.get(), g.time))
            continue;
        g.paramClass = p->paramClass;
        g.metric = p->metric;
        g.shortName = p->shortName;
        // The first message of a parameter and moment wins (some files hold a field at several levels).
        bool seen = false;
        // The class, metric and time of the new grid must be set before this comparison. It comes
        // before the points are read, so a repeated field costs no decoding.
        for (const WeatherGrid& r : read)
            seen = seen || SameField(r, g);
        if (seen)
            continue;
        if (!ReadPoints(h.get(), g))
            return kWeatherFileCorrupt;
        read.push_back(std::move(g));
    }
    if (messages == 0)
        return kWeatherFileCorrupt;
    CombineWind(read);
    // The list can also become empty in CombineWind, when the file held U or V without its
    // partner.
    if (read.empty())
        return kWeatherFileCorrupt;
    // Indexing has to follow CombineWind, which adds the speed and direction grids.
    for (WeatherGrid& g : read)
        g.BuildIndex();
    grids = std::move(read);
    return S_OK;
}
