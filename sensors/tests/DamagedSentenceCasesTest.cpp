// Received sentences whose damage or empty fields must not become stored values: control characters inside
// a sentence (a NUL leaves the checksum as it is), a line cut short without its checksum, ZDA without its
// time, empty speed and wind fields, noise with backslashes in front of a sentence, refused winds, depth
// offsets and direction-finder bearings. Each case goes through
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
    // A literal holding a real NUL would end there when turned into a std::string, so the cases
    // write '|' and the byte is put in afterwards, with the length unchanged.
    for (char& c : body)
        if (c == '|')
            c = '\0';
    return body;
}

// The sound sentence behind the noise cases; its course 251.34 is what they look for to see that
// it was found.
const char* const kRmc = "GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,251.34,070420,,,A";

// Both slots listen to the same source, so one RMC can store a position and a course, and a
// refused one must store neither.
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

// 77 differs from every heading the cases send, so finding it afterwards shows that nothing was
// stored.
void HeadingFromVhw()
{
    ConfigureSlot(kSlotHeading1, 1, kIdHeadingVhw);
    OwnShipState.heading = 77.0f;
}

// 5 m is the depth that must survive a refusal. When a depth is taken, the offset and the draught
// (in tenths of a metre) are added: 12.2 with offset -0.5 gives 11.7 plus the draught.
void DepthFromDpt()
{
    ConfigureSlot(kSlotDepth, 1, kIdDpt);
    OwnShipState.depth = 5.0f;
}

// Angle and speed are both preset because a refusal must keep both, even when only one field of
// the sentence is bad.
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
    // At -1 there is no ZDA time and the fix's own time counts; a ZDA wrongly taken would show as
    // an age of 10.
    SensorData.SensorDataAge[kAgeTime] = -1;
}

// A record with both coordinates 0 counts as having no fix; a single stored coordinate already
// makes this false. A true position at 0, 0 would look the same, so no case may use one.
bool NoFix()
{
    return PositionSensors.PositionSensorRecords[0].latitude == 0 &&
           PositionSensors.PositionSensorRecords[0].longitude == 0;
}

// One case: what to set up, what to feed, what must hold afterwards and which refusal is counted.
// A case that stores a value beforehand uses one its sentences would change, so that a kept value
// can be told from a stored one.
struct DamageCase {
    const char* name;
    // Runs once the case's InputState exists, so its slots and preset values apply on top of the
    // clean state.
    std::function<void()> configure;
    // Each string is one delivery, fed in this order; it may hold several sentences or noise in
    // front of one.
    std::vector<std::string> reads;
    // What must hold afterwards; the input state is at hand for the clock requests.
    std::function<void(const InputState&)> check;
    SentenceRefusal refusal = kRefusalKinds; // the one refusal expected, kRefusalKinds none
};

// Each case from a clean input state, fed through source 0; then its check and its one refusal.
template <std::size_t N> void RunCases(const DamageCase (&cases)[N])
{
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so clock requests and refusal counts of one case do not reach
        // the next.
        InputState state;
        c.configure();
        for (const std::string& read : c.reads)
            Feed(0, read);
        c.check(state);
        // Every kind is compared, so a refusal of the wrong kind fails twice: once for the missing
        // count, once for the unexpected one. kRefusalKinds is never reached by k, so a case
        // without a refusal expects 0 throughout.
        for (int k = 0; k < kRefusalKinds; ++k)
            EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[k], k == c.refusal ? 1u : 0u)
                << "refusal kind " << k;
    }
}

