// The simulated radar: echoes of land and targets where the geometry puts them, the range codes, and the
// library's start-up and sweep delivery through the echo callback.
#include "platform/radar/RadarEchoModel.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/radar/RadarLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using radarsim::EchoModel;
using radarsim::EchoScene;

constexpr double kLat = 54.0;
const double kCos = std::cos(kLat * 3.14159265358979 / 180.0);

// A point `north` and `east` nautical miles from the antenna at 10 E, 54 N.
radarsim::LonLat At(double east, double north)
{
    return {10.0 + east / 60.0 / kCos, kLat + north / 60.0};
}

int Angle(double degrees)
{
    return static_cast<int>(std::lround(degrees / 360.0 * 8192)) % 8192;
}

// First and last sample with an echo, or -1.
std::pair<int, int> EchoSpan(const std::vector<std::uint8_t>& s)
{
    int first = -1, last = -1;
    for (int j = 0; j < static_cast<int>(s.size()); ++j)
        if (s[j]) {
            if (first < 0)
                first = j;
            last = j;
        }
    return {first, last};
}

TEST(RadarEchoModelTest, LandEchoesStartAtTheShoreAndTargetsAtTheirRange)
{
    EchoScene scene;
    scene.antenna = At(0, 0);
    // An island 2..4 NM east, 1 NM either side of the antenna's parallel.
    scene.land.push_back({At(2, -1), At(4, -1), At(4, 1), At(2, 1)});
    // A ship 3 NM due north.
    scene.targets.push_back({At(0, 3), 0.05});
    const EchoModel model(scene);
    const double range = 6.0; // NM over 1024 samples
    const double spacing = range / 1024;
    struct Case {
        double bearing;
        double from, to; // NM; negative: no echo
    } cases[] = {
        {90.0, 2.0, 4.0},                         // straight across the island
        {90.0 + 14.0, 2.0 / std::cos(14.0 * 3.14159265358979 / 180), 4.0 / std::cos(14.0 * 3.14159265358979 / 180)},
        {0.0, 3.0 - 0.025, 3.0 + 0.025},          // the ship
        {270.0, -1, -1},                          // open sea behind the antenna
        {180.0, -1, -1},
    };
    std::vector<std::uint8_t> spoke(1024);
    for (const Case& c : cases) {
        model.Spoke(Angle(c.bearing), range, 1024, 1024, spoke.data());
        const auto [first, last] = EchoSpan(spoke);
        if (c.from < 0) {
            EXPECT_EQ(first, -1) << c.bearing;
            continue;
        }
        ASSERT_GE(first, 0) << c.bearing;
        // Within two samples of where the chart puts it.
        EXPECT_NEAR(first * spacing, c.from, 2 * spacing + 0.01) << c.bearing;
        EXPECT_NEAR((last + 1) * spacing, c.to, 2 * spacing + 0.01) << c.bearing;
    }
    // The shore gives the strongest return, the land behind it less.
    model.Spoke(Angle(90), range, 1024, 1024, spoke.data());
    const int shore = EchoSpan(spoke).first;
    EXPECT_EQ(spoke[shore], radarsim::kShoreLevel);
    EXPECT_EQ(spoke[shore + 20], radarsim::kLandLevel);
}

// The chart places things by geodesics on the ellipsoid: a target put there by the geodesic direct
// computation shows at its geodesic range, at any latitude and bearing, whatever the range setting.
TEST(RadarEchoModelTest, TargetsShowAtTheirGeodesicRange)
{
    struct Case {
        double lat, bearing, rangeNm, spanNm;
    } cases[] = {
        {0.0, 45.0, 2.0, 6.0},   {54.0, 0.0, 3.0, 6.0},     {58.9, 60.0, 2.0, 6.0},
        {58.9, 200.0, 0.5, 1.5}, {70.0, 300.0, 10.0, 12.0}, {-40.0, 135.0, 20.0, 24.0},
    };
    constexpr double kUnitsPerDeg = 1073741824.0 / 90.0;
    std::vector<std::uint8_t> spoke(1024);
    for (const Case& c : cases) {
        const GeoPoint antenna{static_cast<std::int32_t>(10.6 * kUnitsPerDeg),
                               static_cast<std::int32_t>(c.lat * kUnitsPerDeg)};
        GeoPoint at;
        ASSERT_EQ(DirPosComputation(&antenna, &at, c.bearing * 3.14159265358979 / 180, c.rangeNm, 0), 0);
        EchoScene scene;
        scene.antenna = {antenna.lon / kUnitsPerDeg, antenna.lat / kUnitsPerDeg};
        scene.targets.push_back({{at.lon / kUnitsPerDeg, at.lat / kUnitsPerDeg}, 0.02});
        const EchoModel model(scene);
        model.Spoke(Angle(c.bearing), c.spanNm, 1024, 1024, spoke.data());
        const auto [first, last] = EchoSpan(spoke);
        ASSERT_GE(first, 0) << c.lat << " " << c.bearing;
        const double spacing = c.spanNm / 1024;
        // The middle of the echo within 1 % of the range and a sample.
        EXPECT_NEAR((first + last + 1) / 2.0 * spacing, c.rangeNm, c.rangeNm * 0.01 + spacing)
            << c.lat << " " << c.bearing;
    }
}

