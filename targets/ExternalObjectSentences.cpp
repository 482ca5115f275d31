#include "targets/ExternalObjectSentences.h"

#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/PositionSentences.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SentenceContext.h"
#include "state/MainWindowState.h"
#include "state/TickClock.h"
#include "targets/AisMessage.h"
#include "targets/TargetReport.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"
#include "userdb/UserObjectEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

// A field of degrees or values that reads as a plain decimal number; an empty field, an exponent or any
// other text is not available.
bool ExternalValue(const char* raw, int field, float& value)
{
    double v = 0.0;
    if (!RawFieldNumber(raw, field, v) || std::fabs(v) > 1.0e30)
        return false;
    value = static_cast<float>(v);
    return true;
}

// 'P': the reference position and its direction.
void ReadPosition(const char* raw)
{
    float lat = NAN, lon = NAN, direction = NAN;
    if (!ExternalValue(raw, 2, lat) || !ExternalValue(raw, 3, lon) || !ExternalValue(raw, 4, direction) ||
        !ValidDegrees(lat, lon))
        return;
    TargetTable.ExternalObjects.position = GeoPoint{deg2nrm(lon), deg2nrm(lat)};
    TargetTable.ExternalObjects.direction = direction;
}

// 'T' 'T': a tracked object enters the target table as target 9000 + its number.
int ReadTarget(const char* raw)
{
    long number = 0;
    float lat = NAN, lon = NAN, speed = NAN, course = NAN;
    if (!RawFieldInteger(raw, 3, number) || !ExternalValue(raw, 4, lat) || !ExternalValue(raw, 5, lon))
        return 0;
    if (!mainWindowState.LivePositionReceived || IsInvalidAngle(lat) || !ValidDegrees(lat, lon) ||
        number < 0 || number > 999)
        return 0;
    const bool speedKnown = ExternalValue(raw, 6, speed);
    const bool courseKnown = ExternalValue(raw, 7, course);
    const std::string_view name = RawFieldText(raw, 8);
    TargetReportRecord& r = TargetTable.TargetReport;
    r = TargetReportRecord{};
    r.number = static_cast<std::uint32_t>(kExternalTargetBase + number);
    r.latitude = lat;
    r.longitude = lon;
    r.speed = speedKnown && speed >= 0.0f && speed < 1023.0f ? speed : 1023.0f;
    r.course = !courseKnown || IsInvalidAngle(course) ? 1023.0f : course;
    std::snprintf(r.label, sizeof r.label, "%.*s", static_cast<int>(std::min<std::size_t>(name.size(), 32)),
                  name.data());
    return UpdateAisTarget(kKindProprietary, aisDecoder.AisMessage);
}

// 'C': block n (1-13) of nine x/y offsets in metres from the reference position.
void ReadContour(const char* raw)
{
    long block = 0;
    if (!RawFieldInteger(raw, 2, block))
        return;
    MarkSensorData(kExternalContourAge, kContourAgeSeconds);
    if (block < 1 || block > kExternalContourPoints) // any block number a sender puts there
        return;
    const int first = kContourBlockPoints * (static_cast<int>(block) - 1);
    if (first < 0 || first >= kExternalContourPoints - 7) // blocks 1..13
        return;
    for (int i = 0; i < kContourBlockPoints && first + i < kExternalContourPoints; ++i) {
        // A pair that is not two whole numbers is no point.
        long x = 0, y = 0;
        const bool pair = RawFieldInteger(raw, 4 + 2 * i, x) && RawFieldInteger(raw, 5 + 2 * i, y);
        double& bearing = TargetTable.ExternalObjects.contourBearing[first + i];
        double& range = TargetTable.ExternalObjects.contourRange[first + i];
        if (!pair || x == 0 || y == 0 || std::labs(x) > kMaxOffsetMetres || std::labs(y) > kMaxOffsetMetres) {
            bearing = range = 0.0;
            continue;
        }
        const double dx = static_cast<double>(x), dy = static_cast<double>(y);
        bearing = std::fmod(rad2deg(std::atan2(dx, dy)) + TargetTable.ExternalObjects.direction, 360.0);
        if (bearing < 0.0)
            bearing += 360.0;
        if (bearing >= 360.0)
            bearing = 0.0;
        range = std::hypot(dx, dy) / 1852.0;
    }
}

// 'L': a line between two positions in degrees becomes a user line of two points.
void ReadLine(const char* raw)
{
    long number = 0;
    if (!RawFieldInteger(raw, 2, number))
        return;
    MarkSensorData(kExternalContourAge, kContourAgeSeconds);
    float lat1 = NAN, lon1 = NAN, lat2 = NAN, lon2 = NAN;
    if (!ExternalValue(raw, 3, lat1) || !ExternalValue(raw, 4, lon1) || !ExternalValue(raw, 5, lat2) ||
        !ExternalValue(raw, 6, lon2) || !ValidDegrees(lat1, lon1) || !ValidDegrees(lat2, lon2))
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

// The position fields from field `first` on into point `index` through scratch entry 1; a position that
// does not read as ddmm.mmm / dddmm.mmm, or is refused, leaves the point.
void StorePoint(const char* raw, int first, int index)
{
    FieldsPosition f;
    if (!RawFieldPosition(raw, first, f) || f.latDegrees > 90 || f.lonDegrees > 180)
        return;
    PositionScratchEntry& e = DispatcherHandlers.PositionSentences.PositionScratch[1];
    e = PositionScratchEntry{};
    e.latitudeDegrees = static_cast<std::int32_t>(f.latDegrees);
    e.longitudeDegrees = static_cast<std::int32_t>(f.lonDegrees);
    e.latitudeMinutes = f.latMinutes;
    e.longitudeMinutes = f.lonMinutes;
    e.northSouth = f.ns;
    e.eastWest = f.ew;
    double lon = 0.0, lat = 0.0;
    if (index >= 0 && index < kExternalPoints && ParsePositionFix(1, lon, lat))
        TargetTable.ExternalObjects.points[index] = e.point;
}

// $DNCN: block n (1-24) of five positions.
void ReadPointList(const char* raw)
{
    long block = 0;
    if (!RawFieldInteger(raw, 1, block) || block < 1 || block > kExternalListPoints / kListBlockPoints)
        return;
    for (int k = 0; k < kListBlockPoints; ++k)
        StorePoint(raw, 2 + 4 * k, kListBlockPoints * (static_cast<int>(block) - 1) + k);
}

// $DNPSR, $DNPST, $DNPET, $DNPER: one position, stored by the two letters after "$DNP".
void ReadSinglePoint(const char* raw)
{
    static constexpr struct {
        const char* letters;
        int index;
    } kSingles[] = {{"SR", kExternalPointSR},
                    {"ST", kExternalPointST},
                    {"ET", kExternalPointET},
                    {"ER", kExternalPointER}};
    for (const auto& s : kSingles)
        if (std::strncmp(raw + 4, s.letters, 2) == 0)
            StorePoint(raw, 2, s.index);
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
            ReadPosition(c.raw);
            return 0;
        case 'T':
            return field[1] != '\0' && field[2] == 'T' ? ReadTarget(c.raw) : 0;
        case 'C':
            ReadContour(c.raw);
            return 0;
        case 'L':
            ReadLine(c.raw);
            return 0;
        default:
            return 0;
        }
    }
    MarkSensorData(kExternalPointAge, kPointAgeSeconds);
    if (std::strncmp(line, "$DNCN", 5) == 0)
        ReadPointList(c.raw);
    else if (std::strncmp(line, "$DNP", 4) == 0)
        ReadSinglePoint(c.raw);
    return 0;
}
