// Position, time and datum sentences: what each stores in the position records and what it refuses.
#include "sensors/PositionSentences.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace sensortest;

namespace {

// Feeds complete sentences to the dispatcher and checks what arrives in the position records, the
// sensor clock, the data ages and the own-ship state. Accepted and refused sentences are listed in
// tables of FixCase, which RunFixCases feeds one at a time, checking the record and the refusal
// counters. The PositionRecordTest fixture covers what depends on two sensors or on earlier
// sentences. All of it works on global state, which an InputState object accompanies in each test;
// slots have to be configured before a sentence is fed. The last two tests call the position
// parser and the angle check directly.
constexpr double kUnit = 1.0 / 3600000.0; // tolerance: a few engine units

struct FixCase {
    const char* name;
    // The sentence kind the position slot is set to, which may differ from the kind in body; such
    // a sentence is neither stored nor counted as refused.
    int slotId;
    std::string body;
    bool stored;
    double lat = 0;
    double lon = 0;
    int quality = 0;
    int refusal = -1; // SentenceRefusal counted once, -1 none
};

// Runs each row against position sensor 1. A stored row must give the fix flag, the position and
// the quality; a refused row must leave the record at zero and raise exactly its own refusal
// counter.
void RunFixCases(const FixCase* cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const FixCase& c = cases[i];
        // Made anew for each row, since the checks below expect counts of exactly 0 or 1 and a
        // record without an earlier position.
        InputState state;
        ConfigureSlot(kSlotPosition1, 1, c.slotId);
        const int flags = Feed(0, Sentence(c.body));
        const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
        if (c.stored) {
            EXPECT_EQ(flags, kResultPositionFix) << c.name;
            // The record holds integer engine units, so the value is converted back to degrees.
            // The tolerance of 1e-6 degrees is about 0.1 m of latitude.
            EXPECT_NEAR(nrm2deg(r.latitude), c.lat, 1e-6) << c.name;
            EXPECT_NEAR(nrm2deg(r.longitude), c.lon, 1e-6) << c.name;
            EXPECT_EQ(r.fixQuality, c.quality) << c.name;
            EXPECT_EQ(SensorData.SensorDataAge[kAgePosition1], 10) << c.name;
        } else {
            EXPECT_EQ(flags, 0) << c.name;
            // Guards against a half-stored fix: a sentence refused for a late field must not leave
            // its coordinates behind.
            EXPECT_EQ(r.latitude, 0) << c.name;
            EXPECT_EQ(r.longitude, 0) << c.name;
        }
        // Looks at every kind, not just the expected one, so a sentence counted twice or under a
        // second kind also fails. With refusal -1 no k matches and all counters must be 0.
        for (int k = 0; k < kRefusalKinds; ++k)
            EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[k], k == c.refusal ? 1u : 0u)
                << c.name << " refusal kind " << k;
    }
}

