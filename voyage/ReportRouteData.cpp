/*
 * Turns the current route into finished display texts and writes them out as a field-separated
 * file. Fill must run first: it reads CurrentRoute and leaves the header texts and the waypoint
 * rows in the members, and SaveToFile then writes whatever those members hold. Notes stay raw in
 * the rows and are escaped only while being written, so UnescapeReportNote belongs on the reading
 * side. The created text and the route title are free functions because the plain-text waypoint
 * list builds its head from them too.
 */
#include "voyage/ReportRouteData.h"

#include "common/GeoTexts.h"
#include "common/PrintfText.h"
#include "platform/win/AtomicFile.h"
#include "state/RouteRecords.h"
#include "userdb/UserObjectRecords.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string Position(std::int32_t engineUnits, bool longitude)
{
    char text[kGeoTextSize];
    return FormatLatLon(EngineToFileUnits(engineUnits), text, longitude);
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would never end.
void Replace(std::string& s, const std::string& from, const std::string& to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

} // namespace

std::string ReportTimeText(double hours)
{
    char text[kGeoTextSize];
    std::string s = FormatTimeToGo(static_cast<float>(hours), 1.0f, text, false);
    // Only a text ending in "mi", in either case, gets the "n"; one ending in "m" or "min" stays
    // as it is. The casts matter because tolower is undefined for negative char values.
    if (s.size() >= 2 && std::tolower(static_cast<unsigned char>(s[s.size() - 2])) == 'm' &&
        std::tolower(static_cast<unsigned char>(s.back())) == 'i')
        s += 'n';
    return s;
}

std::string EscapeReportNote(std::string note)
{
    note.erase(std::remove(note.begin(), note.end(), '\r'), note.end());
    // Compared as unsigned, so 8-bit letters above 127 are not taken for blanks where char is
    // signed.
    const auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!note.empty() && trimmed(note.back()))
        note.pop_back();
    const auto first = std::find_if_not(note.begin(), note.end(), trimmed);
    note.erase(note.begin(), first);
    // Escaping comes after the trim, so line feeds at either end vanish and only inner ones become
    // "\n". The note " a, CR LF, b|c " is written as "a\nb\sepc".
    Replace(note, "\n", "\\n");
    Replace(note, "|", "\\sep");
    return note;
}

std::string UnescapeReportNote(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Near the end of the field compare sees fewer characters, so a cut-off sequence is copied
        // as plain text. The step of 3 and the loop's own increment together pass the four
        // characters.
        if (field.compare(i, 4, "\\sep") == 0) {
            out += '|';
            i += 3;
        } else if (field.compare(i, 2, "\\n") == 0) {
            out += '\n';
            i += 1;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string ReportCreatedText()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return (locale.toString(now.date(), QLocale::LongFormat) + QStringLiteral("  ") +
            locale.toString(now.time(), QLocale::ShortFormat))
        .toLatin1()
        .toStdString();
}

std::string ReportRouteTitle(const R_typ& route)
{
    // The name may fill its array without a closing zero, so the length is bounded by the array
    // size.
    std::string title(route.name, strnlen(route.name, sizeof route.name));
    const std::string remark(route.name2, strnlen(route.name2, sizeof route.name2));
    if (!remark.empty())
        title += " /--/ " + remark;
    return title;
}

void TReportRouteData::Fill()
{
    // Cleared before the tests, so an early return leaves an empty report and not the rows of the
    // route before.
    Title.clear();
    Created.clear();
    TotalDistance.clear();
    TotalTime.clear();
    Waypoints.clear();
    if (!CurrentRoute)
        return;
    R_typ& route = *CurrentRoute;
    if (route.id == 0 || route.mode != kRouteReady)
        return;
    Created = ReportCreatedText();
    Title = ReportRouteTitle(route);
    // Must precede the rows: the leg speed read below is a divisor.
    FillRouteDefaults(route);
    float distance = 0.0f, hours = 0.0f;
    // Keeps a count outside the array from indexing past it; a negative one gives no rows.
    const int count = std::clamp(route.count, 0, static_cast<int>(route.wp.size()));
    for (int i = 0; i < count; ++i) {
        const WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        TReportRouteWP row;
        row.Number = std::to_string(i + 1);
        row.Lat = Position(w.lat, false);
        row.Lon = Position(w.lon, true);
        row.Notes = w.notes;
        // A row describes the leg to the next waypoint, so the last one keeps only number,
        // position and notes.
        if (i + 1 < count) {
            const float leg = w.turnLength + w.legStraight;
            const float speed = static_cast<float>(LegSpeedTenths(route, i)) * 0.1f;
            row.Dist = PrintfText("%.1f", static_cast<double>(leg));
            row.Brg = PrintfText("%05.1f\xB0", static_cast<double>(w.course));
            row.Spd = PrintfText("%.1f", static_cast<double>(speed));
            row.Lane = PrintfText("%.2f", LegLaneHundredths(route, i) * 0.01);
            row.Turn = PrintfText("%.2f", TurnRadiusHundredths(route, i) * 0.01);
            if (w.delay > 0)
                row.Delay = std::to_string(w.delay);
            // The leg time leaves out the delay, while the total adds it in minutes: 24 miles at
            // 12.0 knots with a delay of 30 show 2 hours here and add 2.5 to the total.
            row.LegTime = ReportTimeText(static_cast<double>(leg / speed));
            distance += leg;
            hours += leg / speed + static_cast<float>(w.delay) / 60.0f;
        }
        Waypoints.push_back(std::move(row));
    }
    TotalTime = ReportTimeText(static_cast<double>(hours));
    TotalDistance = PrintfText("%.1f", static_cast<double>(distance));
}

bool TReportRouteData::SaveToFile(const QString& path) const
{
    std::string out;
    for (const std::string* line : {&Title, &Created, &TotalDistance, &TotalTime})
        out += *line + "\r\n";
    for (const TReportRouteWP& w : Waypoints) {
        for (const std::string* f :
             {&w.Number, &w.Lat, &w.Lon, &w.Dist, &w.Brg, &w.Spd, &w.Lane, &w.Turn, &w.Delay, &w.LegTime})
            out += *f + "|";
        // Each field gets its "|" even when empty, so the last waypoint's line still has all
        // eleven.
        out += EscapeReportNote(w.Notes) + "|\r\n";
    }
    return WriteFileAtomically(path, out);
}