TEST(DamagedSentenceCasesTest, DamageAndEmptyFieldsBecomeNoValue)
{
    // These references name the global records, so the checks read what the sentences have left
    // there, not a copy from before.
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
             // The RMC that follows agrees with the pretended clock, so any request here would
             // come from a time spoilt by the ZDA.
             for (const ClockTimeUtc& t : in.clockSet)
                 ADD_FAILURE() << "clock set to " << FormatClockTime(t);
             // The refused ZDA must not count as a received time, or the RMC would no longer
             // supply it; 12:34 below is the RMC's own time.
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
             // A ZDA that is taken sets the age to 10, where the refused ones above leave it at
             // -1.
             EXPECT_EQ(SensorData.SensorDataAge[kAgeTime], 10);
             EXPECT_EQ(SensorDateTime.hour, 12);
             EXPECT_EQ(SensorDateTime.second, 56);
             EXPECT_EQ(SensorDateTime.year, 2020);
         }},
        {"an empty RMC speed is no speed", PositionAndCourseFromRmc,
         {Sentence("GPRMC,213950.00,A,5250.53669,N,00542.34920,E,,251.34,070420,,,A")},
         [&](const InputState&) {
             // An empty field must not be read as 0, which would mean a ship at rest. The rest of
             // the sentence stays good: its course is stored and no refusal is counted.
             EXPECT_FLOAT_EQ(r.sog, kSpeedNotAvailable);
             EXPECT_FLOAT_EQ(r.cog, 251.34f);
         }},
        {"an empty VTG speed is no speed", CourseFromVtg, {Sentence("GPVTG,251.34,T,,M,,N,,K,A")},
         [&](const InputState&) {
             // VTG follows the same rule as RMC; the next case sends 0.0 and expects a real speed
             // of 0.
             EXPECT_FLOAT_EQ(r.sog, kSpeedNotAvailable);
             EXPECT_FLOAT_EQ(r.cog, 251.34f);
         }},
        {"a VTG speed of 0.0 is a ship at rest", CourseFromVtg, {Sentence("GPVTG,251.34,T,,M,0.0,N,0.0,K,A")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(r.sog, 0.0f); }},
        {"an empty wind angle", Wind, {Sentence("WIMWV,,R,10.0,M,A")},
         [&](const InputState&) {
             // The speed of 10.0 in this sentence is good, yet it is not stored: angle and speed
             // are taken together or not at all.
             EXPECT_FLOAT_EQ(s.windAngle, 123.0f);
             EXPECT_FLOAT_EQ(s.windSpeed, 4.0f);
             EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 0);
         }, kRefusedField},
        {"an empty wind speed", Wind, {Sentence("WIMWV,45.0,R,,M,A")},
         [&](const InputState&) {
             // The reverse of the case before: the good angle of 45.0 is dropped along with the
             // missing speed.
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
    RunCases(cases);
}

// GGA carries no course, so only the position slot is set, unlike for RMC.
void PositionFromGga()
{
    ConfigureSlot(kSlotPosition1, 1, kIdGga);
}

// The counterpart of HeadingFromVhw for HDT, with the same preset heading to be kept.
void HeadingFromHdt()
{
    ConfigureSlot(kSlotHeading1, 1, kIdHdt);
    OwnShipState.heading = 77.0f;
}

// No slot is set up because the water temperature is taken without one, as the serial port test at
// the end also relies on.
void WaterTemperature()
{
    OwnShipState.waterTemperature = 9.0f;
}

// For cases whose time or date must not reach the clock. Each request is reported with its time,
// and the checks after it still run.
void NoClockRequest(const InputState& in)
{
    for (const ClockTimeUtc& t : in.clockSet)
        ADD_FAILURE() << "clock set to " << FormatClockTime(t);
}

// Fields read by their commas and checked for what they can hold: a missing field does not shift the
// others into its place, a field that is no plain number is no value, impossible values are refused.
TEST(DamagedSentenceCasesTest, FieldsAreReadByTheirCommasAndMustBePlausible)
{
    const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
    const OwnShipSensorState& s = OwnShipState;
    // A fix can also move the clock, so a refused one has to leave both the position and the clock
    // alone.
    auto noFix = [](const InputState& in) {
        EXPECT_TRUE(NoFix());
        NoClockRequest(in);
    };
    // clang-format off
    const DamageCase cases[] = {
        {"an RMC without its status field", PositionAndCourseFromRmc,
         {Sentence("GPRMC,085411.000,5222.3215,N,00454.5778,E,0.58,251.34,030414,,,A")},
         [&](const InputState& in) { noFix(in); EXPECT_FLOAT_EQ(r.cog, 0.0f); }, kRefusedField},
        {"a GGA without its quality field", PositionFromGga,
         {Sentence("GPGGA,085411.000,5222.3215,N,00454.5778,E,4,2.95,16.0,M,47.0,M,,")},
         [&](const InputState& in) { noFix(in); EXPECT_EQ(r.fixQuality, 0); EXPECT_EQ(r.satellites, 0); },
         kRefusedField},
        {"a longitude with one degree digit too few", PositionAndCourseFromRmc,
         {Sentence("GPRMC,085411.000,A,5222.3215,N,0454.5778,E,0.58,251.34,030414,,,A")}, noFix,
         kRefusedPosition},
        {"a latitude with one degree digit too few", PositionFromGga,
         {Sentence("GPGGA,085411.000,522.3215,N,00454.5778,E,1,08,0.9,16.0,M,47.0,M,,")}, noFix,
         kRefusedPosition},
        {"a latitude with a sign", PositionFromGga,
         {Sentence("GPGGA,085411.000,-522.3215,N,00454.5778,E,1,08,0.9,16.0,M,47.0,M,,")}, noFix,
         kRefusedPosition},
        {"a longitude beyond 180 degrees", PositionFromGga,
         {Sentence("GPGGA,085411.000,5222.3215,N,18030.0000,E,1,08,0.9,16.0,M,47.0,M,,")}, noFix,
         kRefusedPosition},
        {"a VHW heading with a leading blank", HeadingFromVhw, {Sentence("SDVHW, 182.4,T,181.7,M,0.0,N,0.0,K")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(s.heading, 77.0f); }},
        {"an RMC course with a leading blank is no course", PositionAndCourseFromRmc,
         {Sentence("GPRMC,085411.000,A,5222.3215,N,00454.5778,E,0.58, 51.34,030414,,,A")},
         [&](const InputState&) { EXPECT_FALSE(NoFix()); EXPECT_FLOAT_EQ(r.cog, kCourseNotAvailable); }},
        {"a heading in hexadecimal", HeadingFromHdt, {Sentence("HEHDT,0x1A,T")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(s.heading, 77.0f); }, kRefusedField},
        {"an RMC at 25:61", PositionAndCourseFromRmc,
         {Sentence("GPRMC,256100.000,A,5222.3215,N,00454.5778,E,0.58,251.34,030414,,,A")},
         [&](const InputState& in) { noFix(in); EXPECT_FLOAT_EQ(r.cog, 0.0f); }, kRefusedField},
        {"a GGA at second 75", PositionFromGga,
         {Sentence("GPGGA,085475.000,5222.3215,N,00454.5778,E,1,08,0.9,16.0,M,47.0,M,,")}, noFix,
         kRefusedField},
        {"the first fix after start sets the clock to its own time", PositionAndCourseFromRmc,
         {Sentence("GPRMC,085411.000,A,5222.3215,N,00454.5778,E,0.58,251.34,030414,,,A")},
         [&](const InputState& in) {
             // The index below needs exactly one request; a failed ASSERT leaves only this lambda,
             // and the refusal counts are still checked.
             ASSERT_EQ(in.clockSet.size(), 1u);
             // The date 030414 is 3 April 2014 and 085411.000 is 08:54:11; both must arrive in one
             // request.
             EXPECT_EQ(FormatClockTime(in.clockSet[0]), "2014-04-03 08:54:11");
         }},
        {"a ZDA of the year 0999", TimeFromZda,
         {Sentence("GPZDA,085411.00,16,04,0999,00,00"),
          Sentence("GPRMC,085411.000,A,5222.3215,N,00454.5778,E,0.58,251.34,,,,A")},
         [&](const InputState& in) {
             // The RMC after the ZDA has an empty date field, so the year 0999 is the only date
             // that could have reached the clock.
             NoClockRequest(in);
             EXPECT_EQ(SensorData.SensorDataAge[kAgeTime], -1);
         }, kRefusedField},
        {"999 satellites", PositionFromGga,
         {Sentence("GPGGA,085411.000,5222.3215,N,00454.5778,E,1,999,0.9,16.0,M,47.0,M,,")},
         [&](const InputState& in) { noFix(in); EXPECT_EQ(r.satellites, 0); }, kRefusedField},
        {"an RMC course of 360.0 is north", PositionAndCourseFromRmc,
         {Sentence("GPRMC,085411.000,A,5222.3215,N,00454.5778,E,0.58,360.0,030414,,,A")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(r.cog, 0.0f); EXPECT_FLOAT_EQ(r.sog, 0.58f); }},
        {"a depth of -5 m", DepthFromDpt, {Sentence("INDPT,-5.0,0.0")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(s.depth, 5.0f); }, kRefusedField},
        {"a depth of 1e9 m", DepthFromDpt, {Sentence("INDPT,1e9,0.0")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(s.depth, 5.0f); }, kRefusedField},
        {"a wind speed of -3 kn", Wind, {Sentence("WIMWV,45.0,R,-3.0,N,A")},
         [&](const InputState&) {
             // A negative speed is refused, not stored as its amount; the age of 0 shows that the
             // sentence did not count as fresh wind.
             EXPECT_FLOAT_EQ(s.windSpeed, 4.0f);
             EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 0);
         }, kRefusedField},
        {"a water temperature of 1e30", WaterTemperature, {Sentence("YXMTW,1e30,C")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(s.waterTemperature, 9.0f); }, kRefusedField},
        {"a sound GGA is taken", PositionFromGga,
         {Sentence("GPGGA,085411.000,5222.3215,N,00454.5778,E,4,12,0.9,16.0,M,47.0,M,,")},
         [&](const InputState&) {
             // The counterpart of the refused GGA cases: with all fields in place the position,
             // the quality and the satellites are stored together.
             EXPECT_FALSE(NoFix());
             EXPECT_EQ(r.fixQuality, 4);
             EXPECT_EQ(r.satellites, 12);
             // 5222.3215 is 52 degrees and 22.3215 minutes, or 52.372025 degrees; the tolerance is
             // in the units deg2nrm returns.
             EXPECT_NEAR(r.latitude, deg2nrm(52 + 22.3215 / 60.0), 2); // minutes as float
             EXPECT_NEAR(r.longitude, deg2nrm(4 + 54.5778 / 60.0), 2);
         }},
    };
    // clang-format on
    RunCases(cases);
}

