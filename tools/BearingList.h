// The bearing and range list: lines of position taken on the chart or observed by bridge equipment, kept
// in list order (oldest first) by the bearing list window, and the file they are kept in.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct TBearings {
    std::int32_t id = 0;
    GeoPoint from;             // start of the drawn line
    GeoPoint to;               // end with the arrow head, or the anchor circle when anchored
    double time = 0.0;         // day count, local time
    bool anchored = false;     // the to end is fixed on a chart point
    bool selected = false;     // ticked in the list
    std::int32_t type = 1;     // 1 bearing from the ship, 2 from a fixed origin, 3 observed, 4 radar range
    double bearing = 0.0;      // rhumb-line bearing from `from` to `to`, degrees true, 0 to below 360
    double distance = 0.0;     // rhumb-line length, NM; the range of a range line
    std::string note;          // Windows-1252
};

// The list as the bearing list window keeps it.
struct BearingListState {
    std::vector<TBearings> bearingList;
    // The last observed bearing the sentence input accepted: its number and true bearing in degrees.
    std::int32_t observedBearingNumber = 0;
    float observedBearing = 0.0f;
    std::int32_t bearingNextId = 0; // id of the next line; 0 again when the list is loaded
};

// What a new line is taken from.
struct BearingSources {
    GeoPoint ownShip;
    double ownCourse = 0.0; // degrees
    double ownSog = 0.0;    // knots
    GeoPoint cursor;
    GeoPoint crossBearingEnd; // type 2: the far end of the bearing tool's line and its fixed origin
    GeoPoint bearingOrigin;
    GeoPoint radarReference;   // type 4: the radar antenna, its EBL (degrees) and VRM (hundredths of a NM)
    double radarEbl = 0.0;
    double radarVrm = 0.0;
    int observedNumber = 0;    // type 3: the observation's number and true bearing
    double observedBearing = 0.0;
    double halfScreenNm = 0.0; // half the chart window's height at the present scale
};

// A new line of a type; observedTimeOfDay (a fraction of a day) is read for type 3 only.
TBearings MakeBearing(int type, double observedTimeOfDay, const BearingSources& s, double now);
// Bearing and distance from `from` to `to`.
void MeasureBearing(TBearings& line);
// "Range %.02f NM" of a distance.
std::string RangeNote(double distance);
// The line moved so that its to end lies on `to`, keeping its bearing.
TBearings ReAnchored(const TBearings& line, const GeoPoint& to);
// The point the ticked lines give (screen segments from-to, one to three): one line its from end, two their
// crossing, three the mean of the crossings that lie within both segments. False when nothing crosses.
bool EstimatedPoint(const std::vector<TPoint>& from, const std::vector<TPoint>& to, TPoint* out);

inline constexpr char kBearingCsvHeading[] =
    "From lat.;From lon.;To lat.;To lon.;Date;Time;LOP;Type;Brg;Dist mtr.;Note";
// Writes the lines (only the ticked ones when onlySelected); false when the file cannot be written.
bool WriteBearingCsv(const QString& path, const std::vector<TBearings>& lines, bool onlySelected);
enum class BearingCsvRead { Read, NoFile, WrongHeading };
// Reads a list file into `out` (ids from 0). The heading is compared only when checkHeading. A line whose
// date or time is no valid date stops the reading; lines without numbers are skipped.
BearingCsvRead ReadBearingCsv(const QString& path, bool checkHeading, std::vector<TBearings>& out);
// The text listing of the ticked lines; nothing for an empty list. False when not written.
bool WriteBearingListing(const QString& path, const std::vector<TBearings>& lines, double now);

// The list's own file in the program folder's Log folder, read at start and written at exit.
QString BearingListFile();
void LoadBearingListAtStart(BearingListState& list);
void SaveBearingListAtExit(const BearingListState& list);
