// Subordinate stations: offsets from a reference station become constants of the station's own whose tide
// is the reference's moved in time and scaled; the installed harmonics set's subordinate stations are read
// with them.
#include "engine/tide/SubordinateStation.h"
#include "engine/tide/HarmonicPredictor.h"
#include "engine/tide/TideStationFile.h"

#include <gtest/gtest.h>

#include <set>

using namespace ce::tide;

TEST(SubordinateStationTest, OffsetsMoveAndScaleTheReferenceTide)
{
    // Three constituents of different speed keep a station that moves them all by the same angle
    // from passing.
    TideStation reference;
    reference.name = "Reference";
    reference.datumOffset = 2.0;
    reference.constants = {{"M2", 1.3, 35.0}, {"S2", 0.45, 80.0}, {"K1", 0.3, 200.0}};
    // Speeds are in degrees an hour and turn a time shift into a phase change: one hour is 28.98
    // degrees of M2 but 30 of S2.
    const std::map<std::string, double> speeds{{"M2", 28.9841042}, {"S2", 30.0}, {"K1", 15.0410686}};
    const HarmonicPredictor base(reference.constants, reference.datumOffset);
    struct Case {
        const char* what;
        StationOffsets offsets;
        // In the averaged case times 1.0 and 2.0 give a shift of 1.5, heights -0.1 and 0.3 give
        // 0.1, and factors 0.8 and 1.0 give 0.9.
        double shift, multiply, add; // what the station's tide must be: multiply * reference(t - shift) + add
    } cases[] = {
        {"an hour later", {1.0, 1.0, 0.0, 0.0, 1.0, 1.0}, 1.0, 1.0, 0.0},
        {"earlier, lower and smaller", {-0.5, -0.5, 0.3, 0.3, 0.5, 0.5}, -0.5, 0.5, 0.3},
        {"high and low offsets averaged", {1.0, 2.0, -0.1, 0.3, 0.8, 1.0}, 1.5, 0.9, 0.1},
    };
    for (const Case& c : cases) {
        const TideStation station = OffsetStation(reference, c.offsets, speeds);
        const HarmonicPredictor offset(station.constants, station.datumOffset);
        const double start = 1704067200.0; // 2024-01-01 00:00 UTC
        // Twenty samples, the last at 47.5 hours, fall on differing states of the tide.
        for (double hours = 0.0; hours < 48.0; hours += 2.5) {
            const double t = start + hours * 3600.0;
            EXPECT_NEAR(offset.LevelAt(t), c.multiply * base.LevelAt(t - c.shift * 3600.0) + c.add, 0.002)
                << c.what << " at hour " << hours;
        }
    }
    // The argument is signed hours and minutes run together, not a decimal: -130 is one hour
    // thirty minutes earlier.
    EXPECT_DOUBLE_EQ(OffsetHours(-130), -1.5);
    EXPECT_DOUBLE_EQ(OffsetHours(45), 0.75);
}

TEST(SubordinateStationTest, InstalledSetGivesSubordinateStationsTheirReferenceConstants)
{
    const QString file = DefaultStationFile();
    if (file.isEmpty())
        GTEST_SKIP() << "no harmonic constants file installed";
    const auto stations = ReadStationFile(file);
    ASSERT_TRUE(stations);
    std::set<std::string> references;
    std::size_t subordinates = 0;
    // Reference names are gathered in a pass of their own, so a subordinate station may stand
    // before its reference in the file.
    for (const TideStation& s : *stations)
        if (s.reference.empty())
            references.insert(s.name);
    for (const TideStation& s : *stations) {
        if (s.reference.empty())
            continue;
        ++subordinates;
        EXPECT_TRUE(references.count(s.reference)) << s.name;
        EXPECT_FALSE(s.constants.empty()) << s.name;
    }
    EXPECT_GT(subordinates, references.size()) << "the set holds more subordinate than reference stations";
}