// Wind() is called for its slot; its preset values are then replaced. The unknown-unit case sends
// the same angle of 297.6, so there the kept speed and the age are what show the refusal.
void WindAt297()
{
    Wind();
    OwnShipState.windAngle = 297.6f;
    OwnShipState.windSpeed = 2.88f;
}

void FinderBearing()
{
    // Relative bearings are added to this heading: 250 plus 20 gives the 270 expected of the sound
    // one.
    OwnShipState.headingCopy = 250.0f;
    OwnShipState.finderBearing = 45;
    // An age of 0 differs from both outcomes, 10 for a bearing taken and -1 for one refused, so
    // either leaves a trace.
    OwnShipState.finderBearingAge = 0;
}

// Fields that do not read as their kind are not available, never a value: a refused wind keeps the stored
// wind, a depth offset that puts the keel under the bottom is no depth, a bearing that is no bearing
// leaves the direction finder's last one.
TEST(DamagedSentenceCasesTest, AFieldThatIsNotOfItsKindIsNotAvailable)
{
    const OwnShipSensorState& s = OwnShipState;
    // Shared by the refused winds, whichever field is at fault; the cases name the kind of refusal
    // themselves, since a void status and an unknown unit are counted differently.
    auto windKept = [&](const InputState&) {
        EXPECT_FLOAT_EQ(s.windAngle, 297.6f);
        EXPECT_FLOAT_EQ(s.windSpeed, 2.88f);
        EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 0);
    };
    // The old bearing stays in place but is marked as out of date by its age. These cases name no
    // refusal, so a bad bearing must not raise any of the counters.
    auto noFinderBearing = [&](const InputState&) {
        EXPECT_EQ(s.finderBearing, 45);
        EXPECT_EQ(s.finderBearingAge, -1);
    };
    // clang-format off
    const DamageCase cases[] = {
        {"a wind the sensor calls void", WindAt297, {Sentence("WIMWV,123.4,R,5.6,N,V")}, windKept, kRefusedStatus},
        {"a wind angle of 400", WindAt297, {Sentence("WIMWV,400,R,5.6,N,A")}, windKept, kRefusedStatus},
        {"a wind speed of an unknown unit", WindAt297, {Sentence("WIMWV,297.6,R,20.0,X,A")}, windKept,
         kRefusedField},
        {"a sound wind is taken", WindAt297, {Sentence("WIMWV,123.4,R,10.0,M,A")},
         [&](const InputState&) {
             // Both values change together and the age becomes 30. The speed given in M is stored
             // as sent, 10.0, without conversion.
             EXPECT_FLOAT_EQ(s.windAngle, 123.4f);
             EXPECT_FLOAT_EQ(s.windSpeed, 10.0f);
             EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 30);
         }},
        {"a depth offset of -1000000 m", DepthFromDpt, {Sentence("INDPT,12.2,-1000000.0")},
         [&](const InputState&) { EXPECT_FLOAT_EQ(s.depth, 5.0f); }, kRefusedField},
        {"a depth offset to the keel is taken", DepthFromDpt, {Sentence("INDPT,12.2,-0.5")},
         [&](const InputState&) { EXPECT_NEAR(s.depth, 11.7f + SetupParameters.draught / 10.0f, 1e-4); }},
        {"a direction-finder sentence without bearings", FinderBearing, {Sentence("POBLN,E,A,,X")},
         noFinderBearing},
        {"a true bearing in exponent form", FinderBearing, {Sentence("POBLN,E,A,0,X,1e3,X,0")}, noFinderBearing},
        {"a true bearing of -30", FinderBearing, {Sentence("POBLN,E,A,0,X,-30,X,0")}, noFinderBearing},
        {"a relative bearing of -30", FinderBearing, {Sentence("POBLN,E,A,0,X,0,X,-30")}, noFinderBearing},
        {"a sound relative bearing", FinderBearing, {Sentence("POBLN,E,A,0,X,,X,20")},
         [&](const InputState&) {
             // The true bearing is empty here, so the relative one is used with the heading: 250 +
             // 20 = 270.
             EXPECT_EQ(s.finderBearing, 270);
             EXPECT_EQ(s.finderBearingAge, 10);
         }},
    };
    // clang-format on
    RunCases(cases);
}

