// The route's waypoint list: title, heading, note lines above each waypoint's row, and the totals.
#include "voyage/RouteReport.h"

#include "common/CrLfText.h"
#include "common/GeoTexts.h"
#include "common/PrintfText.h"
#include "platform/win/AtomicFile.h"
#include "state/RouteRecords.h"
#include "userdb/RouteListPosition.h"
#include "voyage/ReportRouteData.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kNoteLineChars = 86;
// Counts the turns of the loop, not the printed lines: an empty line prints nothing but uses up a
// turn. Text left after the last turn is dropped.
constexpr int kMaxNoteLines = 11;

// The time text of a number of hours, without blanks.
std::string HoursText(double hours)
{
    char text[kGeoTextSize];
    std::string s = FormatTimeToGo(static_cast<float>(hours), 1.0f, text, false);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// The note cut into lines of at most 86 characters at its line breaks (85 where a long text is cut).
void NoteLines(std::string& out, const std::string& notes)
{
    std::string rest = notes;
    // Carriage returns go first, so they neither count towards the width nor hide a blank end from
    // the trimming below.
    rest.erase(std::remove(rest.begin(), rest.end(), '\r'), rest.end());
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    while (!rest.empty() && blank(rest.front()))
        rest.erase(0, 1);
    while (!rest.empty() && blank(rest.back()))
        rest.pop_back();
    for (int n = 0; !rest.empty() && n < kMaxNoteLines; ++n) {
        std::string line;
        const std::size_t lf = rest.find('\n');
        // A break further on does not help this line, so the text is then cut by length. 200
        // characters without a break become lines of 85, 85 and 30.
        if (lf != std::string::npos && lf < kNoteLineChars) {
            line = rest.substr(0, lf);
            rest.erase(0, lf + 1);
        } else if (rest.size() <= kNoteLineChars) {
            line = rest;
            rest.clear();
        } else {
            line = rest.substr(0, kNoteLineChars - 1);
            rest.erase(0, kNoteLineChars - 1);
        }
        line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
        if (!line.empty())
            out += line + "\n";
    }
}

} // namespace

void WriteRouteReport(const QString& path)
{
    // CurrentRoute must be set by the caller, as it is dereferenced before the first test.
    R_typ& route = *CurrentRoute;
    if (route.id == 0 || route.mode != kRouteReady)
        return;
    std::string out = ReportCreatedText();
    const std::string title = ReportRouteTitle(route);
    if (!title.empty())
        out += "\n\n" + title;
    out += "\n\nWP    Lat.          Lon.          Dist.   Brg.    Spd.   Lane   Turn  Delay  Leg time\n";
    // Changes the route record itself and has to come before the loop, where the leg time is the
    // distance divided by the leg speed.
    FillRouteDefaults(route);
    double total = 0.0, hours = 0.0;
    for (int i = 0; i < route.count; ++i) {
        const WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        NoteLines(out, w.notes);
        out += PrintfText("%03d: %s  %s", i + 1, RouteListPosition(w.lat, false).c_str(),
                          RouteListPosition(w.lon, true).c_str());
        // The last waypoint has no leg, so its row stops after the position, without a line feed.
        // The two line feeds before "Total:" end that row and leave one blank line.
        if (i + 1 >= route.count)
            break;
        const double d = static_cast<double>(w.turnLength) + static_cast<double>(w.legStraight);
        const double s = LegSpeedTenths(route, i) * 0.1;
        const double lane = LegLaneHundredths(route, i) * 0.01;
        const double turn = TurnRadiusHundredths(route, i) * 0.01;
        // The field widths here and below line up with the heading text above; change them
        // together.
        out += PrintfText("%8.1f   %05.1f\xB0", d, static_cast<double>(w.course));
        out += PrintfText("%6.1f %6.2f %6.2f%6d", s, lane, turn, static_cast<int>(w.delay));
        out += PrintfText("   %s\n", HoursText(d / s).c_str());
        total += d;
        // The delay is in minutes and enters only the total: 15 miles at 10.0 knots with a delay
        // of 12 print 1.5 hours for the leg but add 1.7.
        hours += d / s + w.delay / 60.0;
    }
    out += PrintfText("\n\nTotal:%33.1f Nm%35s%s\n", total, "", HoursText(hours).c_str());

    QDir().mkpath(QFileInfo(path).absolutePath());
    // The text is built with bare line feeds and converted once here, so nothing above may write
    // its own CR LF.
    WriteFileAtomically(path, WithCrLf(out));
}
