// Reading the station link's request blocks.
#include "mainwindow/StationRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The letter is character 5 of the block and the digit character 7, counted from 0, so "$PVRKZ,3"
// is read as Z and 3.
TEST(StationRequests, KindFromLetterAndDigitOfAPvrkBlock)
{
    // The accepted blocks carry complete, valid fields because a known letter and digit are not
    // enough: a bad field also turns the kind into None.
    const struct {
        const char* block;
        StationRequestKind kind;
    } cases[] = {
        {"$PVRKQ,1\r\n", StationRequestKind::ScreenDump},
        {"$PVRKQ,2,2,5930.500,N,01045.250,W\r\n", StationRequestKind::Centre},
        {"$PVRKZ,1,1,2,0,800,600,50000,90\r\n", StationRequestKind::ViewSetup},
        {"$PVRKZ,2,1.5,10,30,0.5,1,0,3,1,1,0,1,2,3,1,1,0,1,5\r\n", StationRequestKind::DisplaySettings},
        {"$PVRKZ,3,400,300,1,25000\r\n", StationRequestKind::CentreOnPoint},
        {"$PVRKQ,3,1,2\r\n", StationRequestKind::None},    // read, but no request
        {"$GPRKQ,1\r\n", StationRequestKind::None},        // not a $PVRK block
        {"xx$PVRKQ,1\r\n", StationRequestKind::None},      // a block must begin with it
        {"$PVRK", StationRequestKind::None},               // too short to hold letter and digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStationBlock(c.block).kind, c.kind) << c.block;
}

TEST(StationRequests, FieldsOfTheChartPictureRequests)
{
    // Positions come as degrees and minutes run together: 5930.500 is 59 degrees 30.5 minutes, or
    // about 59.5083, and 01045.250 is 10 degrees 45.25 minutes. The W makes the longitude
    // negative.
    const StationRequest centre = ParseStationBlock("$PVRKQ,2,2,5930.500,N,01045.250,W\r\n");
    EXPECT_EQ(centre.mode, 2);
    EXPECT_DOUBLE_EQ(centre.latitude, 59.0 + 30.5 / 60.0);
    EXPECT_DOUBLE_EQ(centre.longitude, -(10.0 + 45.25 / 60.0));

    const StationRequest setup = ParseStationBlock("$PVRKZ,1,1,2,0,800,600,50000,90\r\n");
    EXPECT_TRUE(setup.s52);
    EXPECT_EQ(setup.scheme, 2);
    EXPECT_EQ(setup.width, 800);
    EXPECT_EQ(setup.height, 600);
    EXPECT_EQ(setup.scale, 50000);
    EXPECT_EQ(setup.rotation, 90);

    // Four reals come first, then fourteen integers. The 7 and the final 5 differ from their
    // neighbours, so a shift by one field would show at ints[10] or ints[13]. The "*3C" tail must
    // not spoil the last integer.
    const StationRequest display =
        ParseStationBlock("$PVRKZ,2,1.5,10,30,0.5,1,0,3,1,1,0,1,2,3,1,7,0,1,5*3C\r\n");
    EXPECT_DOUBLE_EQ(display.reals[0], 1.5);
    EXPECT_DOUBLE_EQ(display.reals[3], 0.5);
    EXPECT_EQ(display.ints[0], 1);
    EXPECT_EQ(display.ints[10], 7);
    EXPECT_EQ(display.ints[13], 5);

    // A scale of 0 is accepted here because the flag before it is 0; with the flag at 1 the same
    // scale makes the block invalid, as the next test shows.
    const StationRequest point = ParseStationBlock("$PVRKZ,3,400,300,0,0\r\n");
    EXPECT_EQ(point.x, 400);
    EXPECT_EQ(point.y, 300);
    EXPECT_EQ(point.scaleFlag, 0);
}

// One bad field discards the whole request, so a caller that sees None has nothing half-filled to
// act on.
TEST(StationRequests, MissingUnreadableOrUnsafeFieldsAskForNothing)
{
    // Some of these fields are readable numbers and fail only on their range: 5960.000 has 60
    // minutes, and a width of 100000 fits an int but is too large for a picture. "nan" needs its
    // own refusal, since the standard conversions accept it as a number.
    for (const char* block : {
             "$PVRKQ,2,2,5930.500,N,01045.250\r\n",        // hemisphere missing
             "$PVRKQ,2,2,9130.000,N,01045.250,W\r\n",      // beyond the pole
             "$PVRKQ,2,2,5960.000,N,01045.250,W\r\n",      // sixty minutes
             "$PVRKQ,2,2,5930.500,X,01045.250,W\r\n",      // no hemisphere
             "$PVRKQ,2,x,5930.500,N,01045.250,W\r\n",      // mode unreadable
             "$PVRKZ,1,1,2,0,800,600,50000\r\n",           // rotation missing
             "$PVRKZ,1,1,2,0,100000,600,50000,0\r\n",      // a picture too wide
             "$PVRKZ,1,1,2,0,0,600,50000,0\r\n",           // no width
             "$PVRKZ,1,1,2,0,800,600,0,0\r\n",             // scale 0
             "$PVRKZ,1,1,7,0,800,600,50000,0\r\n",         // no such scheme
             "$PVRKZ,1,1,2,0,800,600,99999999999,0\r\n",   // scale beyond an integer
             "$PVRKZ,2,nan,10,30,0.5,1,0,3,1,1,0,1,2,3,1,1,0,1,5\r\n",
             "$PVRKZ,2,1.5,10,30,0.5,1,0,3\r\n",           // integers missing
             "$PVRKZ,3,400,300,1,0\r\n",                   // a scale asked for, but 0
             "$PVRKZ,3,400,3x0,0,0\r\n",
         })
        EXPECT_EQ(ParseStationBlock(block).kind, StationRequestKind::None) << block;
}

TEST(StationRequests, EveryAcknowledgementOfABlockWithDigitEight)
{
    // Routes are gathered in order from every line of the block. An unreadable number is skipped
    // without ending the scan, and a negative one is kept. Character 7 of the whole block decides
    // first, so a leading "$PVRKZ,1" hides the acknowledgement on the line after it.
    const struct {
        std::string block;
        std::vector<int> routes;
    } cases[] = {
        {"$PVRKZ,8,17\r\n$PVRKZ,8,18\r\n", {17, 18}},
        {"$PVRKZ,8,17\r\n$PVRKZ,8,x\r\n$PVRKZ,8,-4\r\n", {17, -4}},
        {"$PVRKZ,8,99999999999\r\n", {}},                     // not an integer
        {"$PVRKZ,1,17\r\n$PVRKZ,8,18\r\n", {}},               // character 7 of the block is not '8'
        {"$GPRKZ,8,17\r\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStationBlock(c.block).acknowledgedRoutes, c.routes) << c.block;
}

} // namespace