TEST(PositionSentencesTest, Gga)
{
    // NMEA puts degrees and minutes in one field: 4807.038 is 48 degrees and 7.038 minutes, or
    // 48.1173 degrees.
    const double lat = 48 + 7.038 / 60;
    const double lon = 11 + 31.0 / 60;
    // The latitude limit of 85 degrees is itself allowed: 8500.000 passes, 8500.006 is 85.0001 and
    // does not. GGA takes zero minutes on one axis but not on both. An empty position is counted
    // under hemisphere, so the hemisphere letters are judged before the numbers.
    const FixCase cases[] = {
        {"valid", kIdGga, "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true, lat, lon, 1},
        {"INS talker", kIdGga, "INGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true, lat,
         lon, 1},
        {"differential", kIdGga, "GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,", true, lat,
         lon, 2},
        {"south west", kIdGga, "GPGGA,123519,4807.038,S,01131.000,W,4,08,0.9,545.4,M,46.9,M,,", true, -lat,
         -lon, 4},
        {"quality 0", kIdGga, "GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,", false, 0, 0, 0,
         kRefusedStatus},
        {"quality 6", kIdGga, "GPGGA,123519,4807.038,N,01131.000,E,6,08,0.9,545.4,M,46.9,M,,", false, 0, 0, 0,
         kRefusedStatus},
        {"hemisphere X", kIdGga, "GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false, 0, 0,
         0, kRefusedHemisphere},
        {"hemisphere lower case", kIdGga, "GPGGA,123519,4807.038,N,01131.000,e,1,08,0.9,,M,,M,,", false, 0, 0,
         0, kRefusedHemisphere},
        {"85 degrees exactly", kIdGga, "GPGGA,123519,8500.000,N,01131.000,E,1,08,0.9,,M,,M,,", true, 85.0,
         lon, 1},
        {"85.0001 degrees", kIdGga, "GPGGA,123519,8500.006,N,01131.000,E,1,08,0.9,,M,,M,,", false, 0, 0, 0,
         kRefusedPosition},
        {"0/0", kIdGga, "GPGGA,123519,0000.000,N,00000.000,E,1,08,0.9,,M,,M,,", false, 0, 0, 0,
         kRefusedPosition},
        {"empty position", kIdGga, "GPGGA,123519,,,,,1,08,0.9,,M,,M,,", false, 0, 0, 0, kRefusedHemisphere},
        {"whole minutes on one axis", kIdGga, "GPGGA,123519,6000.000,N,01131.000,E,1,08,0.9,,M,,M,,", true,
         60.0, lon, 1},
        {"minutes not a number", kIdGga, "GPGGA,123519,48nan,N,01131.000,E,1,08,0.9,,M,,M,,", false, 0, 0, 0,
         kRefusedPosition},
        {"latitude above 90", kIdGga, "GPGGA,123519,9100.500,N,01131.000,E,1,08,0.9,,M,,M,,", false, 0, 0, 0,
         kRefusedPosition},
        {"quality not a number", kIdGga, "GPGGA,123519,4807.038,N,01131.000,E,X,08,0.9,,M,,M,,", false, 0, 0,
         0, kRefusedStatus},
        {"slot wants GLL", kIdGll, "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
    };
    RunFixCases(cases, std::size(cases));
}

// GLL and RMC are stricter than GGA about minutes: zero minutes on just one axis already refuse
// the sentence, so 6000.000 passes in GGA and fails in GLL. Minutes of 60 and more are refused
// too.
TEST(PositionSentencesTest, GnsGllRmc)
{
    const double lat = 48 + 7.038 / 60;
    const double lon = 11 + 31.0 / 60;
    // GNS carries one mode letter per satellite system, and a system without a fix does not spoil
    // the other: AN gives quality 1, ND gives 2, and only NN is refused. In GLL and RMC a missing
    // mode field counts as a plain fix of quality 1, while a mode N refuses even with status A.
    const FixCase cases[] = {
        {"GNS autonomous", kIdGns, "GNGNS,123519,4807.038,N,01131.000,E,AN,08,0.9,545.4,46.9,,,S", true, lat,
         lon, 1},
        {"GNS differential", kIdGns, "GNGNS,123519,4807.038,N,01131.000,E,DD,08,0.9,545.4,46.9,,,S", true,
         lat, lon, 2},
        {"GNS N then D", kIdGns, "GNGNS,123519,4807.038,N,01131.000,E,ND,08,0.9,545.4,46.9,,,S", true, lat,
         lon, 2},
        {"GNS no fix", kIdGns, "GNGNS,123519,4807.038,N,01131.000,E,NN,08,0.9,545.4,46.9,,,V", false, 0, 0, 0,
         kRefusedStatus},
        {"GNS RTK", kIdGns, "GNGNS,123519,4807.038,N,01131.000,E,RR,08,0.9,545.4,46.9,,,S", true, lat, lon,
         4},
        {"GLL valid", kIdGll, "GPGLL,4807.038,N,01131.000,E,123519,A,A", true, lat, lon, 1},
        {"GLL differential", kIdGll, "GPGLL,4807.038,N,01131.000,E,123519,A,D", true, lat, lon, 2},
        {"GLL without mode", kIdGll, "GPGLL,4807.038,N,01131.000,E,123519,A", true, lat, lon, 1},
        {"GLL status V", kIdGll, "GPGLL,4807.038,N,01131.000,E,123519,V,A", false, 0, 0, 0, kRefusedStatus},
        {"GLL mode N", kIdGll, "GPGLL,4807.038,N,01131.000,E,123519,A,N", false, 0, 0, 0, kRefusedStatus},
        {"GLL whole minutes", kIdGll, "GPGLL,6000.000,N,01131.000,E,123519,A,A", false, 0, 0, 0,
         kRefusedPosition},
        {"GLL minutes 60", kIdGll, "GPGLL,4760.000,N,01131.000,E,123519,A,A", false, 0, 0, 0,
         kRefusedPosition},
        {"RMC valid", kIdRmc, "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S", true,
         lat, lon, 1},
        {"RMC float RTK", kIdRmc, "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,F,S",
         true, lat, lon, 5},
        {"RMC without mode", kIdRmc, "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", true,
         lat, lon, 1},
        {"RMC status V", kIdRmc, "GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S",
         false, 0, 0, 0, kRefusedStatus},
        {"RMC course 361", kIdRmc, "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,361.0,230394,003.1,W,A,S",
         false, 0, 0, 0, kRefusedField},
        {"RMC whole minutes", kIdRmc, "GPRMC,123519,A,4807.038,N,01100.000,E,022.4,084.4,230394,003.1,W,A,S",
         false, 0, 0, 0, kRefusedPosition},
        {"RMC minutes 60.5", kIdRmc, "GPRMC,123519,A,4807.038,N,01160.500,E,022.4,084.4,230394,003.1,W,A,S",
         false, 0, 0, 0, kRefusedPosition},
    };
    RunFixCases(cases, std::size(cases));
}

class PositionRecordTest : public ::testing::Test {
protected:
    PositionRecordTest()
    {
        // Runs after the state member has been constructed, as members always are before the
        // constructor body, so the slots are set up on top of the fresh state. Inputs are numbered
        // from 1 here but from 0 in Feed: input 1 is Feed(0).
        ConfigureSlot(kSlotPosition1, 1, kIdGga);
        ConfigureSlot(kSlotPosition2, 2, kIdGga);
    }
    InputState state;
};

TEST_F(PositionRecordTest, RecordDetailsAndPositionText)
{
    Feed(0, Sentence("GPGGA,123519.5,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,"));
    const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
    EXPECT_EQ(r.satellites, 8);
    // The field is parsed as a float and then widened. 0.9f differs from the double 0.9 by about
    // 2e-8, far more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(r.hdop, static_cast<double>(0.9f));
    EXPECT_EQ(r.talkerIndex, 1);
    EXPECT_EQ(r.status, ' ');
    EXPECT_STREQ(OwnShipState.positionText, "4807.038,N,01131.000,E");
    // The time is kept as a fraction of a day, with the decimals of the second: 12:35:19.5 is
    // 12.58875 hours, or 0.52453125.
    EXPECT_NEAR(OwnShipState.fixUtc, (12 + 35 / 60.0 + 19.5 / 3600) / 24, 1e-9);
}

TEST_F(PositionRecordTest, PositionTextIsWhatPrintfWritesForAnyMinutes)
{
    // A fixed seed, so a failing field comes up again on the next run.
    std::mt19937 random(7);
    // 80 degrees with 99.99 minutes is still below 82, so the limit of 85 degrees cannot be the
    // reason for a refusal here. Whole minutes go up to 99 on purpose, to produce values that must
    // be refused.
    std::uniform_int_distribution<int> latDegrees(0, 80), lonDegrees(0, 179), whole(0, 99), digit(0, 9),
        decimals(0, 8);
    auto randomMinutes = [&] {
        std::string m = std::to_string(whole(random));
        if (m.size() < 2)
            m = "0" + m;
        m += '.';
        // May add no decimals at all, which leaves a field that ends in its point, such as 07.
        for (int n = decimals(random); n > 0; --n)
            m += static_cast<char>('0' + digit(random));
        return m;
    };
    // Ties at the third decimal, rounding up to 60 and to 100 minutes, minus zero, three-digit minutes.
    const std::vector<std::pair<std::string, std::string>> special = {
        {"07.0625", "31.0625"}, {"59.9995", "00.0005"}, {"99.9995", "01.5"}, {"-0.000", "31.000"},
        {"12.5", "123.456"},    {"00.1", "359.9999"},   {"07.038", "-0.5"}};
    // The special pairs come first, followed by 3000 random ones.
    for (int n = 0; n < 3000 + static_cast<int>(special.size()); ++n) {
        const bool isSpecial = n < static_cast<int>(special.size());
        const int lat = latDegrees(random), lon = lonDegrees(random);
        const std::string latMinutes = isSpecial ? special[n].first : randomMinutes();
        const std::string lonMinutes = isSpecial ? special[n].second : randomMinutes();
        char latField[32], lonField[32];
        std::snprintf(latField, sizeof latField, "%02d%s", lat, latMinutes.c_str());
        std::snprintf(lonField, sizeof lonField, "%03d%s", lon, lonMinutes.c_str());
        // Cleared each time, so a fix that fails to write its text cannot pass on the text of an
        // earlier one.
        OwnShipState.positionText[0] = '\0';
        const int flags = Feed(
            0, Sentence(std::string("GPGGA,123519,") + latField + ",S," + lonField + ",E,1,08,0.9,,M,,M,,"));
        // The expected text must start from the same float precision as the stored value. Rounding
        // a double parsed from the field could go the other way when the third decimal is close to
        // a tie.
        const float latValue = std::strtof(latMinutes.c_str(), nullptr);
        const float lonValue = std::strtof(lonMinutes.c_str(), nullptr);
        if (!(flags & kResultPositionFix)) {
            // Only the minutes rules refuse these: both 0, a sign, minutes whose whole part is not two
            // digits, or 60 and more.
            auto notTwoDigits = [](const std::string& m) { return m.find('.') != 2 || m[0] == '-'; };
            // A refusal is accepted only with one of these reasons, so a well-formed field that is
            // wrongly refused fails the test.
            EXPECT_TRUE((latValue == 0 && lonValue == 0) || notTwoDigits(latMinutes) ||
                        notTwoDigits(lonMinutes) || latValue >= 60 || lonValue >= 60)
                << latField << " " << lonField;
            continue;
        }
        // The text takes 22 characters, 8 for the latitude, 9 for the longitude and 5 for commas
        // and letters, plus the closing zero. %06.3f pads 7.038 to 07.038.
        char expected[25];
        std::snprintf(expected, sizeof expected, "%02d%06.3f,%c,%03d%06.3f,%c", lat,
                      static_cast<double>(latValue), 'S', lon, static_cast<double>(lonValue), 'E');
        ASSERT_STREQ(OwnShipState.positionText, expected) << latField << " " << lonField;
    }
}

TEST_F(PositionRecordTest, FixOfTheSecondSensorWhileTheFirstIsSelected)
{
    const int flags = Feed(1, Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    // The second sensor's fix goes into its own record and age, but it reports no flag and does
    // not touch the own-ship text while record 0 is the primary one.
    EXPECT_EQ(flags, 0);
    EXPECT_NE(PositionSensors.PositionSensorRecords[1].latitude, 0);
    EXPECT_EQ(PositionSensors.PositionSensorRecords[0].latitude, 0);
    EXPECT_EQ(SensorData.SensorDataAge[kAgePosition2], 10);
    EXPECT_STREQ(OwnShipState.positionText, "");

    // An index counted from 0, so 1 selects the second sensor; the same kind of sentence now
    // reports a fix.
    PositionSensors.PrimaryPositionRecord = 1;
    EXPECT_EQ(Feed(1, Sentence("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")),
              kResultPositionFix);
}

TEST_F(PositionRecordTest, UnchangedFlagFollowsRepeatedFixes)
{
    const char* const bodies[] = {
        "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "GPGGA,123521,4807.039,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
    };
    // The flag compares positions, not times: the second fix differs from the first only in its
    // time and is marked, the third moves by 0.001 minute and clears the mark.
    const int expected[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        Feed(0, Sentence(bodies[i]));
        EXPECT_EQ(PositionSensors.PositionSensorRecords[0].unchanged, expected[i]) << i;
    }
}

TEST_F(PositionRecordTest, GnsAndRmcStatusLetters)
{
    ConfigureSlot(kSlotPosition1, 1, kIdGns);
    struct Case {
        const char* body;
        // The letter comes from the last GNS field. An unknown letter and a missing field both
        // give a blank, not the letter of the sentence before.
        char status;
    } cases[] = {
        {"GNGNS,123519,4807.038,N,01131.000,E,AA,08,0.9,545.4,46.9,,,S", 'S'},
        {"GNGNS,123519,4807.038,N,01131.000,E,AA,08,0.9,545.4,46.9,,,U", 'U'},
        {"GNGNS,123519,4807.038,N,01131.000,E,AA,08,0.9,545.4,46.9,,,X", ' '},
        {"GNGNS,123519,4807.038,N,01131.000,E,AA,08,0.9,545.4,46.9,,", ' '},
    };
    for (const Case& c : cases) {
        Feed(0, Sentence(c.body));
        EXPECT_EQ(PositionSensors.PositionSensorRecords[0].status, c.status) << c.body;
    }
    ConfigureSlot(kSlotPosition1, 1, kIdRmc);
    Feed(0, Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,C"));
    EXPECT_EQ(PositionSensors.PositionSensorRecords[0].status, 'C');
}

TEST_F(PositionRecordTest, TimeIsCopiedWhileNoZdaArrives)
{
    // -1 means no ZDA has been received, so the fix may set the clock. 59.5 seconds are cut to 59
    // in SensorDateTime, while fixUtc keeps the half second.
    SensorData.SensorDataAge[kAgeTime] = -1;
    Feed(0, Sentence("GPGGA,235959.5,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_EQ(SensorDateTime.hour, 23);
    EXPECT_EQ(SensorDateTime.minute, 59);
    EXPECT_EQ(SensorDateTime.second, 59);
    EXPECT_NEAR(OwnShipState.fixUtc, 23 / 24.0 + 59 / 1440.0 + 59.5 / 86400.0, 1e-12);

    SensorData.SensorDataAge[kAgeTime] = 5; // ZDA is being received: the fix leaves the time alone
    Feed(0, Sentence("GPGGA,101010,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    // Would be 10 had the second fix been copied.
    EXPECT_EQ(SensorDateTime.hour, 23);
}

TEST_F(PositionRecordTest, RmcStatusVChangesNothingAlsoNotCourse)
{
    ConfigureSlot(kSlotPosition1, 1, kIdRmc);
    ConfigureSlot(kSlotCogSog1, 1, kIdCogRmc);
    PositionSensors.PositionSensorRecords[0].fixQuality = 1;
    Feed(0, Sentence("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S"));
    EXPECT_EQ(PositionSensors.PositionSensorRecords[0].latitude, 0);
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[0].cog, 0.0f);
    // Same sentence as before apart from the status letter, so the refusal above can only come
    // from the V.
    Feed(0, Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S"));
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[0].cog, 84.4f);
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[0].sog, 22.4f);
    EXPECT_EQ(PositionSensors.PositionSensorRecords[0].cogSource, 'P');
    EXPECT_EQ(SensorData.SensorDataAge[kAgeCogSog1], 10);
    EXPECT_EQ(SensorDateTime.day, 23);
    EXPECT_EQ(SensorDateTime.month, 3);
    // The two-digit year is placed in the 2000s without exception for high values: 94 becomes
    // 2094.
    EXPECT_EQ(SensorDateTime.year, 2094);
}

TEST_F(PositionRecordTest, RmcFeedsCourseWithoutAPositionSlotButNotForSlotThreeOnId2000)
{
    // Input 0 switches the slot off, so no position may be stored from the sentence below.
    ConfigureSlot(kSlotPosition1, 0, 0);
    ConfigureSlot(kSlotPosition2, 0, 0);
    ConfigureSlot(kSlotCogSog1, 1, kIdCogRmc);
    ConfigureSlot(kSlotCogSog2, 1, kIdCog2000);
    PositionSensors.PositionSensorRecords[0].fixQuality = 1;
    PositionSensors.PositionSensorRecords[1].fixQuality = 1;
    Feed(0, Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,5.5,270.0,230394,,,A"));
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[0].cog, 270.0f);
    // This slot listens to the same input as the first course slot, yet its sentence id keeps the
    // RMC course out of record 1.
    EXPECT_FLOAT_EQ(PositionSensors.PositionSensorRecords[1].cog, 0.0f);
    EXPECT_EQ(PositionSensors.PositionSensorRecords[0].latitude, 0);
}

TEST_F(PositionRecordTest, ZdaFromSensorOneOrFromSensorTwoWhileOneIsLost)
{
    const std::string zda = Sentence("GPZDA,201530.00,04,07,2024,00,00");
    Feed(1, zda);
    // Sensor 1 is not lost yet, so the ZDA from sensor 2 is ignored and the date stays at 0. After
    // its age is set to -1, the same sentence is taken.
    EXPECT_EQ(SensorDateTime.year, 0);
    SensorData.SensorDataAge[kAgePosition1] = -1;
    Feed(1, zda);
    EXPECT_EQ(SensorDateTime.year, 2024);
    EXPECT_EQ(SensorDateTime.month, 7);
    EXPECT_EQ(SensorDateTime.day, 4);
    EXPECT_EQ(SensorDateTime.hour, 20);
    EXPECT_EQ(SensorDateTime.minute, 15);
    EXPECT_EQ(SensorDateTime.second, 30);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeTime], 10);
}

TEST(ParsePositionFixTest, PointEntriesKeepEngineUnits)
{
    InputState state;
    // Filled by hand in place of a parsed sentence. 59 degrees 30 minutes N gives 59.5, and 151
    // degrees 15 minutes W gives -151.25, with west and south as negative values.
    PositionScratchEntry& e = DispatcherHandlers.PositionSentences.PositionScratch[3];
    e.latitudeDegrees = 59;
    e.latitudeMinutes = 30.0f;
    e.northSouth = 'N';
    e.longitudeDegrees = 151;
    e.longitudeMinutes = 15.0f;
    e.eastWest = 'W';
    double lon = 0, lat = 0;
    // Longitude comes before latitude in the arguments; both are doubles, so a swap would compile.
    ASSERT_TRUE(ParsePositionFix(3, lon, lat));
    EXPECT_DOUBLE_EQ(lat, 59.5);
    EXPECT_DOUBLE_EQ(lon, -151.25);
    // Compared exactly: the stored point must be the very integer that deg2nrm gives, with no
    // rounding step in between.
    EXPECT_EQ(e.point.lat, deg2nrm(59.5));
    EXPECT_EQ(e.point.lon, deg2nrm(-151.25));
    // Indexes outside the scratch table, above or below, must return false and not reach an entry.
    EXPECT_FALSE(ParsePositionFix(10, lon, lat));
    EXPECT_FALSE(ParsePositionFix(-1, lon, lat));
}

TEST(IsInvalidAngleTest, Range)
{
    EXPECT_FALSE(IsInvalidAngle(0.0f));
    // Both ends belong to the range, so 360 is valid next to 0.
    EXPECT_FALSE(IsInvalidAngle(360.0f));
    EXPECT_TRUE(IsInvalidAngle(-0.1f));
    EXPECT_TRUE(IsInvalidAngle(360.1f));
    // Comparisons with NaN are false, so a check that only asks for below 0 or above 360 would let
    // it pass as valid.
    EXPECT_TRUE(IsInvalidAngle(std::nanf("")));
    EXPECT_TRUE(IsInvalidAngle(INFINITY));
}

} // namespace
