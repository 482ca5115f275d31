// Tide ports: the stations of a database's tide layer, the tide at the nearest of them and the station
// objects by identifier. Without a database that carries a tide layer, the stations of the installed
// harmonics set are the ports.
#include "chartengine/MapManager.h"

#include "chartengine/LayerObjects.h"
#include "chartengine/TideData.h"

#include "engine/ICMCLTidalHLW.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"
#include "engine/TideCalculators.h"
#include "engine/tide/InstalledTideStations.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"

#include <QDateTime>
#include <QString>

#include <cstring>
#include <limits>

namespace {

// Turns tide-station objects of layer 183 into a port list and answers for the port nearest a
// position. TakeTidePorts fills tidePorts_ from the first database that yields a station and
// remembers that database's name. FindTideObject uses the name to turn a port's identifier back
// into its object. While tidePorts_ is empty, the port list and the object lookup both switch to
// the installed stations, so identifiers are looked up in the source they came from.
// GetTideAtNearestPort joins the two and feeds the station to tideCalculator_.
constexpr std::int32_t kTideLayer = 183;
constexpr std::int32_t kAttributeName = 116;

// A 32-bit value of a byte array; false when the array is shorter.
bool ReadInt32(SAFEARRAY* array, std::size_t offset, std::int32_t* value)
{
    // The whole value must fit: offset 28 needs an array of at least 32 bytes.
    if (!array || array->data.size() < offset + 4)
        return false;
    std::memcpy(value, array->data.data() + offset, 4);
    return true;
}

// Frees the metrics array on every way out of the visiting callback, including when the blob turns
// out too short.
struct ArrayGuard {
    SAFEARRAY* array = nullptr;
    ~ArrayGuard()
    {
        if (array)
            SafeArrayDestroy(array);
    }
};

// The installed set's stations as tide ports.
std::vector<TMapTidePort> InstalledPorts()
{
    std::vector<TMapTidePort> ports;
    for (const ce::tide::InstalledTidePort& p : ce::tide::InstalledTidePorts()) {
        TMapTidePort port;
        port.position[0] = p.position.lon;
        port.position[1] = p.position.lat;
        port.id = p.id;
        ports.push_back(port);
    }
    return ports;
}

} // namespace

bool TideDataAvailable(const MapManager& manager)
{
    // The installed set counts only while a database is open, which matches FindTideObject finding
    // nothing without databases.
    return manager.TideDataFlag() || (!manager.Databases().empty() && ce::tide::InstalledSetPresent());
}

HRESULT MapManager::LoadTidePorts(IGeoDatabase* own)
{
    return VisitLayerObjects(own, kTideLayer, [this](IGeoObject* object, std::int32_t code) {
        if (code != kClassTideStation)
            return S_OK;
        TMapTidePort port;
        // A station whose identifier cannot be read is still listed, with an all-zero identifier.
        if (FAILED(object->GetGuid(&port.id)))
            port.id = GUID{};
        std::int32_t kind = 0;
        ArrayGuard metrics;
        if (SUCCEEDED(object->GetGeometryType(&kind)) && kind == 1 &&
            SUCCEEDED(object->GetMetricsBlob(&metrics.array))) {
            // Longitude is at byte 24 and latitude at byte 28. If either is out of reach both
            // become 0, so no port keeps half a position.
            if (!ReadInt32(metrics.array, 24, &port.position[0]) ||
                !ReadInt32(metrics.array, 28, &port.position[1]))
                port.position[0] = port.position[1] = 0;
        }
        tidePorts_.push_back(port);
        return S_OK;
    });
}

void MapManager::TakeTidePorts(const TMapGeoDatabase& entry)
{
    // The first database with stations wins; ports of several databases are never mixed, because
    // only one name is kept for the lookup.
    if (!tidePorts_.empty() || !entry.ownDatabase)
        return;
    LoadTidePorts(entry.ownDatabase.Get());
    // The number of ports decides, not the result of the load, so a database without stations
    // leaves the way open for the next one.
    if (!tidePorts_.empty()) {
        tideDatabaseName_ = entry.name;
        tideDataFlag_ = true;
    }
}

