// The ShipData and Setup keys the display program and the set-up program both read: each key lands in the
// record field of its own name.
#include "state/SetupIniKeys.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One row of the key table: where the value stands in the file, what is written there and how to
// read the matching field back from the record.
struct KeyCase {
    const char* section;
    const char* key;
    int value;
    std::function<int(const TSetupParameters&)> field;
};

// Converts to int so that fields of different types can be compared with the same expected value.
// The lambda captures nothing and reads whichever record it is given.
#define FIELD(f) [](const TSetupParameters& s) { return static_cast<int>(s.f); }

// No value is zero, so a key that is not read shows up against the zeroed record. Within ShipData
// no two values are equal, so a value that lands in a neighbouring field fails as well, and the
// negative offsets check that the sign survives.
const KeyCase kCases[] = {
    {"ShipData", "boat_length", 180, FIELD(boat_length)},
    {"ShipData", "boat_width", 28, FIELD(boat_width)},
    {"ShipData", "boat_transducer", 95, FIELD(boat_transducer)},
    {"ShipData", "boat_height", 35, FIELD(boat_height)},
    {"ShipData", "conn_bow", 80, FIELD(conn_bow)},
    {"ShipData", "conn_stbd", -3, FIELD(conn_stbd)},
    {"ShipData", "conn_height", 22, FIELD(conn_height)},
    {"ShipData", "gps_bow1", 81, FIELD(gps_bow1)},
    {"ShipData", "gps_stbd1", -4, FIELD(gps_stbd1)},
    {"ShipData", "gps_bow2", 82, FIELD(gps_bow2)},
    {"ShipData", "gps_stbd2", 5, FIELD(gps_stbd2)},
    {"ShipData", "dpt_bow", 60, FIELD(dpt_bow)},
    {"ShipData", "radar_bow1", 83, FIELD(radar_bow1)},
    {"ShipData", "radar_stbd1", -6, FIELD(radar_stbd1)},
    {"ShipData", "radar_bow2", 84, FIELD(radar_bow2)},
    {"ShipData", "radar_stbd2", 7, FIELD(radar_stbd2)},
    {"Setup", "conning_radar", 1, FIELD(conning_radar)},
    {"Setup", "backward", 1, FIELD(backward)},
    {"Setup", "HDTalarm", 1, FIELD(HDTalarm)},
    {"Setup", "remote_silence", 1, FIELD(remote_silence)},
    {"Setup", "alr_ack_alarm", 1, FIELD(alr_ack_alarm)},
    {"Setup", "tc_crs_delta", 21, FIELD(tc_crs_delta)},
    {"Setup", "tc_lane_delta", 3, FIELD(tc_lane_delta)},
    {"Setup", "tc_speed_min", 4, FIELD(tc_speed_min)},
    {"Setup", "tc_spd_std", 12, FIELD(tc_spd_std)},
    {"Setup", "tc_index_std", 30, FIELD(tc_index_std)},
    {"Setup", "tc_turn_std", 6, FIELD(tc_turn_std)},
    {"Setup", "tc_radius_min", 9, FIELD(tc_radius_min)},
    {"Setup", "tc_max_wol", 40, FIELD(tc_max_wol)},
    {"Setup", "tc_rot_max", 17, FIELD(tc_rot_max)},
    {"Setup", "tc_warning", 2, FIELD(tc_warning)},
    {"Setup", "tc_heading_diff", 11, FIELD(tc_heading_diff)},
    {"Setup", "tc_position_diff", 13, FIELD(tc_position_diff)},
};

#undef FIELD

// An ini file of the given "section/key/value" rows in a temporary folder.
class IniOnDisk {
public:
    // Writes through IniDocument, so the tests read text in the form the program's own writer
    // produces. The QFile is local and closes at the end of the constructor, which puts the
    // content on disk before Path is used.
    explicit IniOnDisk(const std::vector<std::array<std::string, 3>>& rows)
    {
        IniDocument doc;
        for (const auto& [section, key, value] : rows)
            doc.SetValue(section, key, value);
        QFile f(dir_.filePath("Corvana.ini"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray::fromStdString(doc.Serialize()));
    }
    QString Path() const { return dir_.filePath("Corvana.ini"); }

private:
    // Removes the folder and the file when it is destroyed, so the IniOnDisk object must live as
    // long as the file is being read.
    QTemporaryDir dir_;
};

} // namespace

