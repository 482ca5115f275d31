// Texts of the main output sentences against hand-computed sentences.
#include "sensors/MainOutputSentences.h"

#include <gtest/gtest.h>

namespace {

// The expected texts are complete literals with checksum and line end, so a wrong checksum
// calculation shows up here as well as a wrong field.
TEST(MainOutputSentences, EachSentenceWithItsChecksum)
{
    // No two fields share a value, so two that change places in the output show up. The draught of
    // 50 dm is exactly 5 m, which leaves the depth at 12.3 and prints a 5 after the rate of turn.
    PvrkcFields conning;
    conning.colourScheme = 1;
    conning.statusWord = 1027;
    conning.speedThroughWater = 8.2f;
    conning.depth = 12.3f;
    conning.draughtDm = 50;
    conning.systemNumber = 4711;
    conning.trueWindDirection = 270.0f;
    conning.trueWindSpeed = 15.5f;
    conning.rateOfTurn = -3.2f;
    conning.relativeWindAngle = 30.0f;
    conning.relativeWindSpeed = 12.0f;
    conning.transverseGroundSpeed = 0.1f;
    conning.sternTransverseGroundSpeed = -0.2f;
    conning.longitudinalGroundSpeed = 8.1f;
    conning.rudderAngle = 2.5f;

    // The -1.0 fields pass through as plain numbers, the time to go with six decimals as
    // -1.000000. The cross-track error keeps its sign and three decimals.
    PvrkwFields lastLeg;
    lastLeg.courseToSteer = 123.4f;
    lastLeg.nextLegCourse = -1.0f;
    lastLeg.distanceToWaypoint = 1.25f;
    lastLeg.timeToGoHours = -1.0f;
    lastLeg.crossTrackError = -0.052f;
    lastLeg.laneHalfWidth = 0.2f;
    lastLeg.courseDeviation = -3.5f;
    lastLeg.wheelOverDistance = -1.0f;
    lastLeg.distanceToGo = 1.3f;
    lastLeg.waypointNumber = 4;

    // Only two fields are set, so the sentence shows what the others start with, such as -1.0 for
    // the planned speed and '-' for the autopilot state.
    ZazevFields idle;
    idle.setHeading = 91.0f;
    idle.orderedRateOfTurn = -12.5f;
    ZazevFields alert = idle;
    alert.plannedSpeed = 8.5f;
    alert.turnRadius = 0.3f;
    alert.autopilotState = 'T';
    alert.alertPanelState = 2;
    alert.alertFontSize = 14;
    alert.alertText = "Sensor Error\nPos.1 Wrong Datum"; // the line break must not end the sentence

    // Some cases pin a width or a cut: the AIS line number 3 is padded to two places, the
    // destination ends after 15 characters as ROTTERDAM EUROP, and heading 5.0 becomes 005.0. An
    // empty position in the RMC leaves one empty field, not four.
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {FormatOperatorActivity(true), "$EIEVE,,BNWAS,Operator activity*32\r\n"},
        {FormatOperatorActivity(false), "$EIEVE,,,Operator activity*7B\r\n"},
        {FormatEmergencyCall(true), "$TCALR,,260,A,V,Emergency Call*0C\r\n"},
        {FormatEmergencyCall(false), "$TCALR,,260,A,A,Emergency Call*1B\r\n"},
        {FormatAutopilotGga(12, 34, 56, "5430.123,N,01020.456,E", 2),
         "$EIGGA,123456,5430.123,N,01020.456,E,2,,,,,,,,*45\r\n"},
        {FormatAutopilotVtg(45.3f, 12.5f, 2), "$IIVTG,45.3,T,,,12.5,N,,,D*33\r\n"},
        {FormatAutopilotVtg(45.3f, 12.5f, 1), "$IIVTG,45.3,T,,,12.5,N,,,A*36\r\n"},
        {FormatAutopilotVtg(0.0f, 0.0f, 3), "$IIVTG,0.0,T,,,0.0,N,,,P*23\r\n"},
        {FormatAutopilotZda(12, 34, 56, 789, 5, 3, 2024), "$EIZDA,123456.789,05,03,2024,,*4E\r\n"},
        {FormatRmc(10, 11, 12, 'A', "5430.123,N,01020.456,E", 12.5f, 45.3f, 5, 3, 24),
         "$EIRMC,101112,A,5430.123,N,01020.456,E,12.5,45.3,050324,,,A*6B\r\n"},
        {FormatRmc(0, 0, 0, 'V', "", 0.0f, 0.0f, 1, 1, 24), "$EIRMC,000000,V,,0.0,0.0,010124,,,A*6D\r\n"},
        {FormatPvrkc(conning),
         "$PVRKC,1,1027,8.2,12.3,4711,270.0,15.5,-3.2,5,30.0,12.0,0.1,-0.2,8.1,2.5*5F\r\n"},
        {FormatPvrkw(lastLeg), "$PVRKW,123.4,-1.0,1.25,-1.000000,-0.052,N,0.20,-3.5,-1.0,1.3,4*2F\r\n"},
        {FormatZazev(idle), "$ZAZEV,1,91.0,-12.5,-1.0,-1.00,-,0,0,*71\r\n"},
        {FormatZazev(alert), "$ZAZEV,1,91.0,-12.5,8.5,0.30,T,2,14,Sensor Error Pos.1 Wrong Datum*06\r\n"},
        {FormatNavtexRequest(), "$EICRQ,NRM*31\r\n"},
        {FormatNavtexZda(10, 11, 12, 7, 6, 2024, 2), "$EIZDA,101112.00,07,06,2024,2*64\r\n"},
        {FormatCameraTtm(1.0f, 350.0f), "$EITTM,00,1.00,350.0,R,,,,,,,FLIR,T,,,*4D\r\n"},
        {FormatAisQueryReply(3, 244123456, "PH1234", "NORDIC STAR", "ROTTERDAM EUROPOORT", 12.5f),
         "$POAIS, 3,M,244123456,PH1234,NORDIC STAR,ROTTERDAM EUROP,12.5*11\r\n"},
        {FormatHeading(5.0f), "$EIHDT,005.0,T*2B\r\n"},
        {FormatHeading(123.44f), "$EIHDT,123.4,T*2A\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(MainOutputSentences, DraughtCorrectsTheDepthToWholeMetres)
{
    // The draught is output in whole metres, and the depth is shifted so that depth minus draught
    // stays as it was. For 52 dm the draught becomes 6 and the depth 10.8, and 10.8 - 6 equals
    // 10.0 - 5.2. For 51 dm it is rounded down to 5, and the depth drops to 9.9.
    struct Case {
        int draughtDm;
        int wholeMetres;
        const char* expected; // depth 10.0 m
    } cases[] = {
        {50, 5, "$PVRKC,0,0,0.0,10.0,0,0.0,0.0,0.0,5,0.0,0.0,0.0,0.0,0.0,0.0*6A\r\n"},
        {52, 6, "$PVRKC,0,0,0.0,10.8,0,0.0,0.0,0.0,6,0.0,0.0,0.0,0.0,0.0,0.0*61\r\n"},
        {59, 6, "$PVRKC,0,0,0.0,10.1,0,0.0,0.0,0.0,6,0.0,0.0,0.0,0.0,0.0,0.0*68\r\n"},
        {51, 5,
         "$PVRKC,0,0,0.0,9.9,0,0.0,0.0,0.0,5,0.0,0.0,0.0,0.0,0.0,0.0*5B\r\n"}, // 0.1 m does not exceed 0.1
        {0, 0, "$PVRKC,0,0,0.0,10.0,0,0.0,0.0,0.0,0,0.0,0.0,0.0,0.0,0.0,0.0*6F\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeMetreDraught(c.draughtDm), c.wholeMetres) << c.draughtDm;
        PvrkcFields f;
        f.depth = 10.0f;
        f.draughtDm = c.draughtDm;
        EXPECT_EQ(FormatPvrkc(f), c.expected) << c.draughtDm;
    }
}

TEST(MainOutputSentences, OverlongTextIsCutToTheOutputBuffer)
{
    ZazevFields f;
    // The text must be longer than kOutputBufferSize for the cut to happen; a larger buffer needs
    // a longer text here.
    f.alertText = std::string(2000, 'x');
    const std::string text = FormatZazev(f);
    EXPECT_EQ(text.size(), kOutputBufferSize - 1);
    // The last five characters are the star, two checksum digits, carriage return and line feed;
    // the cut must leave room for them.
    EXPECT_EQ(text.substr(text.size() - 5, 1), "*");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

} // namespace
