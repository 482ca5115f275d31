/*
 * Formats a route as a fixed-width text table and saves it to disk. WriteRouteReport turns away
 * routes that are not ready, makes the date line, gets the table from RouteReportText, then
 * converts the line ends and saves the result. RouteReportText fills the route's defaults, then
 * walks the waypoints, printing notes, position and leg figures while it sums distance and time.
 * The small helpers bring positions, times, notes and fixed-size name fields into the form the
 * table needs.
 */
#include "routes/RouteReport.h"

#include "common/GeoTexts.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/Cp1252.h"
#include "routes/RouteRecords.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kNoteLineWidth = 86;
constexpr int kMaxNoteLines = 11;

// A position text without its two inner blanks: " DD°MM.mmm'N" or "DDD°MM.mmm'E".
std::string PositionText(std::int32_t engineUnits, bool isLongitude)
{
    char text[kGeoTextSize];
    // Converts degrees to ten-thousandths of a minute: 1.5 degrees becomes 900000.
    FormatLatLon(static_cast<std::int32_t>(std::trunc(nrm2deg(engineUnits) * 600000.0)), text, isLongitude);
    std::string s(text);
    // The later blank goes first; erasing index 4 before it would shift the other one to index 11.
    if (s.size() > 12 && s[12] == ' ')
        s.erase(12, 1);
    if (s.size() > 4 && s[4] == ' ')
        s.erase(4, 1);
    return s;
}

std::string TimeText(float hours)
{
    char text[kGeoTextSize];
    std::string s = FormatTimeToGo(hours, 1.0f, text, false);
    std::erase(s, ' ');
    return s;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string::npos)
        return {};
    const std::size_t to = text.find_last_not_of(" \t\r\n");
    return text.substr(from, to - from + 1);
}

// A waypoint's notes as lines of at most 86 characters, long lines cut after 85, at most 11 of them.
void AppendNoteLines(std::string& out, const std::string& notes)
{
    std::string rest = Trimmed(notes);
    std::erase(rest, '\r');
    // Blank lines inside the notes are not printed but still use up one of the 11 turns.
    for (int lines = 0; !rest.empty() && lines < kMaxNoteLines; ++lines) {
        std::string line;
        const std::size_t lf = rest.find('\n');
        // A line feed counts only within the first 86 characters; otherwise the text is cut by
        // length. 200 characters without a line feed come out as 85, 85 and 30.
        if (lf != std::string::npos && lf < static_cast<std::size_t>(kNoteLineWidth)) {
            line = rest.substr(0, lf);
            rest.erase(0, lf + 1);
        } else if (rest.size() <= static_cast<std::size_t>(kNoteLineWidth)) {
            line = std::move(rest);
            rest.clear();
        } else {
            line = rest.substr(0, kNoteLineWidth - 1);
            rest.erase(0, kNoteLineWidth - 1);
        }
        std::erase(line, '\n');
        if (!line.empty())
            out += line + "\n";
    }
}

template <typename... Args> std::string Printf(const char* format, Args... args)
{
    // Longer results are cut at 159 characters, so this suits only the short column formats below.
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string Bounded(const char* text, std::size_t size)
{
    // The name fields are fixed-size arrays and may fill their array without a terminating null,
    // so the length is bounded by the array size.
    return std::string(text, strnlen(text, size));
}

} // namespace

std::string RouteReportText(R_typ& route, const std::string& dateLine)
{
    std::string out = dateLine;
    const std::string name = Bounded(route.name, sizeof route.name);
    const std::string remark = Bounded(route.name2, sizeof route.name2);
    if (!name.empty() || !remark.empty())
        out += "\n\n" + name;
    if (!remark.empty())
        out += " /--/ " + remark;
    out += "\n\nWP    Lat.          Lon.          Dist.   Brg.    Spd.   Lane   Turn  Delay  Leg time\n";
    FillRouteDefaults(route);
    double distance = 0.0;
    double hours = 0.0;
    for (int i = 0; i < route.count; ++i) {
        const WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        AppendNoteLines(out, w.notes);
        out += Printf("%03d: ", i + 1) + PositionText(w.lat, false) + "  " + PositionText(w.lon, true);
        // The last waypoint starts no leg, so its row ends after the position.
        if (i + 1 == route.count)
            break;
        const double d = w.legDist;
        const double speed = LegSpeedTenths(route, i) * 0.1;
        // \xB0 is the degree sign as a single Windows-1252 byte, which keeps the columns aligned.
        out += Printf("%8.1f   %05.1f\xB0", d, static_cast<double>(w.course));
        out += Printf("%6.1f %6.2f %6.2f%6d", speed, LegLaneHundredths(route, i) * 0.01,
                      TurnRadiusHundredths(route, i) * 0.01, static_cast<int>(w.delay));
        out += "   " + TimeText(static_cast<float>(d / speed)) + "\n";
        distance += d;
        // The delay is in minutes and enters only the total, not the printed leg time. 12 NM at 10
        // knots with a delay of 30 prints 1.2 hours for the leg and adds 1.7 to the total.
        hours += d / speed + w.delay / 60.0;
    }
    // The empty string padded to 35 characters moves the total time under the leg time column.
    out += Printf("\n\nTotal:%33.1f Nm%35s", distance, "") + TimeText(static_cast<float>(hours)) + "\n";
    return out;
}

bool WriteRouteReport(R_typ& route, const QString& path)
{
    if (route.id == 0 || route.mode != kRouteReady)
        return false;
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = locale.toString(now.date(), QLocale::LongFormat) + QStringLiteral("  ") +
                         locale.toString(now.time(), QLocale::ShortFormat);
    std::string text = RouteReportText(route, ToCp1252(date));
    std::string crlf;
    crlf.reserve(text.size() + 64);
    // The file is opened without text mode, so Qt writes the bytes as they are and the CR has to
    // be added here.
    for (const char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an earlier
    // report survives a failed write. commit() also returns false if the write before it failed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(crlf.data(), static_cast<qint64>(crlf.size()));
    return file.commit();
}
