// The position sentences GGA, GNS, GLL, RMC, the time sentence ZDA and the datum sentence DTM.
#include "sensors/PositionSentences.h"

#include "common/FieldValidators.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/ComputerClock.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/FieldScan.h"
#include "sensors/MotionSentences.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {

// Room for one text field of a line of at most 159 characters.
constexpr int kFieldSize = 164;

// Time of the fix being handled; a fix without a time field has none.
struct FixTime {
    bool known = false;
    int hour = 0;
    int minute = 0;
    int second = 0; // whole seconds
    double utc = 0.0;
};
FixTime currentFix;

// Up to nine digits, no sign.
bool ReadCount(std::string_view f, long& value)
{
    if (f.empty() || f.size() > 9 || !AllFieldDigits(f))
        return false;
    value = 0;
    for (const char ch : f)
        value = value * 10 + (ch - '0');
    return true;
}

// "hhmmss" with optional decimals. An impossible time is refused, never clamped (it could reach the
// computer's clock); an empty field is a fix without a time.
bool ReadFixTime(std::string_view f, FixTime& t)
{
    t = FixTime{};
    if (f.empty())
        return true;
    if (!DigitsWithDecimals(f, 6))
        return false;
    const int hour = (f[0] - '0') * 10 + (f[1] - '0');
    const int minute = (f[2] - '0') * 10 + (f[3] - '0');
    double second = 0.0;
    if (std::from_chars(f.data() + 4, f.data() + f.size(), second).ec != std::errc())
        return false;
    if (hour > 23 || minute > 59 || !(second < 61.0)) // 60 is a leap second
        return false;
    t.known = true;
    t.hour = hour;
    t.minute = minute;
    t.second = static_cast<int>(second);
    t.utc = hour / 24.0 + minute / 1440.0 + second / 86400.0;
    return true;
}

// One letter, or 0 when the field is not exactly one character.
char OneLetter(std::string_view f)
{
    return f.size() == 1 ? f[0] : '\0';
}

// The position fields as scanned; stored into scratch entry 0 (which is cleared first, so nothing of an
// earlier sentence can fill a field this one lacks).
struct ScannedPosition {
    long latDegrees = 0;
    float latMinutes = 0.0f;
    char ns[2] = {};
    long lonDegrees = 0;
    float lonMinutes = 0.0f;
    char ew[2] = {};
    bool wellFormed = false; // both fields in the form ddmm.mmm and dddmm.mmm
};

// The four position fields from field `first` on: latitude, N/S, longitude, E/W, each by its commas.
ScannedPosition ReadPosition(const char* raw, int first)
{
    ScannedPosition p;
    p.ns[0] = OneLetter(RawFieldText(raw, first + 1));
    p.ew[0] = OneLetter(RawFieldText(raw, first + 3));
    p.wellFormed = ReadDegreesMinutesField(RawFieldText(raw, first), 2, p.latDegrees, p.latMinutes) &&
                   ReadDegreesMinutesField(RawFieldText(raw, first + 2), 3, p.lonDegrees, p.lonMinutes);
    return p;
}

bool LongFitsInt32(long v)
{
    return v >= -2147483647L && v <= 2147483647L;
}

// Step 2 of every position sentence: hemisphere letters, then the scratch entry.
bool StoreScanned(const ScannedPosition& p)
{
    PositionScratchEntry& e = DispatcherHandlers.PositionSentences.PositionScratch[0];
    e = PositionScratchEntry{};
    if ((p.ns[0] != 'N' && p.ns[0] != 'S') || (p.ew[0] != 'E' && p.ew[0] != 'W')) {
        NoteRefused(kRefusedHemisphere);
        return false;
    }
    if (!p.wellFormed || !LongFitsInt32(p.latDegrees) || !LongFitsInt32(p.lonDegrees)) {
        NoteRefused(kRefusedPosition);
        return false;
    }
    e.latitudeDegrees = static_cast<std::int32_t>(p.latDegrees);
    e.longitudeDegrees = static_cast<std::int32_t>(p.lonDegrees);
    e.latitudeMinutes = p.latMinutes;
    e.longitudeMinutes = p.lonMinutes;
    e.northSouth = p.ns[0];
    e.eastWest = p.ew[0];
    return true;
}