// Adds the recorded input state to the serial port fixture, so sentences arrive through a real
// port instead of Feed.
class DamagedSerialInputTest : public SerialPortFixture {
protected:
    InputState input_;
};

TEST_F(DamagedSerialInputTest, NulInsideASentenceFromAPortIsRefused)
{
    SetupParameters.port_active[3] = 1; // COM4 read
    // The slot takes the port number, 4, while port_active and SentenceByteSources are indexed
    // from 0 and use 3 for the same port.
    ConfigureSlot(kSlotHeading1, 4, kIdHeadingVhw);
    // The pseudo-terminal has to be attached before the ports are opened, so that COM4 has
    // something to open.
    PseudoTerminal& com4 = Attach(4);
    OpenConfiguredComPorts({}, {});
    // Stops here if the port did not open; otherwise the waits below would fail without showing
    // the cause.
    ASSERT_NE(DispatcherHandlers.SentenceByteSources[3], nullptr);

    // An undamaged VHW goes first to prove that the port, the slot and the parsing work; without
    // it an unchanged heading would prove nothing.
    ASSERT_TRUE(com4.Write(Sentence("VWVHW,182.4,T,,M,12.5,N,,")));
    ASSERT_TRUE(CycleInputsUntil([] { return OwnShipState.heading == 182.4f; }));
    // The damaged VHW, then a water temperature that shows it has been read.
    ASSERT_TRUE(com4.Write(Sentence(WithNul("VWVHW,1|83.4,T,,M,12.5,N,,")) + Sentence("YXMTW,9.5,C")));
    // Sentences of one port are handled in the order they were sent, so once 9.5 is stored the
    // damaged VHW has had its turn.
    ASSERT_TRUE(CycleInputsUntil([] { return OwnShipState.waterTemperature == 9.5f; }));
    // If the NUL were merely skipped the heading would now be 183.4; if the field ended at it, 1.
    EXPECT_FLOAT_EQ(OwnShipState.heading, 182.4f);
    // Exactly one refusal: the two sound sentences around the damaged one must not be counted.
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedControl], 1u);
    CloseComPorts();
}

} // namespace