TEST(RadarEchoModelTest, AnAntennaOnLandSeesLandFromTheStart)
{
    EchoScene scene;
    scene.antenna = At(0, 0);
    scene.land.push_back({At(-1, -1), At(1, -1), At(1, 1), At(-1, 1)});
    const EchoModel model(scene);
    std::vector<std::uint8_t> spoke(512);
    model.Spoke(Angle(45), 3.0, 512, 512, spoke.data());
    EXPECT_EQ(EchoSpan(spoke).first, 0);
    // The corner of the square lies sqrt(2) NM out along 45 degrees.
    EXPECT_NEAR((EchoSpan(spoke).second + 1) * 3.0 / 512, std::sqrt(2.0), 0.02);
}

TEST(RadarEchoModelTest, RangeCodes)
{
    struct Case {
        int code, samples;
        double range;
    } cases[] = {{0, 1024, 0.125}, {1, 512, 96}, {1, 256, 0.25}, {2, 512, 120}, {2, 1024, 0.5},
                 {9, 1024, 6},     {18, 1024, 120}, {19, 1024, 7.5}, {-1, 1024, 7.5}};
    for (const Case& c : cases)
        EXPECT_EQ(radarsim::RangeOfCode(c.code, c.samples, 7.5), c.range) << c.code << " " << c.samples;
}

struct Received {
    int spokes = 0;
    int echoSamples = 0;
    int lastCode = -1;
};
Received received;

void Collect(std::uint32_t, std::uint16_t, const std::uint8_t* samples, std::uint16_t count, std::uint16_t,
             std::uint16_t code, std::uint16_t, std::uint16_t, std::uint16_t)
{
    ++received.spokes;
    received.lastCode = code;
    for (int i = 0; i < count; ++i)
        received.echoSamples += samples[i] != 0;
}

TEST(RadarEchoModelTest, TheLibrarySendsSweepsOnceBroughtUpForAListedSource)
{
    radarsim::Reset();
    radarsim::SetSweepMilliseconds(0); // sweeps only on request
    EchoScene scene;
    scene.antenna = At(0, 0);
    scene.targets.push_back({At(1, 1), 0.05});
    radarsim::SetScene(scene);
    radarsim::SetRange(7, 512, 512);
    received = {};
    ASSERT_EQ(RmSetEchoCallbackFunc(Collect), 0);
    radarsim::SweepNow();
    EXPECT_EQ(received.spokes, 0) << "no spokes before the module and source are set";
    ASSERT_EQ(RmInitialModule("", 0), 0);
    ASSERT_EQ(RmSetRadarSource(0, "RADAR2", 0), 0);
    radarsim::SweepNow();
    EXPECT_EQ(received.spokes, 0) << "a source the library does not list sends nothing";
    int hosts = 0;
    ASSERT_EQ(RmGetSensorHostCount(&hosts), 0);
    ASSERT_EQ(hosts, 1);
    char name[9];
    ASSERT_EQ(RmGetSensorHostName(0, name), 0);
    EXPECT_STREQ(name, "RADAR");
    ASSERT_EQ(RmSetRadarSource(0, "RADAR", 0), 0);
    radarsim::SweepNow();
    EXPECT_EQ(received.spokes, 4096);
    EXPECT_EQ(received.lastCode, 7);
    EXPECT_GT(received.echoSamples, 0);

    // Standby: connected, state not 2, no spokes.
    radarsim::SetTransmitting(false);
    std::int16_t state = 0;
    int connections = 0;
    ASSERT_EQ(RmGetConnectionEx(&connections, 0), 0);
    EXPECT_EQ(connections, 1);
    ASSERT_EQ(RmcGetTxStby(0, &state, nullptr, nullptr, nullptr), 0);
    EXPECT_NE(state, 2);
    received = {};
    radarsim::SweepNow();
    EXPECT_EQ(received.spokes, 0);
    radarsim::Reset();
}

std::atomic<int> threadSpokes{0};

void Count(std::uint32_t, std::uint16_t, const std::uint8_t*, std::uint16_t, std::uint16_t, std::uint16_t,
           std::uint16_t, std::uint16_t, std::uint16_t)
{
    ++threadSpokes;
}

TEST(RadarEchoModelTest, TheLibraryThreadDeliversSweepsOnItsOwn)
{
    radarsim::Reset();
    radarsim::SetSweepMilliseconds(200);
    RmInitialModule("", 0);
    RmSetRadarSource(0, "RADAR", 0);
    RmSetEchoCallbackFunc(Count);
    for (int i = 0; i < 1000 && threadSpokes < 4096; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    radarsim::Reset(); // joins the thread
    EXPECT_GE(threadSpokes.load(), 4096);
}

} // namespace