// Records 0 and 1 fed by the sentence.
struct Fed {
    bool record[2] = {false, false};
    bool any() const { return record[0] || record[1]; }
};

// The position records the sentence feeds through their slots' sentence ids.
Fed PositionRecordsFedBy(const SentenceContext& c, int id)
{
    Fed fed;
    fed.record[0] = SlotTakes(kSlotPosition1, c.source, c.queueIndex, id);
    fed.record[1] = SlotTakes(kSlotPosition2, c.source, c.queueIndex, id);
    return fed;
}

// StoreScanned, then a position on whole degrees is refused: GGA and GNS refuse one whose minutes are
// both 0, GLL and RMC one in which either is 0.
enum class WholeDegrees { Both, Either };
bool StoreScannedFix(const ScannedPosition& p, WholeDegrees refused)
{
    if (!StoreScanned(p))
        return false;
    const bool latWhole = p.latMinutes == 0.0f;
    const bool lonWhole = p.lonMinutes == 0.0f;
    if (refused == WholeDegrees::Both ? (latWhole && lonWhole) : (latWhole || lonWhole)) {
        NoteRefused(kRefusedPosition);
        return false;
    }
    return true;
}

// What a fix sentence tells of its fix besides the position.
struct FixDetails {
    int quality = 0;
    bool withSatellites = false;
    int satellites = 0;
    float hdop = 0.0f;
    char status = ' ';
};

void StoreRecordDetails(const Fed& fed, const SentenceContext& c, const FixDetails& d)
{
    const int quality = d.quality;
    for (int r = 0; r < 2; ++r) {
        if (!fed.record[r])
            continue;
        PositionSensorRecord& rec = PositionSensors.PositionSensorRecords[r];
        rec.fixQuality = static_cast<std::uint8_t>(quality);
        if (d.withSatellites) {
            rec.satellites =
                static_cast<std::uint8_t>(d.satellites < 0 ? 0 : (d.satellites > 255 ? 255 : d.satellites));
            rec.hdop = std::isfinite(d.hdop) ? d.hdop : 0.0;
        }
        rec.talkerIndex = static_cast<std::int16_t>(c.talkerIndex);
        rec.status = d.status;
    }
    if (quality != 0) {
        if (fed.record[0])
            MarkSensorData(kAgePosition1, 10);
        if (fed.record[1])
            MarkSensorData(kAgePosition2, 10);
    }
}

// Quality from the first mode letter of GNS and RMC.
int QualityFromMode(char mode)
{
    switch (mode) {
    case 'A':
        return 1;
    case 'D':
        return 2;
    case 'P':
        return 3;
    case 'R':
        return 4;
    case 'F':
        return 5;
    default:
        return 0;
    }
}

// Satellites in use (at most 99) and HDOP (0 or more) of GGA and GNS; an empty field reads as 0.
bool ReadSatellitesHdop(const char* raw, int satellitesField, FixDetails& d)
{
    d.withSatellites = true;
    const std::string_view satellites = RawFieldText(raw, satellitesField);
    long count = 0;
    if (!satellites.empty() && (!ReadCount(satellites, count) || count > 99))
        return false;
    d.satellites = static_cast<int>(count);
    double hdop = 0.0;
    if (!RawFieldEmpty(raw, satellitesField + 1) &&
        (!RawFieldNumber(raw, satellitesField + 1, hdop) || hdop < 0.0))
        return false;
    d.hdop = static_cast<float>(hdop);
    return true;
}

