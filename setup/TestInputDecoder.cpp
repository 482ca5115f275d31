// The input test's sentence reader.
#include "setup/TestInputDecoder.h"

#include "net450/SensorIecSlots.h"
#include "setup/SensorKinds.h"
#include "state/SetupParameters.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// A sentence whose parse line grows past this is dropped whole, while the display line merely
// stops growing at it.
constexpr int kParseLineMax = 159;
constexpr int kLogLineMax = 120;

// Slots of the rows the rules mark.
enum Slot : int {
    kPos1 = 0,
    kPos2 = 1,
    kCog1 = 2,
    kCog2 = 3,
    kHdg1 = 4,
    kHdg2 = 5,
    kWaterSpeed = 6,
    kTargets1 = 7,
    kTargets2 = 8,
    kCursor1 = 9,
    kCursor2 = 10,
    kAis = 11,
    kDepth = 12,
    kWind = 13,
    kRoute = 14,
};

// Gives -1 for a slot that is not on kSfPort. Serial and IP callers pass the same -1 as their
// queue, so OnSource needs no separate case for them.
int QueueOf(int slot)
{
    return SetupParameters.sensor_port[slot] == kSfPort ? SensorIecSlots.iec_queue_data[slot] : -1;
}

// Ports are stored one above the source index: port 5 matches source 4, which is COM 5.
bool OnSource(int slot, int source, int queue)
{
    return SetupParameters.sensor_port[slot] == source + 1 && QueueOf(slot) == queue;
}

// Marks the slot's row when it reads this source and queue and (option >= 0) has that sentence option.
void Mark(int slot, int option, int source, int queue, const TestInputView& view)
{
    if (option >= 0 && SetupParameters.sensor_id[slot] != option)
        return;
    if (OnSource(slot, source, queue) && view.markRow)
        view.markRow(RowOfSlot(slot));
}

struct Fields {
    std::vector<std::string> items; // after the header
    const std::string& At(std::size_t i) const
    {
        // Static, so the reference returned for a missing field outlives the call.
        static const std::string empty;
        return i < items.size() ? items[i] : empty;
    }
    // A missing or non-numeric field reads as 0.
    double Number(std::size_t i) const { return std::atof(At(i).c_str()); }
    char First(std::size_t i) const { return At(i).empty() ? '\0' : At(i)[0]; }
};

// Splitting on blanks keeps the field numbers only because Decode writes "0" for an empty field:
// "$GPGGA,,5400.5" arrives as "$GPGGA 0 5400.5", so the latitude stays at index 1.
Fields Split(const std::string& line)
{
    Fields f;
    std::istringstream in(line);
    std::string word;
    in >> word; // header
    while (in >> word)
        f.items.push_back(word);
    return f;
}

bool InRange(double v)
{
    // The finite test is needed because atof also accepts "nan" and "inf".
    return std::isfinite(v) && v >= 0 && v <= 360;
}

// Decimal minutes of a ddmm.mmm value.
double Minutes(double v)
{
    // 5412.5 gives 12.5. The -1 for a value that is not finite lies outside InRange, so
    // PositionValid refuses it.
    return std::isfinite(v) ? std::fmod(v, 100.0) : -1;
}

// Latitude hemisphere, value, longitude hemisphere, value from field `at` on.
bool PositionValid(const Fields& f, std::size_t at, bool bothMinutes)
{
    const char ns = f.First(at + 1), ew = f.First(at + 3);
    const double lat = Minutes(f.Number(at)), lon = Minutes(f.Number(at + 2));
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W'))
        return false;
    // With bothMinutes each value needs non-zero minutes, otherwise one is enough: minutes 0 and
    // 12.5 pass for GGA but not for GLL.
    const bool notZero = bothMinutes ? lat != 0 && lon != 0 : lat != 0 || lon != 0;
    return notZero && InRange(lat) && InRange(lon);
}

} // namespace

