// Position, distance and time-to-go texts and the name helpers.
#include "common/GeoTexts.h"
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// Angles count 600000 to the degree and 10000 to the minute, so 59 * 600000 + 155000 is 59 degrees
// 15.500 minutes. The hemisphere letter follows the sign of the raw angle, not of the printed
// digits: -9 prints as zero but still gets S.
TEST(FormatLatLon, Table)
{
    struct Case {
        // INT_MIN has the magnitude 2147483648, which splits into 3579 whole degrees and a
        // remainder of 83648, or 8.364 minutes. It shows that the degrees field grows past three
        // digits when it must.
        std::int32_t angle;
        bool longitude;
        // Latitudes have a leading blank and two degree digits, longitudes three digits, so both
        // texts have the same width.
        const char* text;
    } cases[] = {
        {-(59 * 600000 + 155000), false, " 59\xB0 15.500' S"},
        {59 * 600000 + 155000, true, "059\xB0 15.500' E"},
        {59 * 600000 + 155000, false, " 59\xB0 15.500' N"},
        {-(59 * 600000 + 155000), true, "059\xB0 15.500' W"},
        {0, false, " 00\xB0 00.000' N"},
        {0, true, "000\xB0 00.000' E"},
        {12345679, true, "020\xB0 34.567' E"}, // the last digit is dropped, not rounded
        {-9, false, " 00\xB0 00.000' S"},
        {180 * 600000, true, "180\xB0 00.000' E"},
        {INT_MIN, true, "3579\xB0 08.364' W"}, // no overflow on negation
    };
    for (const Case& c : cases) {
        char text[kGeoTextSize];
        EXPECT_STREQ(FormatLatLon(c.angle, text, c.longitude), c.text);
    }
}

// Takes longitude first but prints latitude first. Unlike FormatLatLon, the minutes are rounded to
// three decimals here, not cut.
TEST(FormatNmeaPosition, Table)
{
    struct Case {
        double lonDeg, latDeg;
        const char* text;
    } cases[] = {
        {-10.25, 59.5, "5930.000,N,01015.000,W"},
        {0.0, 0.0, "0000.000,N,00000.000,E"},
        {179.5, -33.25, "3315.000,S,17930.000,E"},
        // 59.9996 minutes round to 60.000 without carrying into the degrees.
        {5.0 + 59.9996 / 60.0, 10.0 + 59.9996 / 60.0, "1060.000,N,00560.000,E"},
        {-0.5, -0.5, "0030.000,S,00030.000,W"},
    };
    for (const Case& c : cases) {
        char text[kGeoTextSize];
        const std::int32_t lon = deg2nrm(c.lonDeg), lat = deg2nrm(c.latDeg);
        EXPECT_STREQ(FormatNmeaPosition(lon, lat, text), c.text);
    }
    // Checked apart from the table because the limits are given as raw engine values. 0x40000000
    // is 90 degrees, so 180 degrees is 2^31, which a signed 32-bit value holds only as INT_MIN;
    // the half circle therefore prints as W.
    char text[kGeoTextSize];
    const std::int32_t lon180 = INT_MIN, lat90 = 0x40000000;
    EXPECT_STREQ(FormatNmeaPosition(lon180, lat90, text), "9000.000,N,18000.000,W");
}

// The time is distance over speed in hours: 1 NM at 16 kn is 0.0625 h, or 225 s, hence 3 min 45 s.
// Seconds appear only below one hour, and a day count only above 24 hours. A speed of zero or less
// gives the dotted text.
TEST(FormatTimeToGo, Table)
{
    struct Case {
        float distance, speed;
        // Drops the minutes only when days are shown: 60 hours become "2 d 12 hr", while 5 hours
        // keep their "00 min".
        bool shortForm;
        const char* text;
    } cases[] = {
        {10, 20, false, "30 min 00 s"},
        {60, 12, false, "5 hr 00 min"},
        {60, 12, true, "5 hr 00 min"},
        {600, 10, false, "2 d 12 hr 00 mi"},
        {600, 10, true, "2 d 12 hr"},
        {12, 12, false, "1 hr 00 min"},
        {1, 16, false, "3 min 45 s"},
        {240, 10, false, "24 hr 00 min"}, // exactly 24 hours stay 24 hr
        {250, 10, false, "1 d 1 hr 00 mi"},
        {480, 10, false, "1 d 24 hr 00 mi"}, // 48 hours: one day and 24 hr
        {25, 10, false, "2 hr 30 min"},
        {0, 10, false, "0 min 00 s"},
        {10, 0, false, ".............. "},
        {10, -5, true, ".............. "},
        {3.0e38f, 1.0e-30f, false, ".............. "}, // too long to count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " NM at " << c.speed << " kn");
        char text[kGeoTextSize];
        EXPECT_STREQ(FormatTimeToGo(c.distance, c.speed, text, c.shortForm), c.text);
    }
    char text[kGeoTextSize];
    FormatTimeToGo(1, 0, text, false);
    EXPECT_EQ(std::strlen(text) + 1, 16u); // 14 dots, a blank and the terminator
}

