#include "targets/ExternalObjectSentences.h"

#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/FieldScan.h"
#include "sensors/PositionSentences.h"
#include "sensors/SensorDataAge.h"
#include "state/MainWindowState.h"
#include "state/TickClock.h"
#include "targets/AisMessage.h"
#include "targets/TargetReport.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"
#include "userdb/UserObjectEntry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::function<void()> ExternalUserLineAdded;

namespace {

// Sentences handled since start (dispatch statistics).
int ExternalObjectSentences = 0;

constexpr int kContourAgeSeconds = 120;
constexpr int kPointAgeSeconds = 60;
constexpr int kContourBlockPoints = 9;
constexpr int kListBlockPoints = 5;
constexpr int kMaxOffsetMetres = 100000;
constexpr int kExternalTargetBase = 9000;
// Colour group of the lines that other equipment reports.
constexpr int kExternalLineColour = 4;

// A position the engine can hold: what is no latitude or longitude at all is refused.
bool ValidDegrees(float lat, float lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0f && std::fabs(lon) <= 180.0f;
}

// 'P': the reference position and its direction.
void ReadPosition(const char* line)
{
    float lat = NAN, lon = NAN, direction = NAN;
    if (ScanFields(line, "%*6s%*s%f%f%f", &lat, &lon, &direction) != 3 || !ValidDegrees(lat, lon) ||
        !std::isfinite(direction))
        return;
    TargetTable.ExternalObjects.position = GeoPoint{deg2nrm(lon), deg2nrm(lat)};
    TargetTable.ExternalObjects.direction = direction;
}

// 'T' 'T': a tracked object enters the target table as target 9000 + its number.
int ReadTarget(const char* line)
{
    int number = 0;
    float lat = NAN, lon = NAN, speed = NAN, course = NAN;
    char name[33] = {};
    if (ScanFields(line, "%*6s%*s%*s%d %f %f %f %f %32s", &number, &lat, &lon, &speed, &course, name) < 5)
        return 0;
    if (!mainWindowState.LivePositionReceived || IsInvalidAngle(lat) || !ValidDegrees(lat, lon) ||
        number < 0 || number > 999)
        return 0;
    TargetReportRecord& r = TargetTable.TargetReport;
    r = TargetReportRecord{};
    r.number = static_cast<std::uint32_t>(kExternalTargetBase + number);
    r.latitude = lat;
    r.longitude = lon;
    r.speed = std::isfinite(speed) && speed >= 0.0f && speed < 1023.0f ? speed : 1023.0f;
    r.course = IsInvalidAngle(course) ? 1023.0f : course;
    std::snprintf(r.label, sizeof r.label, "%s", name);
    return UpdateAisTarget(kKindProprietary, aisDecoder.AisMessage);
}

// 'C': block n (1-13) of nine x/y offsets in metres from the reference position.
void ReadContour(const char* line)
{
    int block = 0;
    int v[2 * kContourBlockPoints] = {};
    const int read = ScanFields(line, "%*6s%*s%d%*d%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d",
                                &block, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                                &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17]);
    if (read < 1)
        return;
    MarkSensorData(kExternalContourAge, kContourAgeSeconds);
    if (block < 1 || block > kExternalContourPoints) // any block number a sender puts there
        return;
    const int first = kContourBlockPoints * (block - 1);
    if (first < 0 || first >= kExternalContourPoints - 7) // blocks 1..13
        return;
    for (int i = 0; i < kContourBlockPoints && first + i < kExternalContourPoints; ++i) {
        const int x = v[2 * i], y = v[2 * i + 1];
        double& bearing = TargetTable.ExternalObjects.contourBearing[first + i];
        double& range = TargetTable.ExternalObjects.contourRange[first + i];
        if (x == 0 || y == 0 || std::abs(x) > kMaxOffsetMetres || std::abs(y) > kMaxOffsetMetres) {
            bearing = range = 0.0;
            continue;
        }
        bearing = std::fmod(rad2deg(std::atan2(x, y)) + TargetTable.ExternalObjects.direction, 360.0);
        if (bearing < 0.0)
            bearing += 360.0;
        if (bearing >= 360.0)
            bearing = 0.0;
        range = std::hypot(x, y) / 1852.0;
    }
}

// 'L': a line between two positions in degrees becomes a user line of two points.
void ReadLine(const char* line)
{
    int number = 0;
    float lat1 = NAN, lon1 = NAN, lat2 = NAN, lon2 = NAN;
    const int read = ScanFields(line, "%*6s%*s%d %f %f %f %f", &number, &lat1, &lon1, &lat2, &lon2);
    if (read < 1)
        return;
    MarkSensorData(kExternalContourAge, kContourAgeSeconds);
    if (read < 5 || !ValidDegrees(lat1, lon1) || !ValidDegrees(lat2, lon2))
        return;
    const GeoPoint first{deg2nrm(lon1), deg2nrm(lat1)};
    const GeoPoint second{deg2nrm(lon2), deg2nrm(lat2)};
    const auto now = static_cast<std::uint32_t>(tickClock.TickTime);
    const UserObjectRecord r = StartUserLine(first, kExternalLineColour, false, now);
    if (r.id == 0)
        return;
    if (!AddUserLinePoint(r.id, 2, second, false, now))
        FinishUserLineDrawing(r.id, 1, false); // a line of one point is no line
    if (ExternalUserLineAdded)
        ExternalUserLineAdded();
    mainWindowState.ChartRedrawRequest = true;
}