// Appends degrees with `width` digits and minutes as "%06.3f" does; false when they do not have that form
// (negative, or 100 minutes and more after rounding).
bool AppendDegreesMinutes(char*& out, std::int32_t degrees, int width, float minutes)
{
    if (degrees < 0 || degrees >= (width == 2 ? 100 : 1000) || !(minutes >= 0.0f) || std::signbit(minutes))
        return false;
    // A float times 1000 is exact in a double, so rounding it to an integer rounds as printf does.
    const double thousandths = std::nearbyint(static_cast<double>(minutes) * 1000.0);
    if (thousandths >= 100000.0)
        return false;
    const int t = static_cast<int>(thousandths);
    if (width == 3)
        *out++ = static_cast<char>('0' + degrees / 100);
    *out++ = static_cast<char>('0' + degrees / 10 % 10);
    *out++ = static_cast<char>('0' + degrees % 10);
    *out++ = static_cast<char>('0' + t / 10000);
    *out++ = static_cast<char>('0' + t / 1000 % 10);
    *out++ = '.';
    *out++ = static_cast<char>('0' + t / 100 % 10);
    *out++ = static_cast<char>('0' + t / 10 % 10);
    *out++ = static_cast<char>('0' + t % 10);
    return true;
}

// "%02d%06.3f,%c,%03d%06.3f,%c" of the fix; the usual form is written here, anything else by snprintf.
void FormatPositionText(const PositionScratchEntry& e)
{
    char text[sizeof OwnShipState.positionText];
    char* out = text;
    bool done = AppendDegreesMinutes(out, e.latitudeDegrees, 2, e.latitudeMinutes);
    if (done) {
        *out++ = ',';
        *out++ = e.northSouth;
        *out++ = ',';
        done = AppendDegreesMinutes(out, e.longitudeDegrees, 3, e.longitudeMinutes);
    }
    if (done) {
        *out++ = ',';
        *out++ = e.eastWest;
        *out = '\0';
        std::memcpy(OwnShipState.positionText, text, sizeof text);
        return;
    }
    std::snprintf(OwnShipState.positionText, sizeof OwnShipState.positionText, "%02d%06.3f,%c,%03d%06.3f,%c",
                  static_cast<int>(e.latitudeDegrees), static_cast<double>(e.latitudeMinutes), e.northSouth,
                  static_cast<int>(e.longitudeDegrees), static_cast<double>(e.longitudeMinutes), e.eastWest);
}

// ZDA's time, day, month and year as IEC 61162-1 gives them: "hhmmss" with optional decimals, a day of
// 1-31, a month of 1-12 and four digits of year (this century: a receiver past a week-number rollover
// sends years like 1999 or 0999). The empty fields of a receiver without time would read as
// 0 and shift the others into the wrong places.
bool ZdaFieldsSound(const char* raw)
{
    int from[5] = {};
    int to[5] = {};
    for (int field = 1; field <= 4; ++field)
        if (!RawFieldRange(raw, field, from[field], to[field]) || from[field] == to[field])
            return false;
    const int t = from[1];
    if (to[1] - t < 6 || FieldNotInt(raw, t, t + 6, false) || FieldNotDecimal(raw, t, to[1], false) ||
        FieldIntOutOfRange(raw, t, t + 2, 0, 23) || FieldIntOutOfRange(raw, t + 2, t + 4, 0, 59) ||
        FieldIntOutOfRange(raw, t + 4, t + 6, 0, 60))
        return false;
    if (to[1] > t + 6 && raw[t + 6] != '.')
        return false;
    return !FieldNotInt(raw, from[2], to[2], false) && !FieldIntOutOfRange(raw, from[2], to[2], 1, 31) &&
           !FieldNotInt(raw, from[3], to[3], false) && !FieldIntOutOfRange(raw, from[3], to[3], 1, 12) &&
           to[4] - from[4] == 4 && !FieldNotInt(raw, from[4], to[4], false) &&
           !FieldIntOutOfRange(raw, from[4], to[4], 2000, 2099);
}

} // namespace

bool IsInvalidAngle(float value)
{
    return !std::isfinite(value) || value < 0.0f || value > 360.0f;
}

bool CheckCourseSpeed(const SentenceContext& c, int courseField, int speedField, float& course, float& speed)
{
    // An empty field, or one that does not read as a number, is not available (never 0).
    double courseValue = kCourseNotAvailable;
    double speedValue = kSpeedNotAvailable;
    const bool noCourse = !RawFieldNumber(c.raw, courseField, courseValue);
    const bool noSpeed = !RawFieldNumber(c.raw, speedField, speedValue);
    course = static_cast<float>(courseValue);
    speed = static_cast<float>(speedValue);
    if ((!noCourse && IsInvalidAngle(course)) || (!noSpeed && IsInvalidAngle(speed))) {
        NoteRefused(kRefusedField);
        return false;
    }
    // 360 is north; the records take 360 and above as "not available".
    if (!noCourse && course == 360.0f)
        course = 0.0f;
    return true;
}