// A true result means a metric unit, and only then is the kilometre flag written. Short distances
// go to metres even with metric off: 0.05 NM is 92.6 m and prints as 93. With metric on, 1 NM
// stays 1852 m, while 2 NM becomes 3.70 km.
TEST(FormatDistance, Table)
{
    struct Case {
        bool metric;
        double nm;
        bool result;
        int kilometres; // -1: left untouched
        // Decimals shrink as the number grows: 5.00, 30.0, 300.
        const char* text;
    } cases[] = {
        {false, 0.05, true, 0, "93"},     {false, 300, false, -1, "300"}, {true, 2, true, 1, "3.70"},
        {false, 30, false, -1, "30.0"},   {false, 5, false, -1, "5.00"},  {false, 0.1, false, -1, "0.10"},
        {false, 240, false, -1, "240.0"}, {true, 200, true, 1, "370"},    {true, 20, true, 1, "37.0"},
        {true, 1, true, 0, "1852"},       {true, 0, true, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nm << (c.metric ? " metric" : ""));
        // Starts true, so the rows that expect metres prove that false was really written.
        bool km = true;
        bool untouched = true;
        char text[kDistanceTextSize];
        // Both branches are bool variables, so the conditional yields a reference to one of them
        // and the function writes straight into it.
        const bool result = FormatDistance(c.metric, c.kilometres == -1 ? untouched : km, c.nm, text);
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(text, c.text);
        if (c.kilometres == -1)
            EXPECT_TRUE(untouched);
        else
            EXPECT_EQ(km, c.kilometres == 1);
    }
}

// Written out in full, 1e300 would need about 300 digits. A length below the buffer size leaves
// room for the terminator.
TEST(FormatDistance, HugeDistanceStaysInTheBuffer)
{
    bool km = false;
    char text[kDistanceTextSize];
    EXPECT_FALSE(FormatDistance(false, km, 1e300, text));
    EXPECT_LT(std::strlen(text), kDistanceTextSize);
    EXPECT_TRUE(FormatDistance(true, km, 1e300, text));
    EXPECT_LT(std::strlen(text), kDistanceTextSize);
}

// The cut is made at the first bracket and takes the character before it too, whether or not it is
// a blank: "AB[x]" gives "A". A bracket at index 0 or 1 would leave no name, so the text stays
// whole.
TEST(StripBracketSuffix, Table)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Base one [ENC]", "Base one"},
        {"World [overview]", "World"},
        {"[ENC] name", "[ENC] name"},
        {"A[x]", "A[x]"},
        {"AB[x]", "A"},
        {"no bracket", "no bracket"},
        {"", ""},
        {"two [a] [b]", "two"},
    };
    for (const Case& c : cases) {
        std::string out = "junk";
        StripBracketSuffix(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

// The name ends at the first dot or after eight characters, whichever comes first.
TEST(CellNameFromFileName, Table)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"NO4F1615.000", "NO4F1615"},
        {"AB.000", "AB"},
        {"ABCDEFGHIJ", "ABCDEFGH"},
        {"", ""},
        {".000", ""},
        {"NO4F1615", "NO4F1615"},
        {"ABCDEFGH.1.2", "ABCDEFGH"},
        {"ABCDEFGHI.000", "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        // Preset so that the empty results show the old content is replaced.
        std::string out = "junk";
        CellNameFromFileName(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

TEST(GuidToText, RegistryForm)
{
    std::string text;
    GuidToText(text, MakeGuid(0x253F1352, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}));
    EXPECT_EQ(text, "{253F1352-4BA6-11D1-D0D3-D1C82DCCDDCF}");
    // The same string is used again, which shows that the text is overwritten and not appended to.
    GuidToText(text, GUID{});
    EXPECT_EQ(text, "{00000000-0000-0000-0000-000000000000}");
}

} // namespace
