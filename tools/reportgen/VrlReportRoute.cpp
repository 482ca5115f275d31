// The route report generator: the waypoint table of route.rpd.
#include "GeneratorMain.h"

#include "platform/win/Cp1252.h"
#include "voyage/ReportInputFiles.h"

#include <QFile>

namespace {

QString Text(const std::string& s)
{
    return FromCp1252(s);
}

// Copies the parsed texts into the document without computing anything: distances, leg times and
// totals appear as the file gives them. Both failing returns come before `doc` is touched.
bool BuildRoute(const QString& data, ReportDocument& doc, QString& error)
{
    QFile file(data + QStringLiteral("/route.rpd"));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Route data file is missing.");
        return false;
    }
    // At most 16 MiB are read; the rest of a longer file never reaches the parser.
    const TReportRouteData route = ParseRouteReportFile(file.read(16 * 1024 * 1024));
    // A file that yields no waypoints is an error, so a finished report has at least one table
    // row.
    if (route.Waypoints.empty()) {
        error = QStringLiteral("No route to report.");
        return false;
    }
    doc.title = route.Title.empty() ? QStringLiteral("Route report") : Text(route.Title);
    doc.heading << QStringLiteral("Created: %1").arg(Text(route.Created));
    doc.columns = {QStringLiteral("WP"),   QStringLiteral("Latitude"), QStringLiteral("Longitude"),
                   QStringLiteral("Dist"), QStringLiteral("Brg"),      QStringLiteral("Spd"),
                   QStringLiteral("Lane"), QStringLiteral("Turn"),     QStringLiteral("Delay"),
                   QStringLiteral("Leg time")};
    // Ten widths for the ten captions, adding up to 11.6. A new column needs an entry here, in the
    // captions and in the row cells, at the same position.
    doc.widths = {0.6, 2.0, 2.1, 0.9, 1.0, 0.8, 0.8, 0.8, 0.8, 1.8};
    // The notes are not a column: they go into the row's note, which is laid out below it.
    for (const TReportRouteWP& w : route.Waypoints)
        doc.rows.push_back({{Text(w.Number), Text(w.Lat), Text(w.Lon), Text(w.Dist), Text(w.Brg), Text(w.Spd),
                             Text(w.Lane), Text(w.Turn), Text(w.Delay), Text(w.LegTime)},
                            Text(w.Notes)});
    doc.closing << QStringLiteral("Total distance: %1 NM").arg(Text(route.TotalDistance))
                << QStringLiteral("Total time: %1").arg(Text(route.TotalTime));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return GeneratorMain(argc, argv, "VrlReportRoute", "Route", BuildRoute);
}
