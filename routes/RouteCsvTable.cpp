// The route's spreadsheet table.
#include "routes/RouteCsvTable.h"

#include "common/PrintfText.h"
#include "routes/NoteTagValue.h"
#include "state/RouteRecords.h"
#include "userdb/RouteListPosition.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cstring>

namespace {

constexpr std::size_t kNoteChars = 86;
constexpr double kDateTimeEpochDays = 25569.0; // days from 30 Dec 1899 to 1 Jan 1970

std::string Decimals(const char* format, auto... values)
{
    std::string s = PrintfText(format, values...);
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

// Cuts the note first, then swaps characters one for one so that it stays in a single cell of a
// single row. A CR LF line break becomes a comma and a blank.
std::string NoteField(const std::string& notes)
{
    std::string s = notes.substr(0, kNoteChars);
    for (char& c : s) {
        if (c == ';')
            c = ':';
        else if (c == '\r')
            c = ',';
        else if (c == '\n')
            c = ' ';
    }
    return s;
}

// The route's date: the time alone below one day, the date alone on a whole day, else both.
std::string DateText(double date)
{
    const QLocale locale = QLocale::system();
    // The day count becomes UTC milliseconds, rounded by the half before the cast cuts the
    // fraction: 25570.5 is 1.5 days after the epoch, 2 Jan 1970 12:00. UTC keeps the stored hour
    // free of any zone shift.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>((date - kDateTimeEpochDays) * 86400000.0 + (date >= 0 ? 0.5 : -0.5)),
        QTimeZone::utc());
    QString text;
    if (date >= 0 && date < 1.0)
        text = locale.toString(at.time(), QLocale::ShortFormat);
    else if (date == static_cast<double>(static_cast<long long>(date)))
        text = locale.toString(at.date(), QLocale::ShortFormat);
    else
        text = locale.toString(at, QLocale::ShortFormat);
    return text.toLatin1().toStdString();
}

} // namespace

std::string RouteCsvText(R_typ& route, const std::string& routeNotes, CsvWaypointCount count)
{
    FillRouteDefaults(route);
    std::string out =
        "WP;Lat.;Lon.;Dist.(NM);Brg.;Spd.(Knot);Lane(NM);Turn(NM);Delay(min);Leg time(min);Notes;\r\n";
    double total = 0.0;
    for (int i = 0; i < route.count; ++i) {
        const WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        out += std::to_string(i + 1) + ";";
        out += RouteListPosition(w.lat, false) + ";" + RouteListPosition(w.lon, true) + ";";
        // The leg columns describe the leg that leaves this waypoint. The last one has none, so
        // its seven cells stay empty to keep the notes in their column.
        if (i + 1 < route.count) {
            const double length = static_cast<double>(w.turnLength) + static_cast<double>(w.legStraight);
            total += length;
            const double speed = LegSpeedTenths(route, i) * 0.1;
            const double lane = LegLaneHundredths(route, i) * 0.01;
            const double turn = TurnRadiusHundredths(route, i) * 0.01;
            out += Decimals("%.1f;%.1f\xB0;", length, static_cast<double>(w.course));
            // The leg time is in minutes: 10 NM at 8 kn gives 75. A speed of 0 writes 0 instead of
            // dividing.
            out += Decimals("%.1f;%.2f;%.2f;%d;%.0f;", speed, lane, turn, static_cast<int>(w.delay),
                            speed > 0 ? length / speed * 60.0 : 0.0);
        } else {
            out += ";;;;;;;";
        }
        out += NoteField(w.notes) + ";\r\n";
    }
    out += "\r\nName;From;To;Owner;Tags;Date;Length(NM);WPs;\r\n";
    // Both name fields share one cell. strnlen stops at the array's end, so a name that fills its
    // field needs no terminator.
    out += std::string(route.name, strnlen(route.name, sizeof route.name));
    out += std::string(route.name2, strnlen(route.name2, sizeof route.name2)) + ";";
    for (const char* tag : {"{FR}", "{TO}", "{OW}", "{TG}"})
        out += NoteTagValue(routeNotes, tag) + ";";
    out += DateText(route.date) + ";";
    out += PrintfText("%.2f NM;", total);
    if (count == CsvWaypointCount::Written)
        out += std::to_string(route.count) + ";";
    out += "\r\n";
    return out;
}