bool ParsePositionFix(int index, double& longitude, double& latitude)
{
    if (index < 0 || index >= 10)
        return false;
    PositionScratchEntry& e = DispatcherHandlers.PositionSentences.PositionScratch[index];
    // Minutes run from 0 up to, not including, 60.
    auto validMinutes = [](float m) { return std::isfinite(m) && m >= 0.0f && m < 60.0f; };
    if (!validMinutes(e.longitudeMinutes) || !validMinutes(e.latitudeMinutes))
        return false;
    double lon = e.longitudeDegrees + e.longitudeMinutes / 60.0;
    double lat = e.latitudeDegrees + e.latitudeMinutes / 60.0;
    // 180 degrees and a fraction would wrap to the other side of the date line.
    if (std::fabs(lon) > 180.0 || std::fabs(lat) > 90.0)
        return false;
    if (lon == 0.0 && lat == 0.0)
        return false;
    if (std::fabs(lat) > 85.0)
        return false;
    if (e.eastWest == 'W')
        lon = -lon;
    if (e.northSouth == 'S')
        lat = -lat;
    if (index >= 1)
        e.point = GeoPoint{deg2nrm(lon), deg2nrm(lat)};
    longitude = lon;
    latitude = lat;
    return true;
}

int UpdatePositionSensor(int source, int sentenceId, double utcDayFraction, int quality, int queueIndex)
{
    double lon = 0.0;
    double lat = 0.0;
    if (!ParsePositionFix(0, lon, lat)) {
        NoteRefused(kRefusedPosition);
        return -2;
    }
    if (quality <= 0) {
        // The sensor says it has no fix: the position is not taken.
        NoteRefused(kRefusedStatus);
        return 0;
    }
    const std::int32_t x = deg2nrm(lon);
    const std::int32_t y = deg2nrm(lat);

    int record = -1;
    if (SlotTakes(kSlotPosition1, source, queueIndex, sentenceId))
        record = 0;
    else if (SlotTakes(kSlotPosition2, source, queueIndex, sentenceId))
        record = 1;
    if (record < 0)
        return 0;
    PositionSensorRecord& r = PositionSensors.PositionSensorRecords[record];
    r.unchanged = (r.previousLongitude == x && r.previousLatitude == y) ? 1 : 0;
    r.previousLongitude = x;
    r.previousLatitude = y;
    r.longitude = x;
    r.latitude = y;
    if (PositionSensors.PrimaryPositionRecord != record)
        return 0;

    OwnShipState.fixUtc = utcDayFraction;
    FormatPositionText(DispatcherHandlers.PositionSentences.PositionScratch[0]);
    // ZDA's time is current only while its age is above 0 (all ages start at 0).
    const bool zdaTime = SensorData.SensorDataAge[kAgeTime] > 0;
    if (!zdaTime && currentFix.known) {
        SensorDateTime.hour = currentFix.hour;
        SensorDateTime.minute = currentFix.minute;
        SensorDateTime.second = currentFix.second;
    }
    // A fix without a time must not set the clock to an older one.
    if (zdaTime || currentFix.known)
        CheckComputerClock();
    return 1;
}

// UpdatePositionSensor, then the fed records' details unless the position was refused (-2).
int StoreFix(const Fed& fed, const SentenceContext& c, int id, const FixDetails& d)
{
    const int r = UpdatePositionSensor(c.source, id, currentFix.utc, d.quality, c.queueIndex);
    if (r != -2)
        StoreRecordDetails(fed, c, d);
    return r;
}

// The fix's time field; false (refused) when it holds an impossible time.
bool TakeFixTime(const char* raw, int field)
{
    if (!ReadFixTime(RawFieldText(raw, field), currentFix)) {
        NoteRefused(kRefusedField);
        return false;
    }
    return true;
}

