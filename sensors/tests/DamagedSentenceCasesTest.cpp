// Received sentences whose damage or empty fields must not become stored values: control characters inside
// a sentence (a NUL leaves the checksum as it is), a line cut short without its checksum, ZDA without its
// time, empty speed and wind fields, noise with backslashes in front of a sentence. Each case goes through
// the sentence input's entry as a port delivers it; one goes through a serial port on a pseudo-terminal.
#include "sensors/DispatcherHandlers.h"
#include "sensors/tests/SensorTestSupport.h"
#include "sensors/tests/SerialTestSupport.h"

#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceByteSource.h"
#include "sensors/SentenceContext.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace sensortest;

namespace {

// The body with every '|' turned into a NUL byte (the checksum covers it and stays valid).
std::string WithNul(std::string body)
{
    for (char& c : body)
        if (c == '|')
            c = '\0';
    return body;
}

const char* const kRmc = "GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,251.34,070420,,,A";

void PositionAndCourseFromRmc()
{
    ConfigureSlot(kSlotPosition1, 1, kIdRmc);
    ConfigureSlot(kSlotCogSog1, 1, kIdCogRmc);
}

void CourseFromVtg()
{
    ConfigureSlot(kSlotCogSog1, 1, kIdVtg);
    PositionSensors.PositionSensorRecords[0].fixQuality = 1; // a course is kept only beside a fix
}

void HeadingFromVhw()
{
    ConfigureSlot(kSlotHeading1, 1, kIdHeadingVhw);
    OwnShipState.heading = 77.0f;
}

void DepthFromDpt()
{
    ConfigureSlot(kSlotDepth, 1, kIdDpt);
    OwnShipState.depth = 5.0f;
}

void Wind()
{
    ConfigureSlot(kSlotWind, 1, 0);
    OwnShipState.windAngle = 123.0f;
    OwnShipState.windSpeed = 4.0f;
}

// Position from RMC, the time of day last taken from ZDA long ago.
void TimeFromZda()
{
    ConfigureSlot(kSlotPosition1, 1, kIdRmc);
    SensorData.SensorDataAge[kAgeTime] = -1;
}

bool NoFix()
{
    return PositionSensors.PositionSensorRecords[0].latitude == 0 &&
           PositionSensors.PositionSensorRecords[0].longitude == 0;
}

struct DamageCase {
    const char* name;
    std::function<void()> configure;
    std::vector<std::string> reads;
    // What must hold afterwards; the input state is at hand for the clock requests.
    std::function<void(const InputState&)> check;
    SentenceRefusal refusal = kRefusalKinds; // the one refusal expected, kRefusalKinds none
};

TEST(DamagedSentenceCasesTest, DamageAndEmptyFieldsBecomeNoValue)
{
    const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
    const OwnShipSensorState& s = OwnShipState;
    // clang-format off
    const DamageCase cases[] = {
        {"a NUL inside the RMC course", PositionAndCourseFromRmc,
         {Sentence(WithNul("GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,25|1.34,070420,,,A"))},
         [&](const InputState&) { EXPECT_TRUE(NoFix()); EXPECT_FLOAT_EQ(r.cog, 0.0f); }, kRefusedControl},
        {"a NUL inside the VHW heading", HeadingFromVhw, {Sentence(WithNul("VWVHW,1|82.4,T,,M,12.5,N,,"))},
         [&](const InputState&) { EXPECT_FLOAT_EQ(s.heading, 77.0f); }, kRefusedControl},
        {"a NUL inside the DPT depth", DepthFromDpt, {Sentence(WithNul("SDDPT,1|2.2,0.0"))},
         [&](const InputState&) { EXPECT_FLOAT_EQ(s.depth, 5.0f); }, kRefusedControl},
        {"a tab inside the VHW heading", HeadingFromVhw, {Sentence("VWVHW,18\t2.4,T,,M,12.5,N,,")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(s.heading, 77.0f); }, kRefusedControl},
        {"an RMC cut short by a line end, without its checksum", PositionAndCourseFromRmc,
         {"$GPRMC,213949.00,A,5250.53669,N,00542.34920,E,0.020,2\r\n"},
         [&](const InputState&) { EXPECT_TRUE(NoFix()); EXPECT_FLOAT_EQ(r.cog, 0.0f); }, kRefusedNoChecksum},
        {"a ZDA without time does not shift its date into the time", TimeFromZda,
         {Sentence("GPZDA,,16,04,2014,00,00"),
          Sentence("GPRMC,123456.00,A,5250.53669,N,00542.34920,E,0.020,251.34,150620,,,A")},
         [&](const InputState& in) {
             for (const ClockTimeUtc& t : in.clockSet)
                 ADD_FAILURE() << "clock set to " << FormatClockTime(t);
             EXPECT_EQ(SensorData.SensorDataAge[kAgeTime], -1);
             EXPECT_EQ(SensorDateTime.hour, 12);
             EXPECT_EQ(SensorDateTime.minute, 34);
         }, kRefusedField},
        {"a ZDA of a receiver without time is no time", TimeFromZda, {Sentence("GPZDA,,,,,00,00")},
         [&](const InputState&) { EXPECT_EQ(SensorData.SensorDataAge[kAgeTime], -1); }, kRefusedField},
        {"a ZDA with a day of 32 is no time", TimeFromZda, {Sentence("GPZDA,123456.00,32,06,2020,00,00")},
         [&](const InputState&) { EXPECT_EQ(SensorData.SensorDataAge[kAgeTime], -1); }, kRefusedField},
        {"a sound ZDA is taken", TimeFromZda, {Sentence("GPZDA,123456.00,15,06,2020,00,00")},
         [&](const InputState&) {
             EXPECT_EQ(SensorData.SensorDataAge[kAgeTime], 10);
             EXPECT_EQ(SensorDateTime.hour, 12);
             EXPECT_EQ(SensorDateTime.second, 56);
             EXPECT_EQ(SensorDateTime.year, 2020);
         }},
        {"an empty RMC speed is no speed", PositionAndCourseFromRmc,
         {Sentence("GPRMC,213950.00,A,5250.53669,N,00542.34920,E,,251.34,070420,,,A")},
         [&](const InputState&) {
             EXPECT_FLOAT_EQ(r.sog, kSpeedNotAvailable);
             EXPECT_FLOAT_EQ(r.cog, 251.34f);
         }},
        {"an empty VTG speed is no speed", CourseFromVtg, {Sentence("GPVTG,251.34,T,,M,,N,,K,A")},
         [&](const InputState&) {
             EXPECT_FLOAT_EQ(r.sog, kSpeedNotAvailable);
             EXPECT_FLOAT_EQ(r.cog, 251.34f);
         }},
        {"a VTG speed of 0.0 is a ship at rest", CourseFromVtg, {Sentence("GPVTG,251.34,T,,M,0.0,N,0.0,K,A")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(r.sog, 0.0f); }},
        {"an empty wind angle", Wind, {Sentence("WIMWV,,R,10.0,M,A")},
         [&](const InputState&) {
             EXPECT_FLOAT_EQ(s.windAngle, 123.0f);
             EXPECT_FLOAT_EQ(s.windSpeed, 4.0f);
             EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 0);
         }, kRefusedField},
        {"an empty wind speed", Wind, {Sentence("WIMWV,45.0,R,,M,A")},
         [&](const InputState&) {
             EXPECT_FLOAT_EQ(s.windAngle, 123.0f);
             EXPECT_FLOAT_EQ(s.windSpeed, 4.0f);
             EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 0);
         }, kRefusedField},
        {"noise with two backslashes before an RMC on its line", PositionAndCourseFromRmc,
         {"noise\\x\\" + Sentence(kRmc)},
         [&](const InputState&) { EXPECT_FALSE(NoFix()); EXPECT_FLOAT_EQ(r.cog, 251.34f); }},
        {"noise ending in two backslashes before an RMC", PositionAndCourseFromRmc,
         {Sentence("HEHDT,1.0,T") + "#\\\\" + Sentence(kRmc)},
         [&](const InputState&) { EXPECT_FALSE(NoFix()); EXPECT_FLOAT_EQ(r.cog, 251.34f); }},
    };
    // clang-format on
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputState state;
        c.configure();
        for (const std::string& read : c.reads)
            Feed(0, read);
        c.check(state);
        for (int k = 0; k < kRefusalKinds; ++k)
            EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[k], k == c.refusal ? 1u : 0u)
                << "refusal kind " << k;
    }
}

class DamagedSerialInputTest : public SerialPortFixture {
protected:
    InputState input_;
};

TEST_F(DamagedSerialInputTest, NulInsideASentenceFromAPortIsRefused)
{
    SetupParameters.port_active[3] = 1; // COM4 read
    ConfigureSlot(kSlotHeading1, 4, kIdHeadingVhw);
    PseudoTerminal& com4 = Attach(4);
    OpenConfiguredComPorts({}, {});
    ASSERT_NE(DispatcherHandlers.SentenceByteSources[3], nullptr);

    ASSERT_TRUE(com4.Write(Sentence("VWVHW,182.4,T,,M,12.5,N,,")));
    ASSERT_TRUE(CycleInputsUntil([] { return OwnShipState.heading == 182.4f; }));
    // The damaged VHW, then a water temperature that shows it has been read.
    ASSERT_TRUE(com4.Write(Sentence(WithNul("VWVHW,1|83.4,T,,M,12.5,N,,")) + Sentence("YXMTW,9.5,C")));
    ASSERT_TRUE(CycleInputsUntil([] { return OwnShipState.waterTemperature == 9.5f; }));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 182.4f);
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedControl], 1u);
    CloseComPorts();
}

} // namespace
