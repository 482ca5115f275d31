// The route sentence file. Writing one route: header, defaults, waypoints with their tags and notes, extra
// points and index lines, one "$PVRK" sentence a line.
#pragma once

#include "state/RouteRecords.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>

// The sentences of a route, each ending in CR LF.
std::string RouteLstText(const R_typ& route);
// Writes them to `path` (aside, then renamed); false when the file could not be written.
bool SaveRouteLstFile(const R_typ& route, const QString& path);

// Reading: the field readers of the import. Positions come out in the user-object files' unit, 1/600000
// degree.

// The longest piece of a line the reader takes; longer lines are read as several pieces.
constexpr int kLstLineLength = 127;
// A point whose latitude converts to this ends the object: the next point starts a new one.
constexpr std::int32_t kLstSeparatorLatitude = 54000000;

// The next piece of a line without its line end (LF or CR LF); false at the end of the file.
bool ReadLstLine(std::FILE* file, char (&line)[kLstLineLength + 1]);
// The capital letters AE, O-slash and A-ring of the Nordic DOS code page become their Latin-1 codes, from
// the 14th character on.
void ConvertNordicLetters(char* line);
// Replaces the first n commas still in the line by blanks; the index behind the n-th (or the line's length).
// A second call continues with the next n.
int BlankFirstCommas(int n, char* line);

// A point sentence: kind, position (rounded up by half a unit) and its first value.
struct LstPoint {
    int kind = 0;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    float value = 0.f;
};
LstPoint ParsePointSentence(char* line);

// The fields of a route point sentence after the first value; call after ParsePointSentence on the same line.
struct LstRoutePointValues {
    int second = 0;
    int third = 0;
    int fourth = 0;
    char leg = 'L';
    char warning = 'N';
    int seventh = 0;
};
LstRoutePointValues ReadRoutePointValues(char* line);

// An object sentence ("$PVRKS"): code, colour index and position (truncated); false when the code is outside
// 0-codeLimit, the colour outside 0-99 or the longitude letter neither E nor W. The first seven commas must
// be blanks.
struct LstObjectHeader {
    int code = 0;
    int colour = 0;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
};
bool ParseObjectSentence(const char* line, LstObjectHeader& out, int codeLimit = 99);

// The name of a header and the object's time: a leading "DDMMYY HHMM " gives the time (local, one second
// past the minute) and is cut off; otherwise the time is fileTime. At most 30 characters of name.
struct LstHeaderName {
    std::string name;
    std::uint32_t time = 0;
};
LstHeaderName ReadHeaderName(const char* text, std::uint32_t fileTime);

// Whether the file can be read as written: every line ends with a line feed (a file cut short does not) and
// holds no control characters other than CR and tab. Missing or empty files are not sound.
bool RouteLstFileSound(const std::string& path);
// Whether a sound file holds a route whose first point can be stored (not at 0, below 85 degrees north).
bool RouteLstFileHasRoute(const std::string& path);
