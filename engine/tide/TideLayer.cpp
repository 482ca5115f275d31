/*
 * Turns tide stations into the point objects of a chart database's tide layer. WriteTideLayer
 * collects the bounds of the database's charts, converts each station's position to engine units,
 * drops stations outside the charts and hands the rest to WritePointLayer with the attributes that
 * TideStationAttributes builds. WriteTideLayerFromInstalledSet feeds it the stations of the
 * installed file.
 */
#include "engine/tide/TideLayer.h"

#include "engine/store/ChartStore.h"
#include "engine/store/PointLayer.h"
#include "engine/tide/StationConstants.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace ce {

namespace {

constexpr std::int32_t kClassTideStationTideLayer = 53362;
constexpr std::int32_t kClassHarmonicStreamStation = 53363;
constexpr std::int32_t kAttributeOrientation = 117; // ORIENT
constexpr double kUnitsPerDegree = kEngineUnitsPer90Degrees / 90.0;

std::int32_t UnitsTideLayer(double degrees)
{
    return static_cast<std::int32_t>(std::lround(degrees * kUnitsPerDegree));
}

// Edges count as inside. A rectangle whose west exceeds its east crosses the 180 degree meridian,
// so either side is enough: 170 to -170 holds both 175 and -175.
bool Inside(const GeoRect& r, const GeoPoint& p)
{
    const bool lon =
        r.west <= r.east ? (p.lon >= r.west && p.lon <= r.east) : (p.lon >= r.west || p.lon <= r.east);
    return lon && p.lat >= r.south && p.lat <= r.north;
}

// Hours to add to the station's local (standard) time for GMT; 0 for an unknown zone.
double ZoneHours(const std::string& zone)
{
    const QTimeZone tz(QByteArray::fromStdString(zone));
    if (!tz.isValid())
        return 0.0;
    // The sign is reversed because Qt counts offsets east of UTC as positive: a zone at UTC-9
    // yields +9. Daylight saving is left out, and the standard offset is the one in force today.
    return -tz.standardTimeOffset(QDateTime::currentDateTimeUtc()) / 3600.0;
}

std::u16string Text(const std::string& s)
{
    return QString::fromStdString(s).toStdU16String();
}

} // namespace

BlobAttributes TideStationAttributes(const tide::TideStation& s)
{
    tide::StationConstants constants{s.datumOffset, s.floodDirection, s.ebbDirection, s.constants};
    BlobAttributes attributes = {
        {tide::kAttributeObjectName, Variant::Bstr(Text(s.name))},
        {tide::kAttributeTimeZone, Variant::R8(ZoneHours(s.timeZone))},
        {tide::kAttributeHarmonicConstants, Variant::Bstr(Text(tide::EncodeStationConstants(constants)))},
    };
    // The flood direction turns the stream arrow the chart draws at the station.
    if (s.stream && s.floodDirection >= 0.0)
        attributes.push_back({kAttributeOrientation, Variant::R8(s.floodDirection)});
    return attributes;
}

int WriteTideLayer(ChartStore& store, const std::vector<tide::TideStation>& stations, std::string* error)
{
    // The tide layer's own dataset must not count as a chart, or its old bounds could keep
    // stations in that no real chart covers.
    std::vector<GeoRect> charts;
    for (const GUID& key : store.CurrentDatasetKeys()) {
        const std::optional<DatasetRow> row = store.DatasetByKey(key);
        if (row && row->layer == 0 && row->cell != kTideLayerCell)
            charts.push_back(row->bounds);
    }
    std::vector<PointLayerObject> objects;
    for (const tide::TideStation& s : stations) {
        const GeoPoint position{UnitsTideLayer(s.longitude), UnitsTideLayer(s.latitude)};
        // A flag rather than a write per match, so a station covered by several overlapping charts
        // is stored once.
        bool inside = false;
        for (const GeoRect& r : charts)
            inside = inside || Inside(r, position);
        if (!inside)
            continue;
        PointLayerObject o;
        o.objl = s.stream ? kClassHarmonicStreamStation : kClassTideStationTideLayer;
        o.position = position;
        o.attributes = TideStationAttributes(s);
        objects.push_back(std::move(o));
    }
    return WritePointLayer(
        store,
        {kTideLayerCell, kTideLayerCode, "Tide Information", "Tide stations and tidal stream stations"},
        objects, error);
}

int WriteTideLayerFromInstalledSet(ChartStore& store, std::string* error)
{
    const QString file = tide::DefaultStationFile();
    if (file.isEmpty())
        return 0;
    // Null means the read failed, with the reason already in *error; that becomes -1, unlike the 0
    // for no installed file.
    const auto stations = tide::ReadStationFile(file, error);
    if (!stations)
        return -1;
    return WriteTideLayer(store, *stations, error);
}

} // namespace ce