// One position as the fields give it: degrees and minutes of latitude and longitude, hemisphere letters.
struct FieldPosition {
    long latDeg = 0, lonDeg = 0;
    float latMin = NAN, lonMin = NAN;
    char ns[2] = {}, ew[2] = {};
};

// The position into point `index` through scratch entry 1; a refused position leaves the point.
void StorePoint(const FieldPosition& f, int index)
{
    PositionScratchEntry& e = DispatcherHandlers.PositionSentences.PositionScratch[1];
    e = PositionScratchEntry{};
    if (std::labs(f.latDeg) > 90 || std::labs(f.lonDeg) > 180)
        return;
    e.latitudeDegrees = static_cast<std::int32_t>(f.latDeg);
    e.longitudeDegrees = static_cast<std::int32_t>(f.lonDeg);
    e.latitudeMinutes = f.latMin;
    e.longitudeMinutes = f.lonMin;
    e.northSouth = f.ns[0];
    e.eastWest = f.ew[0];
    double lon = 0.0, lat = 0.0;
    if (index >= 0 && index < kExternalPoints && ParsePositionFix(1, lon, lat))
        TargetTable.ExternalObjects.points[index] = e.point;
}

// $DNCN: block n (1-24) of five positions.
void ReadPointList(const char* line)
{
    int block = 0;
    FieldPosition p[kListBlockPoints];
    const int read = ScanFields(
        line,
        "%*5s%d%2ld%f%1s%3ld%f%1s%2ld%f%1s%3ld%f%1s%2ld%f%1s%3ld%f%1s%2ld%f%1s%3ld%f%1s%2ld%f%1s%3ld%f%1s",
        &block, &p[0].latDeg, &p[0].latMin, p[0].ns, &p[0].lonDeg, &p[0].lonMin, p[0].ew, &p[1].latDeg,
        &p[1].latMin, p[1].ns, &p[1].lonDeg, &p[1].lonMin, p[1].ew, &p[2].latDeg, &p[2].latMin, p[2].ns,
        &p[2].lonDeg, &p[2].lonMin, p[2].ew, &p[3].latDeg, &p[3].latMin, p[3].ns, &p[3].lonDeg, &p[3].lonMin,
        p[3].ew, &p[4].latDeg, &p[4].latMin, p[4].ns, &p[4].lonDeg, &p[4].lonMin, p[4].ew);
    if (read < 1 || block < 1 || block > kExternalListPoints / kListBlockPoints)
        return;
    for (int k = 0; k < kListBlockPoints && read >= 1 + 6 * (k + 1); ++k)
        StorePoint(p[k], kListBlockPoints * (block - 1) + k);
}

// $DNPSR, $DNPST, $DNPET, $DNPER: one position, stored by the two letters after "$DNP".
void ReadSinglePoint(const char* line)
{
    FieldPosition p;
    if (ScanFields(line, "%*6s%*d%2ld%f%1s%3ld%f%1s", &p.latDeg, &p.latMin, p.ns, &p.lonDeg, &p.lonMin,
                   p.ew) < 6)
        return;
    static constexpr struct {
        const char* letters;
        int index;
    } kSingles[] = {{"SR", kExternalPointSR},
                    {"ST", kExternalPointST},
                    {"ET", kExternalPointET},
                    {"ER", kExternalPointER}};
    for (const auto& s : kSingles)
        if (std::strncmp(line + 4, s.letters, 2) == 0)
            StorePoint(p, s.index);
}

} // namespace

int HandleExternalObjectSentence(const SentenceContext& c)
{
    ++ExternalObjectSentences;
    const char* line = c.line;
    if (std::strncmp(line, "$PRTNS", 6) == 0) {
        const char* field = line + 6;
        while (*field == ' ')
            ++field;
        switch (*field) {
        case 'P':
            ReadPosition(line);
            return 0;
        case 'T':
            return field[1] != '\0' && field[2] == 'T' ? ReadTarget(line) : 0;
        case 'C':
            ReadContour(line);
            return 0;
        case 'L':
            ReadLine(line);
            return 0;
        default:
            return 0;
        }
    }
    MarkSensorData(kExternalPointAge, kPointAgeSeconds);
    if (std::strncmp(line, "$DNCN", 5) == 0)
        ReadPointList(line);
    else if (std::strncmp(line, "$DNP", 4) == 0)
        ReadSinglePoint(line);
    return 0;
}