// Returns 1 with a reference the caller must release, or 0 with the pointer set to null.
int MapManager::FindTideObject(const GUID& id, IGeoObject** object)
{
    if (!object)
        return 0;
    *object = nullptr;
    if (databases_.empty())
        return 0;
    if (tidePorts_.empty()) {
        *object = ce::tide::InstalledTideStation(id).Detach();
        return *object ? 1 : 0;
    }
    for (const TMapGeoDatabase& entry : databases_) {
        if (entry.name != tideDatabaseName_ || !entry.ownDatabase)
            continue;
        RefPtr<IGeoObject> found;
        if (FAILED(entry.ownDatabase->GetObject(id, found.Put())) || !found)
            continue;
        std::int32_t code = -1;
        // An object with this identifier but of another class ends the search instead of passing
        // for a station.
        if (FAILED(found->GetClassCode(&code)) || code != kClassTideStation)
            return 0;
        *object = found.Detach();
        return 1;
    }
    return 0;
}

// Unlike FindTideObject this asks the databases in list order, whatever their name or the object's
// class, and the first hit wins.
int MapManager::FindChartObject(const GUID& id, IGeoObject** object)
{
    if (!object)
        return 0;
    *object = nullptr;
    for (const TMapGeoDatabase& entry : databases_) {
        RefPtr<IGeoObject> found;
        if (entry.ownDatabase && SUCCEEDED(entry.ownDatabase->GetObject(id, found.Put())) && found) {
            *object = found.Detach();
            return 1;
        }
    }
    return 0;
}

// The outputs are written only after every step has succeeded, so a result of 0 leaves them
// untouched. On 1 the caller owns the name and frees it with delete[].
int MapManager::GetTideAtNearestPort(const GeoPoint& position, GUID* portId, char** portName, double* value,
                                     GeoPoint* portPosition)
{
    if (!portId || !portName || !value || !tideCalculator_ || databases_.empty())
        return 0;
    // Built once, on the first call that gets this far, and kept for the life of the process.
    static const std::vector<TMapTidePort> installed = InstalledPorts();
    const std::vector<TMapTidePort>& ports = tidePorts_.empty() ? installed : tidePorts_;
    if (ports.empty())
        return 0;
    const TMapTidePort* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const TMapTidePort& port : ports) {
        const GeoPoint at{port.position[0], port.position[1]};
        double distance = 0.0, azimuth = 0.0;
        InvPosComputation(&position, &at, &distance, &azimuth, 0);
        // With equal distances the later port in the list wins.
        if (distance <= best) {
            best = distance;
            nearest = &port;
        }
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QTime time = now.time();
    // The time set below is UTC, so the calculator has to take it as GMT.
    tideCalculator_->SetInputTimeGMT(1);
    tideCalculator_->SetOutputTimeGMT(1);
    // The time of day goes in as decimal hours: 13:30:36 becomes 13 + 0.5 + 0.01 = 13.51.
    if (FAILED(tideCalculator_->SetDateTime(now.date().year(), now.date().month(), now.date().day(),
                                            time.hour() + time.minute() / 60.0 + time.second() / 3600.0)))
        return 0;
    RefPtr<IGeoObject> station;
    if (!FindTideObject(nearest->id, station.Put()))
        return 0;
    RefPtr<IGeoAttribute> attribute;
    Variant name;
    // A station without a text name gives no result, even if its height could be computed.
    if (FAILED(station->GetAttribute(kAttributeName, attribute.Put())) || !attribute ||
        FAILED(attribute->GetValue(&name)) || name.vt != VT_BSTR)
        return 0;
    double height = 0.0;
    if (FAILED(tideCalculator_->SetStation(station.Get())) || FAILED(tideCalculator_->GetHeight(&height)))
        return 0;
    const std::string text = QString::fromStdU16String(name.bstrVal).toStdString();
    *portName = new char[text.size() + 1];
    // The length is in UTF-8 bytes and the extra one is the terminator: "Tromsø" has 6 letters, 7
    // bytes, and takes 8.
    std::memcpy(*portName, text.c_str(), text.size() + 1);
    *portId = nearest->id;
    *value = height;
    if (portPosition)
        *portPosition = GeoPoint{nearest->position[0], nearest->position[1]};
    return 1;
}
