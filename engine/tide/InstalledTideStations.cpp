/*
 * Turns the installed station file into a table held for the life of the process, and serves ports
 * and chart objects from it. The first call that needs the table reads the file, skips the stream
 * stations and gives each remaining one an identifier, a position and its attributes. The port
 * list is a copy of part of that table, while a station object only refers to its entry, so the
 * table must not change once filled. A lookup by identifier goes back through the same table,
 * which makes the identifiers in the port list the keys for getting objects.
 */
#include "engine/tide/InstalledTideStations.h"

#include "engine/HandOut.h"
#include "engine/core/GeoObject.h"
#include "engine/store/ObjectId.h"
#include "engine/tide/TideLayer.h"
#include "platform/com/ComObject.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace ce::tide {

namespace {

constexpr std::int32_t kClassTideStation = 53362;
// The cell name that marks the identifiers of these stations (no database holds such a cell).
constexpr const char* kInstalledCell = "HARMONIC";

// Callers get the port by itself; the attributes are reached only through a StationObject.
struct InstalledStation {
    InstalledTidePort port;
    BlobAttributes attributes;
};

// Rounds to the nearest engine unit, so west and south values are not biased towards zero as a
// plain cast would make them.
std::int32_t Units(double degrees)
{
    return static_cast<std::int32_t>(std::lround(degrees * (kEngineUnitsPer90Degrees / 90.0)));
}

const std::vector<InstalledStation>& Stations()
{
    static std::vector<InstalledStation> stations;
    static std::once_flag read;
    // Threads that arrive during the first read wait for it. The early returns also count as done,
    // so a file that is missing or unreadable at the first call leaves the set empty until the
    // process ends.
    std::call_once(read, [] {
        const QString file = DefaultStationFile();
        if (file.isEmpty())
            return;
        const auto all = ReadStationFile(file);
        if (!all)
            return;
        std::uint32_t number = 0;
        for (const TideStation& s : *all) {
            // Counted before stream stations are skipped, so the number is the station's place in
            // the file: a tide station after one stream station gets 2. Moving the increment below
            // the check, or reordering the file, changes the identifiers.
            ++number;
            if (s.stream)
                continue;
            InstalledStation station;
            station.port.id = MakeObjectGuid(0, number, 0, kInstalledCell);
            station.port.position = GeoPoint{Units(s.longitude), Units(s.latitude)};
            station.attributes = TideStationAttributes(s);
            stations.push_back(std::move(station));
        }
    });
    return stations;
}

// A station of the installed set: a point object of no dataset whose attributes are all it has.
class StationObject final : public ComObject<StationObject, IGeoObject> {
public:
    // Keeps a reference, so the argument must be an element of Stations(); a temporary would leave
    // it dangling.
    explicit StationObject(const InstalledStation& station) : station_(station) {}

    HRESULT GetGuid(GUID* guid) override
    {
        if (!guid)
            return E_POINTER;
        *guid = station_.port.id;
        return S_OK;
    }
    HRESULT GetMaster(IGeoObject** master) override { return HandOutNothing(master, S_FALSE); }
    HRESULT GetClassCode(std::int32_t* code) override
    {
        if (!code)
            return E_POINTER;
        *code = kClassTideStation;
        return S_OK;
    }
    HRESULT GetGeometryType(std::int32_t* type) override
    {
        if (!type)
            return E_POINTER;
        *type = 1;
        return S_OK;
    }
    HRESULT GetAttribute(std::int32_t code, IGeoAttribute** attribute) override
    {
        // The first attribute with the code wins if there are duplicates; a code the station lacks
        // is passed on as a null value.
        const auto it = std::find_if(station_.attributes.begin(), station_.attributes.end(),
                                     [code](const BlobAttribute& a) { return a.code == code; });
        return HandOutAttribute(attribute, code, it == station_.attributes.end() ? nullptr : &it->value);
    }
    HRESULT EnumAttributes(IEnumGeoAttributes**) override { return E_NOINTERFACE; }
    HRESULT EnumRelations(IEnumGeoObjectRelations**) override { return E_NOTIMPL; }
    HRESULT GetProperty(std::int32_t, Variant* value) override
    {
        // Cleared even though every property is refused, so the caller cannot go on with an old
        // value.
        if (value)
            value->Clear();
        return E_INVALIDARG;
    }
    HRESULT GetDataSet(IGeoDataSet** dataset) override { return HandOutNothing(dataset, S_FALSE); }
    HRESULT GetMetricsBlob(SAFEARRAY** blob) override { return HandOutNothing(blob, S_FALSE); }
    HRESULT GetGeometryDescription(SAFEARRAY** description) override
    {
        return HandOutNothing(description, S_FALSE);
    }
    HRESULT GetScreenMetrics(IGeoProjection*, const GeoRect*, TMapMetrics*) override { return S_FALSE; }

private:
    const InstalledStation& station_; // the stations live as long as the process
};

} // namespace

// Can be true while InstalledTidePorts() is empty, as the file may fail to read or hold only
// stream stations.
bool InstalledSetPresent()
{
    return !DefaultStationFile().isEmpty();
}

const std::vector<InstalledTidePort>& InstalledTidePorts()
{
    static const std::vector<InstalledTidePort> ports = [] {
        std::vector<InstalledTidePort> list;
        for (const InstalledStation& s : Stations())
            list.push_back(s.port);
        return list;
    }();
    return ports;
}

RefPtr<IGeoObject> InstalledTideStation(const GUID& id)
{
    // Tested before Stations() is touched, so asking about an ordinary database object does not
    // cause the station file to be read.
    if (CellNameOf(id) != kInstalledCell)
        return nullptr;
    for (const InstalledStation& s : Stations())
        if (s.port.id == id)
            return RefPtr<IGeoObject>(MakeComObject<StationObject>(s));
    return nullptr;
}

} // namespace ce::tide