int HandleGga(const SentenceContext& c)
{
    const Fed fed = PositionRecordsFedBy(c, kIdGga);
    if (!fed.any())
        return 0;
    if (!StoreScannedFix(ReadPosition(c.raw, 2), WholeDegrees::Both) || !TakeFixTime(c.raw, 1))
        return 0;
    long quality = 0;
    if (!ReadCount(RawFieldText(c.raw, 6), quality) || quality < 1 || quality > 5) {
        NoteRefused(kRefusedStatus);
        return 0;
    }
    FixDetails d;
    d.quality = static_cast<int>(quality);
    if (!ReadSatellitesHdop(c.raw, 7, d)) {
        NoteRefused(kRefusedField);
        return 0;
    }
    const int r = StoreFix(fed, c, kIdGga, d);
    return r > 0 ? kResultPositionFix : 0;
}

int HandleGns(const SentenceContext& c)
{
    const Fed fed = PositionRecordsFedBy(c, kIdGns);
    if (!fed.any())
        return 0;
    if (!StoreScannedFix(ReadPosition(c.raw, 2), WholeDegrees::Both) || !TakeFixTime(c.raw, 1))
        return 0;
    // One mode letter per satellite system: the fix is that of the first system that has one ('N' has none).
    const std::string_view mode = RawFieldText(c.raw, 6);
    std::size_t letter = 0;
    while (letter < mode.size() && mode[letter] == 'N')
        ++letter;
    FixDetails d;
    d.quality = QualityFromMode(letter < mode.size() ? mode[letter] : '\0');
    if (!ReadSatellitesHdop(c.raw, 7, d)) {
        NoteRefused(kRefusedField);
        return 0;
    }
    const char s = OneLetter(RawFieldText(c.raw, 13));
    d.status = (s == 'S' || s == 'C' || s == 'U' || s == 'V') ? s : ' ';
    const int r = StoreFix(fed, c, kIdGns, d);
    return r > 0 ? kResultPositionFix : 0;
}

int HandleGll(const SentenceContext& c)
{
    const Fed fed = PositionRecordsFedBy(c, kIdGll);
    if (!fed.any())
        return 0;
    if (!StoreScannedFix(ReadPosition(c.raw, 1), WholeDegrees::Either))
        return 0;
    const std::string_view modeField = RawFieldText(c.raw, 7);
    const char mode = modeField.empty() ? 'A' : OneLetter(modeField); // a missing mode counts as 'A'
    if (mode != 'A' && mode != 'D') {
        NoteRefused(kRefusedStatus);
        return 0;
    }
    if (!TakeFixTime(c.raw, 5))
        return 0;
    const int quality = OneLetter(RawFieldText(c.raw, 6)) == 'A' ? (mode == 'D' ? 2 : 1) : 0;
    const int r = StoreFix(fed, c, kIdGll, {quality, false, 0, 0.0f, ' '});
    return r > 0 ? kResultPositionFix : 0;
}