int TestInputDecoder::TypeOfHeader(const std::string& header)
{
    // The place in this list is the type number that Evaluate switches on, so a new entry goes at
    // the end and raises the loop bound. Each entry must be exactly six characters, as the search
    // steps by six.
    static const char* const kList =
        "$??GGA$??GLL$??VTG$??RMC$??TTM$??HDT$??GNS$??DPT$??DBT$??MTW$??RSD$??OSD"
        "$??VHW$??THS$??MWV$??ROT$??WPL$??RTE$??VBW$??ALR$??ABK!??VDM!??VDO$??DTM"
        "$??RSA$??BRG!??TTD";
    if (header.size() != 6)
        return 0;
    std::string key = header;
    key[1] = key[2] = '?';
    for (int i = 0; i < 27; ++i)
        if (std::strncmp(kList + i * 6, key.c_str(), 6) == 0)
            return i + 1;
    const std::pair<const char*, int> own[] = {
        {"$PVRKC", 91}, {"$AGHTD", 90}, {"$PESSD", 89}, {"$PANZS", 88}};
    for (const auto& [name, type] : own)
        if (header == name)
            return type;
    return 0;
}

// Runs each byte through two independent readers. The first builds the source's parse line, finds
// its type at the sixth character and hands it to Evaluate at the carriage return. The second
// collects the raw text for the display, for the port and queue under test only. Both keep their
// state between calls, so a sentence may arrive in several pieces.
int TestInputDecoder::Decode(int source, int queue, const char* bytes, int count, const TestInputView& view)
{
    if (source < 0 || source >= kTestSources || count <= 0)
        return 0;
    Source& s = sources_[source];
    // Lets a new sentence begin when the previous one never got its carriage return. Further on in
    // the bytes, a '$' inside an open sentence is taken as data.
    if (bytes[0] == '$')
        s.inSentence = false;
    const bool underTest = source == view.testPort;
    const bool logTakes = view.logVisible && (!view.logHasRoom || view.logHasRoom());
    const int monitorSource = SetupParameters.sensor_port[kSlotMonitorControl] - 1;
    int sawEnd = 0;
    for (int i = 0; i < count; ++i) {
        const char b = bytes[i];
        // Taken before the star is appended, so starAt is the star's own index in the parse line,
        // and 0 means no star yet. In "$GPHDT 90 T*0A" it is 11 and the digits are at 12 and 13.
        if (b == '*')
            s.starAt = static_cast<int>(s.line.size());
        if (!s.inSentence && (b == '$' || b == '!')) {
            s = Source{};
            s.inSentence = true;
            if (underTest)
                logLine_.clear();
        } else if (s.starAt == 0) {
            // Sums the raw bytes, commas included, and not the rewritten parse line. The start
            // character takes the branch above and the star has already set starAt, so neither is
            // counted.
            s.xorSum ^= static_cast<unsigned char>(b);
        }
        // One such byte marks the row, inside or outside a sentence, and the queue is not
        // compared.
        if (source == monitorSource && (b == 0x06 || b == 0x15) && view.markRow)
            view.markRow(RowOfSlot(kSlotMonitorControl));
        if (s.inSentence) {
            if (underTest && view.logVisible && logLine_.size() < kLogLineMax && b != '\r' && b != '\n')
                logLine_ += b;
            if (b == '\r') {
                // A carriage return outside a sentence does not count towards the result.
                sawEnd = 1;
                s.inSentence = false;
                bool badSum = false;
                if (s.starAt > 0 && static_cast<std::size_t>(s.starAt) < s.line.size()) {
                    const std::string hex = s.line.substr(static_cast<std::size_t>(s.starAt) + 1, 2);
                    const long given = std::strtol(hex.c_str(), nullptr, 16);
                    // Other sources are evaluated whatever their checksum says. Here type 0 sends
                    // Evaluate to its default case, so a sentence with a wrong sum marks no row.
                    if (underTest && given != s.xorSum) {
                        badSum = true;
                        s.type = 0;
                        char prefix[16];
                        std::snprintf(prefix, sizeof prefix, "(*%02X) ", s.xorSum);
                        // The display line is still being held at this point; it is shown further
                        // down, when the same carriage return ends the collecting.
                        display_ = prefix + display_;
                    }
                }
                if (logTakes && underTest && !view.logRaw && view.log) {
                    std::string text = logLine_;
                    if (badSum) {
                        char tail[32];
                        std::snprintf(tail, sizeof tail, " CRC error(*%02X)", s.xorSum);
                        text += tail;
                    }
                    view.log(text);
                }
                Evaluate(source, queue, s, view);
            } else if (b == ',') {
                if (s.previous == ',')
                    s.line += '0';
                s.line += ' ';
            } else if (!(b == ' ' && s.previous == ',')) {
                s.line += b;
            }
            // Decided at five characters, before the six-character lookup can run. Type 87 has no
            // case in Evaluate, so these sentences mark nothing.
            if (s.line.size() == 5)
                s.prho = s.line == "$PRHO";
            if (s.line.size() == 6 && !s.prho && s.type == 0)
                s.type = TypeOfHeader(s.line);
            if (s.prho)
                s.type = 87;
            // The reset also clears inSentence, so the rest of the long sentence is skipped until
            // the next start character.
            if (static_cast<int>(s.line.size()) > kParseLineMax)
                s = Source{};
        }
        s.previous = b;
        if (underTest && queue == view.testQueue) {
            // Uses its own flag rather than inSentence, so ClearDisplay can drop a half-collected
            // line without disturbing the parsing.
            if (!collecting_ && (b == '$' || b == '!')) {
                display_.clear();
                collecting_ = true;
            }
            if (collecting_ && b == '\r') {
                collecting_ = false;
                if ((view.showLines || source > 11) && view.showLine)
                    view.showLine(display_);
            } else if (collecting_ && b != '\n' && static_cast<int>(display_.size()) < kParseLineMax) {
                display_ += b;
            }
        }
    }
    return sawEnd;
}

