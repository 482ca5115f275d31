// The chart update status report generator: the cells of the chart database config.chd names, with their
// editions and updates, all of them or those along route.chd's route.
#include "GeneratorMain.h"

#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/Cp1252.h"
#include "voyage/ReportInputFiles.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Caps the read of each input file at 16 MiB: QFile::read returns at most this many bytes, so a
// longer file reaches its parser cut short and is not refused.
constexpr qint64 kInputLimit = 16 * 1024 * 1024;

QString Text(const std::string& s)
{
    return FromCp1252(s);
}

// Puts dashes into an eight-character date: "20260304" becomes "2026-03-04". A value of another
// length, an empty one included, is shown as it stands, and the characters are not checked to be
// digits.
QString Date(const std::string& ccyymmdd)
{
    if (ccyymmdd.size() != 8)
        return Text(ccyymmdd);
    return Text(ccyymmdd.substr(0, 4) + "-" + ccyymmdd.substr(4, 2) + "-" + ccyymmdd.substr(6, 2));
}

// The route's extent widened by its widest lane, in engine units.
GeoRect RouteRect(const ChartsReportRoute& route)
{
    // The box starts inside out, so the first point sets all four sides. The caller must pass a
    // route with at least one point; BuildCharts drops an empty one before it gets here.
    GeoRect r{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
              std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    for (const auto& [lon, lat] : route.points) {
        r.west = std::min(r.west, lon);
        r.east = std::max(r.east, lon);
        r.south = std::min(r.south, lat);
        r.north = std::max(r.north, lat);
    }
    // Dividing by 60 takes the lane as minutes of arc: a lane of 0.5 widens the box by about
    // 0.0083 degrees on each side.
    const std::int64_t lane = deg2nrm(route.maxLane / 60.0);
    // Adds in 64 bits and clamps, so a side close to the limit of the 32-bit range stops there
    // instead of wrapping round to the far end.
    const auto widen = [](std::int32_t v, std::int64_t by) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v + by, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    };
    r.west = widen(r.west, -lane);
    r.south = widen(r.south, -lane);
    r.east = widen(r.east, lane);
    r.north = widen(r.north, lane);
    return r;
}

// The comparisons include equality, so boxes that only share an edge or a corner count as meeting.
bool Meets(const GeoRect& a, const GeoRect& b)
{
    return a.west <= b.east && b.west <= a.east && a.south <= b.north && b.south <= a.north;
}

// The order matters: a row with both flags set reads "Withdrawn".
QString Status(const ce::DatasetRow& c)
{
    if (c.status & ce::kDatasetWithdrawn)
        return QStringLiteral("Withdrawn");
    if (c.status & ce::kDatasetNewerEdition)
        return QStringLiteral("New edition available");
    return QStringLiteral("Up to date");
}

// Reads the inputs, opens the database, filters its cells and only then fills the document, so
// each failing return leaves `doc` untouched and `error` set.
bool BuildCharts(const QString& data, ReportDocument& doc, QString& error)
{
    QFile configFile(data + QStringLiteral("/config.chd"));
    if (!configFile.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Charts report configuration file is missing.");
        return false;
    }
    const ChartsReportConfig config = ParseChartsConfigFile(configFile.read(kInputLimit));
    std::optional<ChartsReportRoute> route;
    // The route is optional, unlike the configuration: a file that cannot be opened or holds no
    // points leaves `route` unset, and the report covers the whole database.
    if (QFile routeFile(data + QStringLiteral("/route.chd")); routeFile.open(QIODevice::ReadOnly)) {
        route = ParseChartsRouteFile(routeFile.read(kInputLimit));
        if (route->points.empty())
            route.reset();
    }
    const auto installed = ce::DatabaseRegistry::Find(config.database);
    if (!installed) {
        error = QStringLiteral("Chart database '%1' is not installed.").arg(Text(config.database));
        return false;
    }
    std::string why;
    const auto store = ce::ChartStore::Open(installed->folder, false, &why);
    if (!store) {
        error = QStringLiteral("Chart database '%1' cannot be read: %2").arg(Text(config.database), Text(why));
        return false;
    }
    std::vector<ce::DatasetRow> cells;
    // The empty box is never compared, because the filter below tests `!route` before it calls
    // Meets.
    const GeoRect along = route ? RouteRect(*route) : GeoRect{};
    for (const GUID& key : store->CurrentDatasetKeys())
        if (const auto row = store->DatasetByKey(key); row && row->layer == 0 && (!route || Meets(row->bounds, along)))
            cells.push_back(*row);
    if (!config.allScales) {
        // Coverage only: a cell drops out where a cell of a larger scale band covers the same ground.
        std::vector<ce::DatasetRow> best;
        // The band must be strictly larger, so a cell never removes itself or another of its own
        // band. One single cell must contain the whole box: a band 3 cell spanning 0 to 10 drops
        // out under a band 4 cell spanning -5 to 20, but stays if that one ends at 8.
        for (const ce::DatasetRow& c : cells)
            if (std::none_of(cells.begin(), cells.end(), [&](const ce::DatasetRow& o) {
                    return o.usageBand > c.usageBand && o.bounds.west <= c.bounds.west &&
                           o.bounds.east >= c.bounds.east && o.bounds.south <= c.bounds.south &&
                           o.bounds.north >= c.bounds.north;
                }))
                best.push_back(c);
        // Replaced only after the loop, so every cell was compared with the full list.
        cells = std::move(best);
    }
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.cell < b.cell; });
    const QString kind = config.officialOnly ? QStringLiteral("ENC") : QStringLiteral("chart");
    doc.title = route ? QStringLiteral("Route filtered %1 update status report").arg(kind)
                      : QStringLiteral("Full %1 update status report").arg(kind);
    doc.heading << QStringLiteral("Vessel: %1, %2").arg(Text(config.shipName), Text(config.mmsiText))
                << QStringLiteral("Chart database: %1").arg(Text(config.database));
    if (!config.serial.empty())
        doc.heading << QStringLiteral("Exchange set serial: %1").arg(Text(config.serial));
    doc.heading << QStringLiteral("Cells: %1, %2")
                       .arg(config.officialOnly ? QStringLiteral("official only") : QStringLiteral("all"),
                            config.allScales ? QStringLiteral("all scales") : QStringLiteral("best coverage"));
    if (route) {
        doc.heading << QStringLiteral("Route: %1").arg(Text(route->title));
        if (!route->from.empty() || !route->to.empty())
            doc.heading << QStringLiteral("From %1 to %2").arg(Text(route->from), Text(route->to));
    }
    doc.columns = {QStringLiteral("Cell"),        QStringLiteral("Edition"), QStringLiteral("Issue date"),
                   QStringLiteral("Update"),      QStringLiteral("Update date"), QStringLiteral("Scale"),
                   QStringLiteral("Status")};
    // One relative width for each caption, in the same order as the row cells below. They add up
    // to 9.6, so Status takes 2.2 / 9.6, about 23 % of the table.
    doc.widths = {1.6, 0.9, 1.4, 0.9, 1.4, 1.2, 2.2};
    for (const ce::DatasetRow& c : cells)
        doc.rows.push_back({{Text(c.cell), QString::number(c.edition), Date(c.issueDate),
                             QString::number(c.updateNumber), Date(c.applicationDate),
                             QStringLiteral("1:%1").arg(c.compilationScale), Status(c)},
                            {}});
    // Counted after the filters. A report without any matching cell still succeeds and closes with
    // "0 cells".
    doc.closing << QStringLiteral("%1 cells").arg(cells.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return GeneratorMain(argc, argv, "VrlReportCharts", "Charts", BuildCharts);
}
