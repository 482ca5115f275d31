// Every shared NMEA log played into the reader and the dispatcher: line by line, in reads cut at
// arbitrary places, and through a pseudo-terminal serial port at full speed. Faulty copies of real
// position sentences are mixed in. The stored values are checked against values the test works out
// from the log lines by splitting their fields, and every faulty sentence must be refused and counted.
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceByteSource.h"
#include "sensors/SentenceContext.h"
#include "sensors/SerialPortTable.h"
#include "sensors/tests/SensorTestSupport.h"
#include "sensors/tests/SerialTestSupport.h"
#include "state/SetupParameters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace sensortest;

namespace {

// The reading side of a port held in memory: the test puts text in `pending` and the reader drains
// it from the front. GetCommStatus reports the bytes still waiting as the input count, so a larger
// `pending` is one larger read to the reader.
class LogPort : public ISentenceByteSource {
public:
    std::string pending;
    CommStatus GetCommStatus() override { return {0, static_cast<int>(pending.size())}; }
    int ReadBytes(char* buffer, int count) override
    {
        const int n = std::min<int>(count, static_cast<int>(pending.size()));
        std::copy_n(pending.data(), n, buffer);
        pending.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    void PurgeInput() override { pending.clear(); }
    std::mutex* WriteLock() override { return &lock; }
    std::mutex lock;
};

// The fields of a sentence line with a correct checksum: [0] is the address without '$'. Empty when the
// line is no such sentence.
std::vector<std::string> CheckedFields(std::string line)
{
    // The line end is kept by LogLines but is no part of the sentence, so CR and LF go before the
    // checksum's place is tested.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.size() < 4 || (line[0] != '$' && line[0] != '!'))
        return {};
    const std::size_t star = line.rfind('*');
    // Exactly two characters must follow the last '*'. A line cut short in the checksum, or with
    // text after it, yields no fields.
    if (star == std::string::npos || star + 3 != line.size())
        return {};
    unsigned sum = 0;
    // The checksum is the XOR of the characters between the start character and '*', both left
    // out.
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    if (std::stoul(line.substr(star + 1), nullptr, 16) != sum)
        return {};
    std::vector<std::string> fields;
    std::stringstream body(line.substr(1, star - 1));
    for (std::string f; std::getline(body, f, ',');)
        fields.push_back(f);
    // std::getline gives no field after a final comma: "GPXXX,1," would split into two fields. The
    // empty last one is added here so that field numbers and f.size() stay right.
    if (!line.empty() && line[star - 1] == ',')
        fields.emplace_back();
    return fields;
}

// The last three characters of the address, whatever the talker: "GPGGA" gives "GGA". Addresses
// under five characters give an empty string, which matches no sentence kind in this test.
std::string Formatter(const std::vector<std::string>& f)
{
    return f.empty() || f[0].size() < 5 ? std::string() : f[0].substr(f[0].size() - 3);
}

// An empty field counts as 0, so callers that must tell "missing" from "zero" test for emptiness
// first.
double Number(const std::string& s)
{
    return s.empty() ? 0.0 : std::stod(s);
}

// A field beyond the end reads as empty. Sentences with fewer fields, such as those without a
// mode, then need no length test of their own.
std::string Field(const std::vector<std::string>& f, std::size_t i)
{
    return i < f.size() ? f[i] : std::string();
}

// A position from "ddmm.mmm" / "dddmm.mmm" and its hemisphere letter; nullopt when unusable. The
// minutes test of the sentence family is applied by the caller.
struct Pos {
    double lat, lon, latMin, lonMin;
};
std::optional<Pos> Position(const std::string& lat, const std::string& ns, const std::string& lon,
                            const std::string& ew)
{
    // The length tests guarantee that the two latitude and three longitude degree digits can be
    // cut off below and that something is left for the minutes.
    if ((ns != "N" && ns != "S") || (ew != "E" && ew != "W") || lat.size() < 4 || lon.size() < 5)
        return std::nullopt;
    Pos p;
    // "4807.038" splits into 48 degrees and 7.038 minutes, which makes 48 + 7.038 / 60 = 48.1173
    // degrees. Longitude has three degree digits, so its minutes start one character later.
    p.latMin = std::stod(lat.substr(2));
    p.lonMin = std::stod(lon.substr(3));
    p.lat = std::stoi(lat.substr(0, 2)) + p.latMin / 60;
    p.lon = std::stoi(lon.substr(0, 3)) + p.lonMin / 60;
    // Tested before the sign is applied, so one limit serves both hemispheres. Exactly 85 degrees
    // is still accepted, and a zero latitude or longitude is refused only when both are zero.
    if (p.lat > 85.0 || (p.lat == 0 && p.lon == 0) || p.latMin >= 60 || p.lonMin >= 60)
        return std::nullopt;
    if (ns == "S")
        p.lat = -p.lat;
    if (ew == "W")
        p.lon = -p.lon;
    return p;
}

// The quality is the letter's place in the list, counted from 1: A is 1, D is 2, P is 3, R is 4, F
// is 5. Other letters, N among them, give 0.
int ModeQuality(char m)
{
    const std::string modes = "ADPRF";
    const std::size_t i = modes.find(m);
    return i == std::string::npos ? 0 : static_cast<int>(i) + 1;
}

// What a position run expects after a line.
struct Expected {
    // The values carry over from line to line; a sentence that is not taken leaves them as they
    // were. hasFix and hasCourse stay set once a first value has come.
    bool hasFix = false;
    double lat = 0, lon = 0;
    int quality = 0;
    bool hasCourse = false;
    double cog = 0, sog = 0;
    int fixes = 0;
};

// Applies one line to the expectation of a run that takes `kind` as position and VTG (or RMC) as course.
void ExpectPosition(const std::vector<std::string>& f, const std::string& kind, Expected& e)
{
    const std::string fmt = Formatter(f);
    if (fmt == kind) {
        std::optional<Pos> p;
        int quality = 0;
        bool bothMinutesRule = false;
        if (kind == "GGA") {
            p = Position(Field(f, 2), Field(f, 3), Field(f, 4), Field(f, 5));
            const std::string q = Field(f, 6);
            // -1 means the sentence is dropped whole, so a GGA with quality 0 leaves the earlier
            // quality standing. In GNS and GLL, quality 0 is stored instead.
            quality = q.size() == 1 && q[0] >= '1' && q[0] <= '5' ? q[0] - '0' : -1;
            bothMinutesRule = true;
        } else if (kind == "GNS") {
            p = Position(Field(f, 2), Field(f, 3), Field(f, 4), Field(f, 5));
            const std::string m = Field(f, 6);
            // One letter per satellite system; the first system with a fix gives the quality.
            const std::size_t first = m.find_first_not_of('N');
            // "NAN" gives the quality of 'A', which is 1. With nothing but N, or an empty field,
            // the quality is 0.
            quality = first == std::string::npos ? 0 : ModeQuality(m[first]);
            bothMinutesRule = true;
        } else if (kind == "GLL") {
            p = Position(Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4));
            // A GLL that ends with the status field has no mode and is treated as autonomous.
            const std::string mode = f.size() > 7 && !f[7].empty() ? f[7] : "A";
            if (mode != "A" && mode != "D")
                return;
            // A status other than A gives quality 0, which is still stored further down; the
            // position from earlier lines stays.
            quality = Field(f, 6) == "A" ? (mode == "D" ? 2 : 1) : 0;
            if (p && (p->latMin == 0 || p->lonMin == 0)) // a whole degree on either axis is no fix
                return;
        } else { // RMC
            if (Field(f, 2) == "V")
                return;
            // An empty course is no course, an empty speed no speed.
            const bool noSpeed = Field(f, 7).empty();
            const bool noCourse = Field(f, 8).empty();
            // The not-available values are stored in place of a missing speed or course, so the
            // earlier ones do not live on in the record.
            const double sog = noSpeed ? kSpeedNotAvailable : Number(Field(f, 7)),
                         cog = noCourse ? kCourseNotAvailable : Number(Field(f, 8));
            // The range is tested only for fields that are present, since the not-available values
            // need not lie within it. One bad value drops the whole sentence, position included.
            if ((!noSpeed && (sog < 0 || sog > 360)) || (!noCourse && (cog < 0 || cog > 360)))
                return;
            p = Position(Field(f, 3), Field(f, 4), Field(f, 5), Field(f, 6));
            if (p && (p->latMin == 0 || p->lonMin == 0)) // as GLL, course and speed included
                return;
            const std::string mode = f.size() > 12 && !f[12].empty() ? f[12] : "A";
            quality = ModeQuality(mode[0]);
            // Course and speed count only together with a usable position and a mode that gives a
            // fix.
            if (p && quality > 0) {
                e.hasCourse = true;
                e.cog = cog;
                e.sog = sog;
            }
        }
        if (!p || quality < 0)
            return;
        // GGA and GNS lose a position only when the minutes of both axes are zero. 4800.000 N
        // 01130.000 E is taken here, but would be dropped as GLL or RMC.
        if (bothMinutesRule && p->latMin == 0 && p->lonMin == 0)
            return;
        // Set even when it is 0: the fix is then marked as lost while latitude and longitude keep
        // their last values. VTG sentences are ignored from here until a quality of 1 or more
        // returns.
        e.quality = quality;
        if (quality > 0) {
            e.hasFix = true;
            e.lat = p->lat;
            e.lon = p->lon;
            ++e.fixes;
        }
    } else if (fmt == "VTG" && kind != "RMC" && e.quality >= 1) {
        // VTG is taken only while the latest position sentence has a fix, and not at all in an RMC
        // run, where the course slot listens to RMC. Field 1 is the true course, field 5 the speed
        // in knots.
        const bool noCourse = Field(f, 1).empty();
        const bool noSpeed = Field(f, 5).empty();
        const double course = noCourse ? kCourseNotAvailable : Number(Field(f, 1)),
                     speed = noSpeed ? kSpeedNotAvailable : Number(Field(f, 5));
        const std::string mode = f.size() > 9 && !f[9].empty() ? f[9] : "A";
        // The unit letter must stand in its place and the mode must be A, D or P, a missing mode
        // counting as A. An empty course or speed does not spoil the sentence; it is stored as not
        // available.
        if (Field(f, 6) == "N" && (mode == "A" || mode == "D" || mode == "P") &&
            (noCourse || (course >= 0 && course <= 360)) && (noSpeed || (speed >= 0 && speed <= 360))) {
            e.hasCourse = true;
            e.cog = course;
            e.sog = speed;
        }
    }
}

// What the instrument run (heading, speed log, depth, wind) expects after a line.
struct Instruments {
    // All values start at 0 and keep the last one taken, so they can be compared after every line,
    // also before the first sentence of a kind. Wind speeds are in metres per second, depth in
    // metres.
    double heading = 0, stw = 0, depth = 0, windSpeed = 0, windTrueDir = 0, windTrueSpeed = 0,
           windRelAngle = 0, windRelSpeed = 0;
    int headings = 0, depths = 0, winds = 0;
};

// The caller must pass a non-empty field list, because the address is read at once. Only the depth
// sentence named by `depthKind` counts; the other one is ignored, as the depth slot is set to one
// kind.
void ExpectInstruments(const std::vector<std::string>& f, const std::string& depthKind, Instruments& x)
{
    const std::string fmt = Formatter(f);
    // The second letter of the talker. An HDT whose talker has C there, as in "HCHDT", is not
    // taken as heading.
    const char talker2 = f[0].size() >= 2 ? f[0][1] : 0;
    if (fmt == "HDT") {
        const std::string h = Field(f, 1);
        if (talker2 == 'C' || h.empty() || Field(f, 2) != "T" || Number(h) < 0 || Number(h) > 360)
            return;
        x.heading = Number(h);
        ++x.headings;
    } else if (fmt == "VHW") {
        // An empty speed with the unit in place sets the speed to 0; without the unit the old
        // speed stays.
        if (Field(f, 6) == "N")
            x.stw = Number(Field(f, 5));
    } else if (fmt == depthKind && fmt == "DBT") {
        const std::string ft = Field(f, 1), m = Field(f, 3), fa = Field(f, 5);
        if (ft.empty() && m.empty() && fa.empty())
            return;
        // Metres are preferred, then feet, then fathoms; an empty or zero field passes on to the
        // next. With only "10.0" feet given the depth is 3.048 m.
        x.depth = Number(m) != 0 ? Number(m) : (Number(ft) != 0 ? Number(ft) * 0.3048 : Number(fa) * 1.8288);
        ++x.depths;
    } else if (fmt == depthKind && fmt == "DPT") {
        if (Field(f, 1).empty())
            return;
        const double offset = Number(Field(f, 2));
        // Only a negative offset changes the depth. 10.0 with offset -0.5 gives 9.5, while 10.0
        // with offset 0.5 stays 10.0.
        x.depth = Number(Field(f, 1)) - (offset < 0 ? -offset : 0.0);
        ++x.depths;
    } else if (fmt == "MWV") {
        // An empty angle or speed is no wind.
        if (Field(f, 1).empty() || Field(f, 3).empty())
            return;
        const double angle = Number(Field(f, 1));
        if (angle < 0 || angle > 360 || Field(f, 5) != "A")
            return;
        // The speed is brought to metres per second: 10 knots become 5.144. With another unit
        // letter the speed of the previous wind sentence is kept, while the angle is still taken.
        const std::string unit = Field(f, 4);
        if (unit == "N")
            x.windSpeed = Number(Field(f, 3)) * 0.5144;
        else if (unit == "K")
            x.windSpeed = Number(Field(f, 3)) * 0.2778;
        else if (unit == "M")
            x.windSpeed = Number(Field(f, 3));
        // The ship is not moving in these runs (no course is selected), so true and relative wind
        // differ only by the heading.
        const double s = x.windSpeed;
        if (Field(f, 2) == "T") {
            x.windTrueDir = angle;
            x.windTrueSpeed = s;
            // 360 is added before fmod because fmod keeps the sign of its argument. True wind 30
            // with heading 90 gives -60 + 360 = 300.
            x.windRelAngle = std::fmod(angle - x.heading + 360.0, 360.0);
            x.windRelSpeed = s;
        } else {
            x.windRelAngle = angle;
            x.windRelSpeed = s;
            double b = x.heading + angle;
            if (b > 360.0)
                b -= 360.0;
            // In a calm the direction comes out turned by 180 degrees. Heading 350 and angle 30
            // make 380, brought to 20; with wind the result is 20, with speed 0 it is 20 - 180 +
            // 720 = 560, thus 200. The 720 keeps the argument of fmod positive.
            x.windTrueDir = std::fmod((s == 0 ? b - 180.0 : b) + 720.0, 360.0);
            x.windTrueSpeed = s;
        }
        ++x.winds;
    }
}

// Angles compared around the circle.
double AngleGap(double a, double b)
{
    // Without the second step 359.9995 and 0.0005 would seem almost 360 apart; 360 - 359.999 gives
    // the real gap of 0.001. The result lies between 0 and 180.
    const double d = std::fabs(std::fmod(a - b, 360.0));
    return std::min(d, 360.0 - d);
}

// Splits after each '\n' and keeps all bytes, so the lines joined again are the file exactly, CR
// included. A last line without a line end is kept too.
std::vector<std::string> LogLines(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    const QByteArray all = file.readAll();
    std::vector<std::string> lines;
    std::string current;
    for (char c : all) {
        current.push_back(c);
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

std::vector<QString> SharedLogs()
{
    std::vector<QString> logs;
    // Without the shared data the list is empty, and the tests skip themselves instead of failing.
    const QString dir = testsupport::SharedDataFile("nmea");
    if (dir.isEmpty())
        return logs;
    QDirIterator it(dir, {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        logs.push_back(it.next());
    // The directory iterator promises no order; sorting gives the same sequence of runs
    // everywhere.
    std::sort(logs.begin(), logs.end());
    return logs;
}

// Feeds the whole text through the port in reads of random length (same seed every run).
void FeedInRandomReads(LogPort& port, const std::string& text)
{
    std::mt19937 random(12345);
    // From 1 to 300 bytes: a read may end inside a sentence, even between the checksum digits, or
    // hold several sentences at once. The port must already be the byte source of port 0.
    std::uniform_int_distribution<std::size_t> length(1, 300);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = std::min(length(random), text.size() - at);
        port.pending = text.substr(at, n);
        ReadComPort(0);
        at += n;
    }
}

// Counts only lines with a correct checksum. The tests use it to leave out kinds that a log does
// not contain.
std::map<std::string, int> FormatterCounts(const std::vector<std::string>& lines)
{
    std::map<std::string, int> counts;
    for (const std::string& l : lines) {
        const std::vector<std::string> f = CheckedFields(l);
        if (!f.empty())
            ++counts[Formatter(f)];
    }
    return counts;
}

// Faulty copies of real position sentences mixed into the played logs, and how each is counted.
enum Fault {
    // Lies outside the real faults, which start at 0 and serve as indexes into the tables below
    // and into the counters of the test. A new fault goes before kFaultKinds and needs an entry in
    // both tables.
    kNoFault = -1,
    kFaultChecksum,
    kFaultHemisphere,
    kFaultBeyond85,
    kFaultZeroZero,
    kFaultStatus,
    kFaultKinds
};
constexpr SentenceRefusal kFaultRefusal[kFaultKinds] = {kRefusedChecksum, kRefusedHemisphere,
                                                        kRefusedPosition, kRefusedPosition, kRefusedStatus};
constexpr const char* kFaultNames[kFaultKinds] = {"checksum", "hemisphere", "beyond 85", "0/0", "status"};

struct PlayedLine {
    std::string text;
    int fault = kNoFault;
};

// "$" + fields + a correct checksum and line end.
std::string Join(const std::vector<std::string>& f)
{
    std::string body;
    for (std::size_t i = 0; i < f.size(); ++i)
        body += (i ? "," : "") + f[i];
    return Sentence(body);
}

// A copy of a position sentence that was taken, with one fault. Its latitude minutes differ from the
// original's, so that taking it would show in the record.
std::string FaultyCopy(std::vector<std::string> f, const std::string& kind, int fault)
{
    // Field of the latitude (N/S, longitude and E/W follow), of the status, and a status meaning no fix.
    const std::size_t lat = kind == "GLL" ? 1 : kind == "RMC" ? 3 : 2;
    const std::size_t status = kind == "RMC" ? 2 : 6;
    const char* noFix = kind == "GGA" ? "0" : kind == "GNS" ? "NN" : "V";
    // The minutes become 33.333, or 44.444 if they already were 33.333, so the copy cannot repeat
    // the original latitude. "4833.333" becomes "4844.444". The checksum and status copies keep
    // this value.
    f[lat] = f[lat].substr(0, 2) + (f[lat].compare(2, 6, "33.333") == 0 ? "44.444" : "33.333");
    switch (fault) {
    case kFaultChecksum: {
        std::string text = Join(f);
        // The fault goes in after Join has made a correct checksum. Changing '0' to '1' and any
        // other digit to '0' makes sure that the digit really differs.
        char& digit = text[text.rfind('*') + 1];
        digit = digit == '0' ? '1' : '0';
        return text;
    }
    case kFaultHemisphere:
        f[lat + 1] = "X";
        break;
    case kFaultBeyond85:
        // 85 degrees 30 minutes is 85.5, past the limit of 85, with minutes that are valid in
        // themselves.
        f[lat] = "8530.000";
        break;
    case kFaultZeroZero:
        f[lat] = "0000.000";
        f[lat + 2] = "00000.000";
        break;
    default:
        // For GGA, GNS and GLL the status stands in field 6, for RMC in field 2. A GNS or GLL copy
        // still has a usable position, so ExpectPosition lets it set the quality to 0.
        f[status] = noFix;
        break;
    }
    return Join(f);
}

// The log's lines with a faulty copy after the 1st, 11th, 21st ... fix of `kind`, the faults in turn.
std::vector<PlayedLine> WithFaults(const std::vector<std::string>& lines, const std::string& kind)
{
    std::vector<PlayedLine> played;
    // Follows the original lines only, to find which of them give a fix. The copies are not
    // applied here, and this does not upset the count, since a fix depends on its own sentence
    // alone.
    Expected e;
    int injected = 0;
    for (const std::string& line : lines) {
        played.push_back({line});
        const std::vector<std::string> f = CheckedFields(line);
        if (f.empty())
            continue;
        const int fixes = e.fixes;
        ExpectPosition(f, kind, e);
        // `fixes` is the count before this line, so 0, 10 and 20 pick the 1st, 11th and 21st fix.
        // With five faults in turn, a log needs 41 fixes of a kind to show them all.
        if (e.fixes > fixes && fixes % 10 == 0) {
            const int fault = injected++ % kFaultKinds;
            played.push_back({FaultyCopy(f, kind, fault), fault});
        }
    }
    return played;
}

std::string Text(const std::vector<PlayedLine>& played)
{
    std::string text;
    for (const PlayedLine& l : played)
        text += l.text;
    return text;
}

int SlotIdOf(const std::string& kind)
{
    return kind == "GGA" ? kIdGga : kind == "GLL" ? kIdGll : kind == "RMC" ? kIdRmc : kIdGns;
}

void ConfigurePositionRun(const std::string& kind)
{
    const int id = SlotIdOf(kind);
    ConfigureSlot(kSlotPosition1, 1, id);
    // An RMC run takes course and speed from RMC itself, the others from VTG. ExpectPosition makes
    // the same choice, and the two must stay in step.
    ConfigureSlot(kSlotCogSog1, 1, id == kIdRmc ? kIdCogRmc : kIdVtg);
}

// Whether the record holds what the expectation says; `why` tells the first difference.
bool RecordMatches(const PositionSensorRecord& r, const Expected& e, std::string& why)
{
    std::ostringstream out;
    // The stored integers are converted back to degrees first. The tolerance of 2e-6 degrees is
    // about 0.2 m of latitude.
    if (e.hasFix &&
        (std::fabs(nrm2deg(r.latitude) - e.lat) > 2e-6 || std::fabs(nrm2deg(r.longitude) - e.lon) > 2e-6))
        out << "position " << nrm2deg(r.latitude) << "," << nrm2deg(r.longitude) << " expected " << e.lat
            << "," << e.lon;
    else if (!e.hasFix && r.latitude != 0)
        out << "a position where none was expected";
    else if (r.fixQuality != e.quality)
        out << "quality " << int(r.fixQuality) << " expected " << e.quality;
    else if (e.hasCourse && (std::fabs(r.cog - e.cog) > 1e-4 || std::fabs(r.sog - e.sog) > 1e-4))
        out << "course " << r.cog << "/" << r.sog << " expected " << e.cog << "/" << e.sog;
    // The text doubles as the result: empty means no difference was found.
    why = out.str();
    return why.empty();
}

using Refusals = std::array<unsigned long, kRefusalKinds>;

// Returns a copy, so the counts before and after a read can be compared although the dispatcher's
// own counters go on.
Refusals RefusalCounts()
{
    Refusals counts;
    std::copy(std::begin(DispatcherHandlers.SentenceCounts.SentenceRefusals),
              std::end(DispatcherHandlers.SentenceCounts.SentenceRefusals), counts.begin());
    return counts;
}

// A port's byte source that counts what the reader took from it.
class CountingSource : public ISentenceByteSource {
public:
    // The inner source is borrowed, not owned, and must outlive this wrapper.
    explicit CountingSource(ISentenceByteSource* inner) : inner_(inner) {}
    CommStatus GetCommStatus() override { return inner_->GetCommStatus(); }
    int ReadBytes(char* buffer, int count) override
    {
        const int n = inner_->ReadBytes(buffer, count);
        // Only positive results are added, so a read that returns nothing or an error code does
        // not move the count.
        taken += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }
    void PurgeInput() override { inner_->PurgeInput(); }
    std::mutex* WriteLock() override { return inner_->WriteLock(); }
    std::size_t taken = 0;

private:
    ISentenceByteSource* inner_;
};

class RealLogsSerialTest : public SerialPortFixture {};

// For each log and each position kind in it, the same played text goes through three runs. The
// first checks every line against ExpectPosition and leaves its end record, its counts and the
// list of expectations; the other two are measured against these. That ties any difference in them
// to how the bytes were delivered.
TEST_F(RealLogsSerialTest, PositionsAndCoursesOfEveryLog)
{
    const std::vector<QString> logs = SharedLogs();
    if (logs.empty())
        GTEST_SKIP() << "shared NMEA logs not present";
    int runs = 0;
    int faultsInAll[kFaultKinds] = {};
    for (const QString& path : logs) {
        const std::vector<std::string> lines = LogLines(path);
        const std::map<std::string, int> counts = FormatterCounts(lines);
        for (const char* kind : {"GGA", "GLL", "RMC", "GNS"}) {
            if (!counts.count(kind))
                continue;
            SCOPED_TRACE(path.toStdString() + " " + kind);
            ++runs;
            const std::vector<PlayedLine> played = WithFaults(lines, kind);
            const std::string text = Text(played);

            // Line by line: after every line the record holds what the line text says; every faulty copy
            // is refused, counted once under its reason, and leaves the position alone.
            std::vector<Expected> expected{Expected{}}; // [k]: after k lines
            // These outlive the block of the first run, because the later runs compare with them
            // after its port and state are gone.
            Refusals refusedLineByLine{};
            unsigned long dispatchedLineByLine = 0;
            PositionSensorRecord finalRecord;
            int faults[kFaultKinds] = {};
            {
                InputState state;
                LogPort port;
                SetSentenceByteSource(0, &port);
                ConfigurePositionRun(kind);
                const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
                Expected e;
                for (std::size_t i = 0; i < played.size(); ++i) {
                    const std::vector<std::string> f = CheckedFields(played[i].text);
                    if (!f.empty())
                        ExpectPosition(f, kind, e);
                    // Added for every line, also for those that are no sentence, so that index k
                    // always means "after k lines".
                    expected.push_back(e);
                    // Counts and position are copied before the read; `r` refers to the live
                    // record and would show only the new values afterwards.
                    const Refusals before = RefusalCounts();
                    const std::int32_t lat = r.latitude, lon = r.longitude;
                    port.pending = played[i].text;
                    ReadComPort(0);
                    std::string why;
                    ASSERT_TRUE(RecordMatches(r, e, why)) << "line " << i + 1 << ": " << why;
                    if (played[i].fault == kNoFault)
                        continue;
                    const int fault = played[i].fault;
                    const Refusals after = RefusalCounts();
                    // All refusal kinds are checked, not just the expected one, so a sentence
                    // counted twice or under a second reason fails too.
                    for (int k = 0; k < kRefusalKinds; ++k)
                        ASSERT_EQ(after[k] - before[k], k == kFaultRefusal[fault] ? 1u : 0u)
                            << kFaultNames[fault] << " fault, line " << i + 1 << ", refusal kind " << k;
                    // For a fault that a wrong reader would let through, the altered minutes of
                    // FaultyCopy make the difference visible here.
                    ASSERT_EQ(r.latitude, lat) << kFaultNames[fault] << " fault, line " << i + 1;
                    ASSERT_EQ(r.longitude, lon) << kFaultNames[fault] << " fault, line " << i + 1;
                    ++faults[fault];
                }
                refusedLineByLine = RefusalCounts();
                dispatchedLineByLine = DispatcherHandlers.SentenceCounts.SentencesDispatched;
                finalRecord = r;
                // The port is a local object and must be taken out of the table before the block
                // ends.
                SetSentenceByteSource(0, nullptr);
            }

            // In reads cut at arbitrary places: the same end state and the same counts.
            {
                InputState state;
                LogPort port;
                SetSentenceByteSource(0, &port);
                ConfigurePositionRun(kind);
                FeedInRandomReads(port, text);
                const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
                EXPECT_EQ(r.latitude, finalRecord.latitude);
                EXPECT_EQ(r.longitude, finalRecord.longitude);
                EXPECT_EQ(r.cog, finalRecord.cog);
                EXPECT_EQ(RefusalCounts(), refusedLineByLine);
                EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentencesDispatched, dispatchedLineByLine);
                SetSentenceByteSource(0, nullptr);
            }

            // Through a pseudo-terminal serial port, written as fast as the port takes it: after every read
            // the record holds what the lines read so far say (the line whose checksum has come is already
            // taken, before its line end), and at the end the same as line by line.
            {
                InputState state;
                ConfigurePositionRun(kind);
                PseudoTerminal& pty = OpenPort(1);
                SetComPortInput(0, true);
                ASSERT_NE(DispatcherHandlers.SentenceByteSources[0], nullptr);
                // Wraps the source that opening the port has put into the table, so the reader
                // still reads the serial port while the test learns how many bytes it took.
                CountingSource counting(DispatcherHandlers.SentenceByteSources[0]);
                SetSentenceByteSource(0, &counting);
                std::vector<std::size_t> ends; // [k]: bytes up to the end of line k
                std::size_t at = 0;
                for (const PlayedLine& l : played)
                    ends.push_back(at += l.text.size());

                std::atomic<int> writing{0}; // 1 written, -1 the pseudo-terminal refused the bytes
                // Writing needs its own thread: a pseudo-terminal holds only a limited number of
                // bytes, so a long text can be written only while this thread keeps reading.
                std::thread writer([&] { writing = pty.Write(text) ? 1 : -1; });
                const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
                std::size_t complete = 0; // whole lines read
                int reads = 0;
                // Ends when all bytes are read, when the write has failed, or after the deadline,
                // so lost bytes cannot keep the loop running for ever.
                while (counting.taken < text.size() && writing >= 0 &&
                       std::chrono::steady_clock::now() < deadline) {
                    const std::size_t before = counting.taken;
                    ReadComPort(0);
                    if (counting.taken == before) {
                        std::this_thread::yield();
                        continue;
                    }
                    ++reads;
                    // With line ends at bytes 50 and 120 and 90 bytes taken, `complete` is 1 and
                    // the record must match expected[1].
                    while (complete < played.size() && ends[complete] <= counting.taken)
                        ++complete;
                    std::string why, whyNext;
                    // Either the state after the whole lines or the one after the next line is
                    // right, depending on whether the checksum of the unfinished line has arrived.
                    // `expected` has one entry more than `played`, so complete + 1 is a valid
                    // index here.
                    if (!RecordMatches(r, expected[complete], why) &&
                        !(complete < played.size() && RecordMatches(r, expected[complete + 1], whyNext))) {
                        // An ASSERT would return from the test with the writer thread still
                        // joinable, and destroying such a thread ends the program. A failure that
                        // only records lets the code reach join.
                        ADD_FAILURE()
                            << "after byte " << counting.taken << " (line " << complete << "): " << why;
                        break;
                    }
                }
                // The thread refers to `text`, `writing` and `pty`, so it must have finished
                // before these go away and before its result is checked.
                writer.join();
                EXPECT_EQ(writing, 1);
                EXPECT_EQ(counting.taken, text.size());
                EXPECT_GT(reads, 0);
                EXPECT_EQ(r.latitude, finalRecord.latitude);
                EXPECT_EQ(r.longitude, finalRecord.longitude);
                EXPECT_EQ(r.cog, finalRecord.cog);
                EXPECT_EQ(r.sog, finalRecord.sog);
                EXPECT_EQ(r.fixQuality, finalRecord.fixQuality);
                EXPECT_EQ(RefusalCounts(), refusedLineByLine);
                EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentencesDispatched, dispatchedLineByLine);
                // `counting` is local, so the table must let go of it before the block ends; only
                // then are the ports closed.
                SetSentenceByteSource(0, nullptr);
                CloseComPorts();
            }
            for (int k = 0; k < kFaultKinds; ++k)
                faultsInAll[k] += faults[k];
            RecordProperty(path.toStdString() + "_" + kind + "_fixes", expected.back().fixes);
        }
    }
    EXPECT_GT(runs, 0);
    // Every fault must have been played at least once over all logs. Otherwise the refusal checks
    // above could pass for a kind that was not tried.
    for (int k = 0; k < kFaultKinds; ++k) {
        EXPECT_GT(faultsInAll[k], 0) << kFaultNames[k];
        RecordProperty(std::string("refused_") + kFaultNames[k], faultsInAll[k]);
    }
}

// Works like the line-by-line run above, with one selected sentence kind for heading, speed log
// and depth. All values are compared after every line, so a sentence that changes a value it
// should not touch is caught at its own line.
TEST(RealLogsTest, HeadingSpeedDepthAndWindOfEveryLog)
{
    const std::vector<QString> logs = SharedLogs();
    if (logs.empty())
        GTEST_SKIP() << "shared NMEA logs not present";
    for (const QString& path : logs) {
        const std::vector<std::string> lines = LogLines(path);
        const std::map<std::string, int> counts = FormatterCounts(lines);
        for (const char* depthKind : {"DBT", "DPT"}) {
            // The DBT run is made for every log, even one without DBT, because it also covers
            // heading, speed and wind. The DPT run is added only where DPT occurs.
            if (std::string(depthKind) == "DPT" && !counts.count("DPT"))
                continue;
            SCOPED_TRACE(path.toStdString() + " " + depthKind);
            InputState state;
            LogPort port;
            SetSentenceByteSource(0, &port);
            ConfigureSlot(kSlotHeading1, 1, kIdHdt);
            ConfigureSlot(kSlotSpeedLog, 1, kIdLogVhw);
            ConfigureSlot(kSlotDepth, 1, std::string(depthKind) == "DBT" ? kIdDbt : kIdDpt);
            ConfigureSlot(kSlotWind, 1, 0);
            // Starts from zeros, as the own ship's state must do as well for the first lines to
            // match.
            Instruments x;
            const OwnShipSensorState& s = OwnShipState;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::vector<std::string> f = CheckedFields(lines[i]);
                if (!f.empty())
                    ExpectInstruments(f, depthKind, x);
                port.pending = lines[i];
                ReadComPort(0);
                ASSERT_NEAR(s.heading, x.heading, 1e-4) << "line " << i + 1;
                ASSERT_NEAR(s.speedThroughWater, x.stw, 1e-4) << "line " << i + 1;
                ASSERT_NEAR(s.depth, x.depth, 1e-4) << "line " << i + 1;
                // Angles go through AngleGap, since a tiny rounding difference at north may put
                // one value near 360 and the other near 0.
                ASSERT_LT(AngleGap(s.relativeWindAngle, x.windRelAngle), 1e-3) << "line " << i + 1;
                ASSERT_NEAR(s.relativeWindSpeed, x.windRelSpeed, 1e-4) << "line " << i + 1;
                ASSERT_LT(AngleGap(s.trueWindDirection, x.windTrueDir), 1e-3) << "line " << i + 1;
                ASSERT_NEAR(s.trueWindSpeed, x.windTrueSpeed, 1e-4) << "line " << i + 1;
            }
            RecordProperty(path.toStdString() + "_" + depthKind + "_values", x.headings + x.depths + x.winds);
            SetSentenceByteSource(0, nullptr);
        }
    }
}

} // namespace