// RMC's "ddmmyy"; an empty field leaves the received date alone, a damaged one refuses the sentence.
bool ReadRmcDate(std::string_view f, int& day, int& month, int& year)
{
    if (f.empty())
        return true;
    if (f.size() != 6 || !AllFieldDigits(f))
        return false;
    day = (f[0] - '0') * 10 + (f[1] - '0');
    month = (f[2] - '0') * 10 + (f[3] - '0');
    year = (f[4] - '0') * 10 + (f[5] - '0');
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

int HandleRmc(const SentenceContext& c)
{
    Fed fed;
    fed.record[0] = SlotTakes(kSlotPosition1, c.source, c.queueIndex, kIdRmc);
    fed.record[1] = SlotTakes(kSlotPosition2, c.source, c.queueIndex, kIdRmc) ||
                    SlotTakes(kSlotPosition2, c.source, c.queueIndex, kIdPosition2000);
    const bool course0 = SlotTakes(kSlotCogSog1, c.source, c.queueIndex, kIdCogRmc);
    const bool course1 = SlotTakes(kSlotCogSog2, c.source, c.queueIndex, kIdCogRmc);
    const bool course1Recognised = SlotTakes(kSlotCogSog2, c.source, c.queueIndex, kIdCog2000);
    if (!fed.any() && !course0 && !course1 && !course1Recognised)
        return 0;

    if (OneLetter(RawFieldText(c.raw, 2)) == 'V') {
        NoteRefused(kRefusedStatus);
        return 0;
    }
    float cog = 0.0f;
    float sog = 0.0f;
    if (!CheckCourseSpeed(c, 8, 7, cog, sog))
        return 0;
    if (!StoreScannedFix(ReadPosition(c.raw, 3), WholeDegrees::Either) || !TakeFixTime(c.raw, 1))
        return 0;
    int day = 0;
    int month = 0;
    int year = -1;
    if (!ReadRmcDate(RawFieldText(c.raw, 9), day, month, year)) {
        NoteRefused(kRefusedField);
        return 0;
    }
    const std::string_view modeField = RawFieldText(c.raw, 12);
    const int quality = QualityFromMode(modeField.empty() ? 'A' : OneLetter(modeField)); // missing: 'A'
    const char navLetter = OneLetter(RawFieldText(c.raw, 13));
    const char navStatus = navLetter != '\0' ? navLetter : ' '; // default ' '

    int flags = 0;
    if (fed.any()) {
        double lon = 0.0;
        double lat = 0.0;
        if (!ParsePositionFix(0, lon, lat)) {
            NoteRefused(kRefusedPosition);
            return 0;
        }
        if (year >= 0) {
            SensorDateTime.day = day;
            SensorDateTime.month = month;
            SensorDateTime.year = year + 2000;
        }
        const int id =
            (fed.record[1] && SlotSentenceId(kSlotPosition2) == kIdPosition2000) ? kIdPosition2000 : kIdRmc;
        const int r = StoreFix(fed, c, id, {quality, false, 0, 0.0f, navStatus});
        if (r == -2)
            return 0;
        if (r > 0)
            flags |= kResultPositionFix;
    }
    if (quality != 0)
        StoreCourseSpeed(course0, course1, cog, sog, 'P', 'P');
    return flags;
}

int HandleZda(const SentenceContext& c)
{
    const bool fromSensor1 = SlotTakes(kSlotPosition1, c.source, c.queueIndex);
    const bool fromSensor2 =
        SlotTakes(kSlotPosition2, c.source, c.queueIndex) && SensorData.SensorDataAge[kAgePosition1] < 0;
    if (!fromSensor1 && !fromSensor2)
        return 0;
    FixTime t;
    if (!ZdaFieldsSound(c.raw) || !ReadFixTime(RawFieldText(c.raw, 1), t)) {
        NoteRefused(kRefusedField);
        return 0;
    }
    int day = 0;
    int month = 0;
    int year = 0;
    ScanFields(c.line, "%*6s%*s%d%d%d", &day, &month, &year);
    MarkSensorData(kAgeTime, 10);
    SensorDateTime.hour = t.hour;
    SensorDateTime.minute = t.minute;
    SensorDateTime.second = t.second;
    SensorDateTime.day = day;
    SensorDateTime.month = month;
    SensorDateTime.year = year;
    return 0;
}

int HandleDtm(const SentenceContext& c)
{
    char datum[kFieldSize] = {};
    ScanFields(c.line, "%*6s%160s", datum);
    static const char* const kTexts[2] = {"Sensor Error\nPos.1 Wrong Datum",
                                          "Sensor Error\nPos.2 Wrong Datum"};
    for (int slot = 0; slot < 2; ++slot) {
        if (!SlotTakes(slot, c.source, c.queueIndex))
            continue;
        const int id = 265 + slot;
        const bool wgs84 = std::strcmp(datum, "W84") == 0;
        if (wgs84 && !DispatcherHandlers.PositionSentences.DatumCorrect[slot]) {
            DispatcherHandlers.PositionSentences.DatumCorrect[slot] = true;
            ClearSensorAlert(id + 1000, id);
        } else if (!wgs84 && DispatcherHandlers.PositionSentences.DatumCorrect[slot] &&
                   SensorData.SensorDataAge[slot] >= 1) {
            DispatcherHandlers.PositionSentences.DatumCorrect[slot] = false;
            RaiseSensorAlert(id + 1000, id, kTexts[slot]);
        }
    }
    return 0;
}