// Writes all rows to one file, reads it back with the three readers under test and then compares
// field by field, so a reader that overwrites another one's field is noticed too.
TEST(SetupIniKeysTest, EachKeyIsReadIntoItsField)
{
    std::vector<std::array<std::string, 3>> rows;
    for (const KeyCase& c : kCases)
        rows.push_back({c.section, c.key, std::to_string(c.value)});
    // With this mark the transducer depth counts as decimetres and stays at 95. Without it the
    // reader would multiply by ten and the row in the table would not match.
    rows.push_back({"ShipData", "sounder_set_to_desi", "1"});
    const IniOnDisk file(rows);
    TSetupParameters s;
    std::memset(&s, 0, sizeof s);
    const IniFile ini(file.Path());
    const inisection::Section ship(ini, "ShipData");
    const inisection::Section setup(ini, "Setup");
    // The result tells whether the depth was taken as metres, so it is false here.
    EXPECT_FALSE(ReadShipDimensions(ship, s)) << "the depth is marked as decimetres";
    ReadSetupSwitches(setup, s);
    ReadTrackControlLimits(setup, s);
    for (const KeyCase& c : kCases)
        EXPECT_EQ(c.field(s), c.value) << c.section << " " << c.key;
}

// The draughts are preset to 33 and 44 to tell a converted value from one that was left alone.
// Metres are multiplied by ten, 5 to 50 and 8 to 80, while a key that is absent keeps its preset
// and is not scaled.
TEST(SetupIniKeysTest, DraughtsInMetresBecomeDecimetres)
{
    struct Case {
        const char* what;
        std::vector<std::array<std::string, 3>> rows;
        int min, max;
        bool inMetres, minInFile, maxInFile;
    };
    // Metres are assumed whenever the mark is absent, even when the file holds no draught at all,
    // so inMetres alone does not show that something was read; minInFile and maxInFile do.
    const Case cases[] = {
        {"both in metres",
         {{"Setup", "draught_min", "5"}, {"Setup", "draught_max", "8"}},
         50,
         80,
         true,
         true,
         true},
        {"marked as decimetres",
         {{"Setup", "draught_min", "5"},
          {"Setup", "draught_max", "8"},
          {"Setup", "draught_set_to_desi", "1"}},
         5,
         8,
         false,
         true,
         true},
        {"only the maximum", {{"Setup", "draught_max", "8"}}, 33, 80, true, false, true},
        {"none", {}, 33, 44, true, false, false},
    };
    for (const Case& c : cases) {
        const IniOnDisk file(c.rows);
        TSetupParameters s;
        std::memset(&s, 0, sizeof s);
        s.draught_min = 33;
        s.draught_max = 44;
        // Set to a value of its own to show that ReadDraughts does not touch the safe depth while
        // it converts the draughts.
        s.safe_depth = 6;
        const IniFile ini(file.Path());
        const DraughtsRead read = ReadDraughts(inisection::Section(ini, "Setup"), s);
        EXPECT_EQ(static_cast<int>(s.draught_min), c.min) << c.what;
        EXPECT_EQ(static_cast<int>(s.draught_max), c.max) << c.what;
        EXPECT_EQ(static_cast<int>(s.safe_depth), 6) << c.what << ": left to the caller";
        EXPECT_EQ(read.inMetres, c.inMetres) << c.what;
        EXPECT_EQ(read.minInFile, c.minInFile) << c.what;
        EXPECT_EQ(read.maxInFile, c.maxInFile) << c.what;
    }
}

// The same rule for the depth under the transducer's key: 9 becomes 90 unless the mark is present.
TEST(SetupIniKeysTest, TransducerDepthInMetresBecomesDecimetres)
{
    struct Case {
        const char* what;
        std::vector<std::array<std::string, 3>> rows;
        int depth;
        bool inMetres;
    };
    // In the last case the section exists but the depth key does not. The preset of 12 must stay
    // 12 and not become 120, although the result still says metres.
    const Case cases[] = {
        {"in metres", {{"ShipData", "boat_transducer", "9"}}, 90, true},
        {"marked as decimetres",
         {{"ShipData", "boat_transducer", "9"}, {"ShipData", "sounder_set_to_desi", "1"}},
         9,
         false},
        {"not in the file", {{"ShipData", "boat_length", "100"}}, 12, true},
    };
    for (const Case& c : cases) {
        const IniOnDisk file(c.rows);
        TSetupParameters s;
        std::memset(&s, 0, sizeof s);
        // A preset other than zero is needed here, because zero times ten is still zero and a
        // wrong conversion would go unnoticed.
        s.boat_transducer = 12;
        const IniFile ini(file.Path());
        EXPECT_EQ(ReadShipDimensions(inisection::Section(ini, "ShipData"), s), c.inMetres) << c.what;
        EXPECT_EQ(static_cast<int>(s.boat_transducer), c.depth) << c.what;
    }
}
