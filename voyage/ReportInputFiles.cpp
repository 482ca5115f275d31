/*
 * Parses the line-based files that the report code hands to its generators. Lines cuts the bytes
 * into lines and LineAt picks one by position, giving an empty text past the end, so short files
 * need no special handling. Rows of waypoints and points start at the fifth line and are cut at
 * '|' by Fields. ReadFirstLine uses the same splitting for serial and error files.
 */
#include "voyage/ReportInputFiles.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLaneLimitNm = 100.0;

std::vector<std::string> Lines(const QByteArray& bytes)
{
    std::vector<std::string> lines;
    // "a\r\nb\r\n" splits into "a", "b" and an empty rest, which is dropped below; plain LF files
    // work as well.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line.toStdString());
    }
    // The last line end leaves nothing behind it.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string LineAt(const std::vector<std::string>& lines, std::size_t i)
{
    return i < lines.size() ? lines[i] : std::string();
}

// A closing bar adds no field: "12|34|" gives two. Empty fields between bars are kept, so later
// positions do not shift.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t bar = line.find('|'); bar != std::string::npos; bar = line.find('|', from)) {
        fields.push_back(line.substr(from, bar - from));
        from = bar + 1;
    }
    if (from < line.size())
        fields.push_back(line.substr(from));
    return fields;
}

} // namespace

bool ReadFirstLine(const QString& path, std::string& line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Only a file of zero bytes fails here; one holding just a line end succeeds with an empty
    // line.
    if (bytes.isEmpty())
        return false;
    line = LineAt(Lines(bytes), 0);
    return true;
}

TReportRouteData ParseRouteReportFile(const QByteArray& bytes)
{
    const std::vector<std::string> lines = Lines(bytes);
    TReportRouteData data;
    data.Title = LineAt(lines, 0);
    data.Created = LineAt(lines, 1);
    data.TotalDistance = LineAt(lines, 2);
    data.TotalTime = LineAt(lines, 3);
    for (std::size_t i = 4; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        std::vector<std::string> f = Fields(lines[i]);
        // Pads a short row with empty fields and cuts a long one, so f[0] to f[10] exist.
        f.resize(11);
        data.Waypoints.push_back(
            {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], UnescapeReportNote(f[10])});
    }
    return data;
}

ChartsReportConfig ParseChartsConfigFile(const QByteArray& bytes)
{
    const std::vector<std::string> lines = Lines(bytes);
    ChartsReportConfig config;
    config.shipName = LineAt(lines, 0);
    config.mmsiText = LineAt(lines, 1);
    config.database = LineAt(lines, 2);
    config.encRoot = LineAt(lines, 3);
    config.serial = LineAt(lines, 4);
    // Only the exact words "all" and "coverage" switch the options off; a missing line leaves them
    // on.
    config.officialOnly = LineAt(lines, 5) != "all";
    config.allScales = LineAt(lines, 6) != "coverage";
    return config;
}

ChartsReportRoute ParseChartsRouteFile(const QByteArray& bytes)
{
    const std::vector<std::string> lines = Lines(bytes);
    ChartsReportRoute route;
    route.title = LineAt(lines, 0);
    route.from = LineAt(lines, 1);
    route.to = LineAt(lines, 2);
    QByteArray lane = QByteArray::fromStdString(LineAt(lines, 3));
    lane.replace(',', '.');
    bool ok = false;
    const double nm = lane.toDouble(&ok);
    route.maxLane = ok && std::isfinite(nm) ? std::clamp(nm, 0.0, kLaneLimitNm) : 0.0;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        if (f.size() < 2)
            continue;
        bool latOk = false, lonOk = false;
        const int lat = QByteArray::fromStdString(f[0]).toInt(&latOk);
        const int lon = QByteArray::fromStdString(f[1]).toInt(&lonOk);
        // A row counts only if both numbers parse. The file has latitude first, the pair longitude
        // first.
        if (latOk && lonOk)
            route.points.emplace_back(lon, lat);
    }
    return route;
}