// Checks the fields each sentence needs and then marks every option it could serve. Mark compares
// the option with the configured one, so a slot marked twice with different options, such as kPos2
// for RMC, matches at most once.
void TestInputDecoder::Evaluate(int source, int queue, const Source& s, const TestInputView& view)
{
    const Fields f = Split(s.line);
    auto mark = [&](int slot, int option) { Mark(slot, option, source, queue, view); };
    switch (s.type) {
    case 1: // GGA
    case 7: // GNS
        if (PositionValid(f, 1, false)) {
            mark(kPos1, s.type == 1 ? 1 : 0);
            mark(kPos2, s.type == 1 ? 1 : 0);
        }
        break;
    case 2: // GLL
        // Field 6 is the mode indicator after the status, so only autonomous and differential
        // fixes count.
        if (PositionValid(f, 0, true) && (f.First(6) == 'A' || f.First(6) == 'D')) {
            mark(kPos1, 2);
            mark(kPos2, 2);
        }
        break;
    case 3: // VTG: true course, then speed over ground in knots
        if (InRange(f.Number(0)) && InRange(f.Number(4))) {
            mark(kCog1, 10);
            mark(kCog2, 10);
        }
        break;
    case 4: { // RMC
        const bool common = f.First(1) == 'A' && PositionValid(f, 2, true);
        if (common) {
            mark(kPos1, 3);
            mark(kPos2, 3);
            mark(kPos2, 5);
        }
        // Judged apart from the position: an RMC with a good position but a course of 400 marks
        // the position rows and leaves the course rows alone.
        const bool course = f.First(1) == 'A' && (f.First(3) == 'N' || f.First(3) == 'S') &&
                            (f.First(5) == 'E' || f.First(5) == 'W') && Minutes(f.Number(2)) != 0 &&
                            Minutes(f.Number(4)) != 0 && InRange(f.Number(6)) && InRange(f.Number(7));
        if (course) {
            mark(kCog1, 11);
            mark(kCog2, 11);
            mark(kCog2, 14);
        }
        break;
    }
    case 5: { // TTM
        // A target still being acquired counts as a tracked one.
        const char status = f.First(11) == 'Q' ? 'T' : f.First(11);
        if (f.Number(1) != 0 && f.Number(0) <= 99 && f.First(9) == 'N' && InRange(f.Number(2)) &&
            (status == 'T' || status == 'L') && InRange(f.Number(5))) {
            mark(kTargets1, kIdTtm);
            mark(kTargets2, kIdTtm);
        }
        break;
    }
    case 6: // HDT
        if (InRange(f.Number(0)) && f.First(1) == 'T') {
            mark(kHdg1, 20);
            mark(kHdg2, 20);
            mark(kHdg2, 25);
        }
        break;
    case 8:
    case 9:
        // No value is checked, and either depth sentence satisfies either option.
        mark(kDepth, 30);
        mark(kDepth, 31);
        break;
    case 11:
        mark(kCursor1, -1);
        mark(kCursor2, -1);
        break;
    case 12: // OSD: heading, status, course
        if (InRange(f.Number(0)) && InRange(f.Number(2))) {
            mark(kCog1, 12);
            mark(kCog2, 12);
            mark(kHdg1, 21);
            mark(kHdg2, 21);
            mark(kWaterSpeed, 41);
        }
        break;
    case 13: // VHW
        if (InRange(f.Number(0))) {
            mark(kHdg1, 22);
            mark(kHdg2, 22);
            mark(kWaterSpeed, 40);
        }
        break;
    case 14:
        mark(kHdg1, 24);
        mark(kHdg2, 24);
        break;
    case 15:
        mark(kWind, -1);
        break;
    case 17:
    case 18:
        mark(kRoute, -1);
        break;
    case 19:
        if (f.First(2) == 'A')
            mark(kWaterSpeed, 42);
        break;
    case 22:
        mark(kAis, -1);
        break;
    // The own ship's AIS report can serve as position, course and heading source as well as show
    // that the AIS is alive.
    case 23:
        mark(kPos1, 4);
        mark(kPos2, 4);
        mark(kCog1, 13);
        mark(kCog2, 13);
        mark(kHdg1, 23);
        mark(kHdg2, 23);
        mark(kAis, -1);
        break;
    case 27:
        mark(kTargets1, kIdTtd);
        mark(kTargets2, kIdTtd);
        break;
    case 88:
        mark(kSlotTrackControl, kId2025);
        mark(kSlotTrackControl, kId5500);
        break;
    case 89:
        mark(kSlotTrackControl, kIdEmri);
        break;
    case 90:
        mark(kSlotTrackControl, kIdAp80);
        break;
    case 91: {
        auto onNetworkElsewhere = [&](int slot) {
            return SetupParameters.sensor_port[slot] == kSfPort && QueueOf(slot) != queue;
        };
        const bool depth2000 = SetupParameters.sensor_id[kDepth] == 32;
        // On the network one such sentence may serve speed, depth and wind, so it is ignored if
        // one of them is set to another queue. With speed (43) on queue 2 and depth (32) on queue
        // 3, neither queue marks a row.
        if (source == kNetworkSource &&
            ((SetupParameters.sensor_id[kWaterSpeed] == 43 && onNetworkElsewhere(kWaterSpeed)) ||
             (depth2000 && onNetworkElsewhere(kDepth)) ||
             (depth2000 && SetupParameters.sensor_port[kDepth] == kSfPort && onNetworkElsewhere(kWind))))
            break;
        mark(kWaterSpeed, 43);
        // Wind is marked only along with a depth sensor that uses option 32 on this same source
        // and queue.
        if (depth2000 && OnSource(kDepth, source, queue)) {
            mark(kDepth, 32);
            mark(kWind, -1);
        }
        break;
    }
    default:
        break;
    }
}
