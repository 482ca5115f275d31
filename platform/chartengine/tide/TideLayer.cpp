/*
 * Turns tide stations into one dataset of point features in the chart store. The bounds of the
 * current charts are gathered first, and only stations inside one of them are kept. Each kept
 * station carries its name, zone and encoded harmonic constants as attributes, and the finished
 * dataset replaces the earlier one as a whole. The second entry point reads the stations from the
 * installed file and hands them to the first.
 */
#include "platform/chartengine/tide/TideLayer.h"

#include "platform/chartengine/store/ChartStore.h"
#include "platform/chartengine/store/DatasetRecord.h"
#include "platform/chartengine/store/MetricsBlob.h"
#include "platform/chartengine/store/ObjectId.h"
#include "platform/chartengine/tide/StationConstants.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace ce {

namespace {

constexpr std::int32_t kClassTideStation = 53362;
constexpr std::int32_t kClassHarmonicStreamStation = 53363;
constexpr double kUnitsPerDegree = kEngineUnitsPer90Degrees / 90.0;

// Rounds to the nearest unit, so negative coordinates are not pulled towards zero as a plain cast
// would do.
std::int32_t Units(double degrees)
{
    return static_cast<std::int32_t>(std::lround(degrees * kUnitsPerDegree));
}

// A rectangle with west greater than east crosses the 180 degree meridian. With west 170 and east
// -170, in degrees, 175 and -175 are inside and 0 is not. Points on an edge count as inside.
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
    // Qt gives seconds east of UTC, without daylight saving, so the sign is turned: 3600 for UTC+1
    // becomes -1.
    return -tz.standardTimeOffset(QDateTime::currentDateTimeUtc()) / 3600.0;
}

std::u16string Text(const std::string& s)
{
    return QString::fromStdString(s).toStdU16String();
}

} // namespace

// Returns the number of stations written, 0 when none lies on a chart, or -1 when the store fails.
int WriteTideLayer(ChartStore& store, const std::vector<tide::TideStation>& stations, std::string* error)
{
    std::vector<GeoRect> charts;
    // The tide layer's own cell is skipped, so stations written by an earlier run cannot count as
    // chart coverage.
    for (const GUID& key : store.CurrentDatasetKeys()) {
        const std::optional<DatasetRow> row = store.DatasetByKey(key);
        if (row && row->layer == 0 && row->cell != kTideLayerCell)
            charts.push_back(row->bounds);
    }
    DatasetWrite w;
    DatasetRow& d = w.dataset;
    d.cell = kTideLayerCell;
    d.key = MakeDatasetKey(d.cell);
    d.layer = kTideLayerCode;
    d.compilationScale = 0;
    bool first = true;
    std::uint32_t number = 0;
    for (const tide::TideStation& s : stations) {
        const GeoPoint position{Units(s.longitude), Units(s.latitude)};
        bool inside = false;
        for (const GeoRect& r : charts)
            inside = inside || Inside(r, position);
        if (!inside)
            continue;
        FeatureWrite f;
        // The number advances only for kept stations, so a station's id can change when the set of
        // charts or stations does.
        f.guid = MakeObjectGuid(0, ++number, 0, d.cell);
        f.objl = s.stream ? kClassHarmonicStreamStation : kClassTideStation;
        f.geomKind = 1;
        f.prim = 1;
        f.grup = 2;
        tide::StationConstants constants{s.datumOffset, s.floodDirection, s.ebbDirection, s.constants};
        BlobAttributes attributes{
            {tide::kAttributeObjectName, Variant::Bstr(Text(s.name))},
            {tide::kAttributeTimeZone, Variant::R8(ZoneHours(s.timeZone))},
            {tide::kAttributeHarmonicConstants, Variant::Bstr(Text(tide::EncodeStationConstants(constants)))},
        };
        f.attributes = EncodeAttributeList(attributes);
        MetricsGeometry g;
        g.type = kGeoMetricsNode;
        g.node.id = f.guid;
        g.node.position = position;
        f.metrics = EncodeMetrics(g);
        f.hasBounds = true;
        f.bounds = {position.lon, position.lat, position.lon, position.lat};
        // The first station sets the bounds outright, so the rectangle's initial value never
        // widens them.
        if (first) {
            d.bounds = f.bounds;
            first = false;
        } else {
            d.bounds.west = std::min(d.bounds.west, position.lon);
            d.bounds.south = std::min(d.bounds.south, position.lat);
            d.bounds.east = std::max(d.bounds.east, position.lon);
            d.bounds.north = std::max(d.bounds.north, position.lat);
        }
        w.features.push_back(std::move(f));
    }
    // With no station left, the earlier dataset is removed so that its stations do not linger.
    if (w.features.empty())
        return store.RemoveDataset(d.cell, error) ? 0 : -1;
    DatasetRecord record;
    record.bounds = d.bounds;
    record.layerCode = kTideLayerCode;
    record.auxiliaryMarker = 1; // not an official chart
    record.sourceFileName = d.cell;
    record.datasetFileName = d.cell;
    d.record = record.Encode();
    DatasetVersionRow v;
    v.cell = d.cell;
    v.key = MakeVersionKey(d.cell, 0);
    w.versions.push_back(v);
    if (!store.ReplaceDataset(w, error))
        return -1;
    return static_cast<int>(w.features.size());
}

// Without an installed file this returns 0 and leaves an existing layer untouched; a file that
// cannot be read gives -1.
int WriteTideLayerFromInstalledSet(ChartStore& store, std::string* error)
{
    const QString file = tide::DefaultStationFile();
    if (file.isEmpty())
        return 0;
    const std::optional<std::vector<tide::TideStation>> stations = tide::ReadStationFile(file, error);
    if (!stations)
        return -1;
    return WriteTideLayer(store, *stations, error);
}

} // namespace ce
