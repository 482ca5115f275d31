// The route report's input file route.rpd: the current route as finished display texts, four header lines
// and one line per waypoint of eleven fields each followed by "|". 8-bit texts, CR LF line ends.
#pragma once

#include <QString>

#include <string>
#include <vector>

struct R_typ;

struct TReportRouteWP {
    std::string Number, Lat, Lon, Dist, Brg, Spd, Lane, Turn, Delay, LegTime, Notes;
};

struct TReportRouteData {
    std::string Title, Created, TotalDistance, TotalTime;
    std::vector<TReportRouteWP> Waypoints;

    // From the current route; empty unless it holds a stored route that is neither drawn nor edited.
    // Fills the route's zero defaults in the route record itself, as the route editor does.
    void Fill();
    // Creates or truncates the file; false when it cannot be written.
    bool SaveToFile(const QString& path) const;
};

// When a report was made: now as "<long date>  <short time>" of the system locale, in 8 bits.
std::string ReportCreatedText();
// A route's name, followed by " /--/ <remark>" when it has a remark.
std::string ReportRouteTitle(const R_typ& route);

// A duration in hours as the report shows it: the time-to-go text, its day form ending in "min".
std::string ReportTimeText(double hours);
// A waypoint note as one field: trimmed, carriage returns dropped, line feeds as "\n", "|" as "\sep".
std::string EscapeReportNote(std::string note);
std::string UnescapeReportNote(const std::string& field);
