// Target symbols drawn from slots of the target table into pictures.
#include "overlays/TargetSymbols.h"

#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "targets/TargetHooks.h"
#include "targets/TargetTable.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace overlaytest;

namespace {

// Turns the degrees used for screen angles into the radians that std::cos and std::sin take.
constexpr double kDegTargetSymbolsTest = M_PI / 180;
constexpr int kSlot = 17;
constexpr int kSizeTargetSymbolsTest = 320;
constexpr int kC = kSizeTargetSymbolsTest / 2; // the target's screen point

// A test prepares a slot of the global target table with Target, adjusts its fields, view or
// settings, and lets Draw paint that one target into a fresh white picture, where pixels are
// searched by colour. Since the table and the settings are global, SetUp restores the defaults for
// each test. Calling Target again on the same slot starts from an empty record, which is what lets
// loops over cases reuse one slot.
class TargetSymbolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTestColours();
        PendingRedrawRect = {};
        ResetTargetTable();
        TargetTable.TargetSettings = TargetSettingsRecord{};
        TargetHooks = TargetHooksRecord{};
        SetupParameters.shipoutline = false;
        SetupParameters.ais_show_cpa = false;
        SetupParameters.ais_track_line = false;
        SetupParameters.pres_mode = 0;
        MainIniValues.TargetsShowName = false;
        MainIniValues.TargetsCpaPosAll = false;
        mainWindowState.ReplayActive = false;
        view = MakeView(kSizeTargetSymbolsTest, kSizeTargetSymbolsTest, 100.0);
        // A cursor outside the picture means nothing is hovered. Tests of hovering move it onto
        // the target.
        in.cursor = {-100, -100};
    }
    void TearDown() override { ResetTargetTable(); }

    Arpa_typ& Target(int kind, int slot = kSlot)
    {
        Arpa_typ& t = TargetTable[slot];
        t = Arpa_typ{};
        // Radar and simulated kinds get a short target number, the others a number in the style of
        // an MMSI. The label and caption tests depend on this difference.
        t.id = kind <= kKindSimulated ? 1005 : 4000123;
        t.mmsi = 4000123;
        t.kind = static_cast<std::int8_t>(kind);
        t.pos = Deg(10.0, 0.0);
        // The screen point comes from the view as it is now, so a test that replaces the view does
        // so before calling Target.
        t.screen = view.Screen(t.pos);
        t.speed = t.course = t.tcpa = t.cpa = kNotAvailable;
        t.status = 'T';
        t.cog = kCogNotAvailable;
        t.heading = kHeadingNoAisData;
        t.rot = kRotNotAvailable;
        t.distance = 1;
        return t;
    }

    QImage Draw(bool force = false, int dx = 0, int dy = 0, int slot = kSlot)
    {
        QImage image = WhiteImage(kSizeTargetSymbolsTest, kSizeTargetSymbolsTest);
        QPainter p(&image);
        // The two offsets are the pan offset. They shift what is painted, while the screen point
        // in the slot stays as it is.
        DrawTarget(p, view, in, slot, force, dx, dy);
        p.end();
        return image;
    }

    // The screen point of the symbol template at a radius and angle (degrees) around the target.
    static TPoint At(double r, double thetaDeg)
    {
        // Screen y grows downwards, so angles run clockwise from the right and -90 is straight up.
        // At(11.25, -90) gives y = 160 + int(-10.75) = 150. The cast cuts towards zero, so
        // negative offsets can end a pixel short, and the checks of symbol tips allow one pixel
        // around the point.
        return {kC + static_cast<int>(r * std::cos(thetaDeg * kDegTargetSymbolsTest) + 0.5),
                kC + static_cast<int>(r * std::sin(thetaDeg * kDegTargetSymbolsTest) + 0.5)};
    }

    OverlayContext view;
    TargetDrawInputs in;
};

TEST_F(TargetSymbolsTest, VesselPointsAlongHeadingOnTheRotatedChart)
{
    struct Case {
        int heading;    // tenths
        float rotation; // degrees
    } cases[] = {{0, 0}, {900, 0}, {1800, 0}, {2700, 0}, {450, 30}, {3000, -20}};
    for (const Case& c : cases) {
        view.chartRotation = c.rotation;
        Target(kKindAisVessel).heading = static_cast<std::uint16_t>(c.heading);
        const QImage image = Draw();
        SavePicture(image, QString("target_ais_heading_%1_rot_%2").arg(c.heading).arg(c.rotation));
        // Headings count from north and screen angles from the right, hence the 90 degrees;
        // turning the chart turns the symbol the other way. Heading 450 with rotation 30 gives 45
        // - 90 - 30 = -75, slightly right of straight up.
        const double theta = c.heading * 0.1 - 90 - c.rotation;
        const TPoint tip = At(11.25, theta);
        // The point opposite the tip must be blank, otherwise a symbol pointing backwards or a
        // full circle would pass too.
        const TPoint behind = At(11.25, theta + 180);
        EXPECT_GT(CountNear(image, tip.x, tip.y, 1, DrawingColours.ARPAT), 0)
            << c.heading << " " << c.rotation;
        EXPECT_EQ(CountNear(image, behind.x, behind.y, 1, DrawingColours.ARPAT), 0) << c.heading;
        EXPECT_EQ(CountNear(image, kC, kC, 1, DrawingColours.ARPAT), 0) << "hollow triangle";
    }
}

TEST_F(TargetSymbolsTest, OrientationWithoutHeading)
{
    // The chart is rotated so that up on the screen and north on the chart differ, at -90 and -130
    // degrees.
    view.chartRotation = 40;
    struct Case {
        std::uint16_t cog;
        float course;
        double expectedTheta; // screen angle of the tip
    } cases[] = {
        {kCogNotAvailable, kNotAvailable, -90}, // never received: up on the screen
        {3600, kNotAvailable, -90 - 40},        // not available but received: north on the chart
        {900, 90.0f, 90 - 90 - 40},             // the course
    };
    for (const Case& c : cases) {
        // Target leaves the heading at kHeadingNoAisData, so the direction has to come from the
        // cog and course set here.
        Arpa_typ& t = Target(kKindAisVessel);
        t.cog = c.cog;
        t.course = c.course;
        const QImage image = Draw();
        const TPoint tip = At(11.25, c.expectedTheta);
        EXPECT_GT(CountNear(image, tip.x, tip.y, 1, DrawingColours.ARPAT), 0) << c.cog;
    }
}

TEST_F(TargetSymbolsTest, SymbolByKind)
{
    // Each case names one point that must have ink and one that must not, chosen to separate the
    // shapes. A radar circle has ink 7 pixels to the right and none 11 above; once the radar
    // target has a heading, it is the reverse, as for an AIS vessel.
    struct Case {
        const char* name;
        int kind;
        std::uint16_t heading;
        char status;
        TColor colour;
        TPoint inked; // relative to the target
        TPoint blank;
    } cases[] = {
        {"radar_circle", kKindRadar, kHeadingNoAisData, 'T', 0, {7, 0}, {0, -11}},
        {"radar_with_heading", kKindRadar, 0, 'T', 0, {0, -11}, {7, 0}},
        {"radar_acquiring", kKindRadar, kHeadingNoAisData, 'Q', 0, {0, 11}, {7, 0}}, // dotted
        {"radar2", 1, kHeadingNoAisData, 'T', 0, {-7, 0}, {0, 0}},
        {"radar3", 2, kHeadingNoAisData, 'T', 0, {-7, 0}, {0, 0}},
        {"simulated", kKindSimulated, kHeadingNoAisData, 'T', 0, {0, 7}, {0, 0}},
        {"ais", kKindAisVessel, 0, 'T', 0, {0, -11}, {7, 0}},
        {"proprietary", kKindProprietary, 0, 'T', 0, {0, -15}, {0, 0}},
    };
    // These colours are matched to the cases by index, so the two lists must keep the same order
    // and length.
    const TColor colours[] = {DrawingColours.ARPAT,     DrawingColours.ARPAT,     DrawingColours.ARPAT,
                              UiColours.UserColours[2], UiColours.UserColours[7], UiColours.UserColours[6],
                              DrawingColours.ARPAT,     UiColours.UserColours[5]};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Arpa_typ& t = Target(c.kind);
        t.heading = c.heading;
        t.status = c.status;
        const QImage image = Draw();
        SavePicture(image, QString("target_kind_%1").arg(c.name));
        const TColor colour = colours[i];
        // Ink is searched within 2 pixels to allow for line width and rounding, but the blank
        // point is a single pixel so that a neighbouring line does not fail it.
        EXPECT_GT(CountNear(image, kC + c.inked.x, kC + c.inked.y, 2, colour), 0) << c.name;
        EXPECT_EQ(CountNear(image, kC + c.blank.x, kC + c.blank.y, 0, colour), 0) << c.name;
    }
}

TEST_F(TargetSymbolsTest, DangerousTargetBlinksItsWidth)
{
    // State 1 changes its line width with the blink phase, 2 or 4 rows, while state 4 keeps 3 rows
    // in both phases.
    struct Case {
        std::int8_t alertState;
        bool blink;
        int rows; // thickness of the triangle's base
    } cases[] = {{1, true, 2}, {1, false, 4}, {4, true, 3}, {4, false, 3}};
    for (const Case& c : cases) {
        Target(kKindAisVessel).alertState = c.alertState;
        // Without a heading or course the triangle points up, so its base lies level and its
        // thickness can be counted straight down one column.
        TargetTable[kSlot].heading = kHeadingNotInReport;
        in.blinkPhase = c.blink;
        const QImage image = Draw(true);
        SavePicture(image, QString("target_dangerous_state%1_blink%2").arg(c.alertState).arg(c.blink));
        // The base runs across at 11.78 sin 45 below the target.
        int rows = 0;
        // The base lies at 11.78 x 0.707 = 8.3 pixels below the centre. The 16 rows scanned
        // downwards contain it at its thickest and miss the tip, which is above.
        for (int yy = kC; yy < kC + 16; ++yy)
            rows += IsColour(image, kC, yy, DrawingColours.DNGHL) ? 1 : 0;
        EXPECT_EQ(rows, c.rows) << int(c.alertState) << " " << c.blink;
        EXPECT_EQ(CountIn(image, image.rect(), DrawingColours.ARPAT), 0);
    }
}

TEST_F(TargetSymbolsTest, TurnFlag)
{
    // The flag starts beyond a rate of 8, and the sign gives the side. The largest values, 127 and
    // -127, still count as turns, unlike kRotNotAvailable.
    struct Case {
        std::int8_t rot;
        int side; // 1 starboard, -1 port, 0 none
    } cases[] = {{8, 0}, {9, 1}, {-9, -1}, {kRotNotAvailable, 0}, {127, 1}, {-127, -1}, {0, 0}};
    for (const Case& c : cases) {
        Arpa_typ& t = Target(kKindAisVessel);
        t.heading = 0;
        // The flag sits at the end of the heading line, which a sleeping target does not have.
        t.active = 1;
        t.rot = c.rot;
        const QImage image = Draw();
        SavePicture(image, QString("target_turn_%1").arg(c.rot));
        const TPoint end = At(135, -90);
        EXPECT_GT(CountNear(image, end.x, end.y, 0, DrawingColours.ARPAT), 0) << "heading line";
        const TPoint stbd = At(136, -83), port = At(136, -97);
        // The flag is probed halfway between the line's end and its outer corner. The end is at
        // (160, 26) and the starboard corner at (177, 26), so the probe is at (168, 26), and at
        // (152, 26) for port. Both are 8 pixels from the heading line, so its ink is not mistaken
        // for a flag.
        const int s = CountNear(image, (end.x + stbd.x) / 2, (end.y + stbd.y) / 2, 1, DrawingColours.ARPAT);
        const int p = CountNear(image, (end.x + port.x) / 2, (end.y + port.y) / 2, 1, DrawingColours.ARPAT);
        EXPECT_EQ(s > 0, c.side == 1) << int(c.rot);
        EXPECT_EQ(p > 0, c.side == -1) << int(c.rot);
    }
}

TEST_F(TargetSymbolsTest, NoHeadingLineWhenSleepingOrWithoutHeading)
{
    // One slot is changed between the draws. The probe 100 pixels above the target lies on the
    // heading line and far beyond the symbol, whose tip is about 11 pixels away.
    Arpa_typ& t = Target(kKindAisVessel);
    t.heading = 0;
    EXPECT_EQ(CountNear(Draw(), kC, kC - 100, 1, DrawingColours.ARPAT), 0) << "sleeping";
    t.active = 1;
    t.heading = 3600;
    EXPECT_EQ(CountNear(Draw(), kC, kC - 100, 1, DrawingColours.ARPAT), 0) << "no heading";
    t.heading = 0;
    EXPECT_GT(CountNear(Draw(), kC, kC - 100, 1, DrawingColours.ARPAT), 0) << "activated";
}

TEST_F(TargetSymbolsTest, OutlineToScale)
{
    SetupParameters.shipoutline = true;
    // The cases bracket two limits: the ship of 120 m is 65 pixels long at 1000 pixels per NM and
    // not drawn, 71 pixels at 1100 and drawn; scale step 16 allows the outline and 17 does not.
    struct Case {
        double pixelsPerNm;
        int scaleStep;
        bool drawn;
    } cases[] = {{1000, 10, false}, {1100, 10, true}, {1100, 16, true}, {1100, 17, false}, {2000, 5, true}};
    for (const Case& c : cases) {
        view = MakeView(kSizeTargetSymbolsTest, kSizeTargetSymbolsTest, c.pixelsPerNm);
        view.scaleStepIndex = c.scaleStep;
        Arpa_typ& t = Target(kKindAisVessel);
        t.active = 1;
        t.heading = 3600; // no heading line over the bow
        // With no heading, the course of 0 points the outline north, so the bow is looked for
        // above the target and the stern below.
        t.course = 0;
        t.cog = 0;
        t.staticData.dimBow = 100;
        t.staticData.dimStern = 20;
        t.staticData.dimPort = 10;
        t.staticData.dimStarboard = 10;
        const QImage image = Draw();
        SavePicture(image, QString("target_outline_%1_step%2").arg(c.pixelsPerNm).arg(c.scaleStep));
        // The position lies 100 m from the bow and 20 m from the stern, so the two ends are at
        // unequal distances. At 1100 pixels per NM of 1852 m they are 59 and 12 pixels away.
        const int bow = static_cast<int>(std::lround(100 / 1852.0 * c.pixelsPerNm));
        const int stern = static_cast<int>(std::lround(20 / 1852.0 * c.pixelsPerNm));
        EXPECT_EQ(CountNear(image, kC, kC - bow, 1, DrawingColours.ARPAT) > 0, c.drawn) << c.pixelsPerNm;
        EXPECT_EQ(CountNear(image, kC, kC + stern, 1, DrawingColours.ARPAT) > 0, c.drawn) << c.pixelsPerNm;
    }
}

TEST_F(TargetSymbolsTest, Labels)
{
    Target(kKindRadar);
    EXPECT_EQ(TargetLabelText(kSlot), "1005");
    Target(kKindAisVessel);
    // An MMSI has nine digits, so 4000123 is padded with zeros on the left; the radar number above
    // is shown as it is.
    EXPECT_EQ(TargetLabelText(kSlot), "004000123");
    std::strcpy(TargetTable[kSlot].label, "NORDIC STAR");
    EXPECT_EQ(TargetLabelText(kSlot), "NORDIC STAR");

    // A sleeping target has no label; activated with names on, a small label; hovered, a chart label.
    TargetTable[kSlot].heading = 0;
    // The area is right of and below the symbol, clear of the heading line, which points up, so
    // ink found here comes from the label.
    const QRect labelArea(kC + 10, kC + 6, 60, 14);
    EXPECT_EQ(CountIn(Draw(), labelArea, DrawingColours.ARPAT), 0);
    MainIniValues.TargetsShowName = true;
    TargetTable[kSlot].active = 1;
    const QImage named = Draw();
    SavePicture(named, "target_label_small");
    EXPECT_GT(CountIn(named, labelArea, DrawingColours.ARPAT), 0);
    // The cursor need not hit the target exactly: 5 pixels off in both directions still counts as
    // hovering.
    in.cursor = {kC + 5, kC - 5};
    TargetTable[kSlot].cpa = 0.5f;
    TargetTable[kSlot].tcpa = 12.0f;
    const QRect cpaLine(kC + 8, kC + 28, 80, 8);
    // CPA values and hovering alone do not bring up the line; the setting must be on as well.
    EXPECT_EQ(CountIn(Draw(), cpaLine, DrawingColours.ARPAT), 0);
    SetupParameters.ais_show_cpa = true;
    const QImage hovered = Draw();
    SavePicture(hovered, "target_label_hovered_cpa");
    EXPECT_GT(CountIn(hovered, cpaLine, DrawingColours.ARPAT), 0) << "CPA line";
}

TEST_F(TargetSymbolsTest, AtoNNameOnlyWhenHovered)
{
    // The name is copied in after Target has emptied the record, which would otherwise wipe it.
    std::strcpy(Target(kKindAisStation).label, "NORTH CARDINAL");
    TargetTable[kSlot].staticData.shipType = 20;
    const QImage plain = Draw();
    // The diamond is sized in millimetres of the screen, so the distance to its top corner follows
    // the view's pixel density.
    const int d = static_cast<int>(4.28 * view.screenPixelsPerMm);
    EXPECT_TRUE(IsColour(plain, kC, kC - d, DrawingColours.ARPAT)) << "diamond";
    EXPECT_EQ(CountIn(plain, QRect(kC + 8, kC + 15, 60, 12), DrawingColours.ARPAT), 0);
    // The area ends a little above the diamond's top corner, so the diamond itself does not count
    // as a topmark.
    EXPECT_EQ(CountIn(plain, QRect(kC - 8, kC - d - 15, 16, 13), DrawingColours.ARPAT), 0) << "no topmark";
    in.cursor = {kC, kC};
    const QImage hovered = Draw();
    SavePicture(hovered, "target_aton_hovered");
    EXPECT_GT(CountIn(hovered, QRect(kC + 8, kC + 15, 60, 12), DrawingColours.ARPAT), 0);
    EXPECT_GT(CountIn(hovered, QRect(kC - 8, kC - d - 15, 16, 13), DrawingColours.ARPAT), 0) << "topmark";
}

TEST_F(TargetSymbolsTest, SpecialVessels)
{
    // AIS-SART: circle of radius 10 with a cross.
    Arpa_typ& sart = Target(kKindAisVessel);
    sart.navStatus = 14;
    sart.mmsi = 970123456;
    sart.heading = 0;
    QImage image = Draw();
    SavePicture(image, "target_sart");
    EXPECT_GT(CountNear(image, kC + 10, kC, 1, DrawingColours.ARPAT), 0);
    // This pixel lies on a diagonal well inside the circle of radius 10, so it can only be ink of
    // the cross.
    EXPECT_TRUE(IsColour(image, kC + 4, kC + 4, DrawingColours.ARPAT));

    // SAR vessel: the symbol with the inscribed circle.
    Arpa_typ& sar = Target(kKindAisVessel);
    // This is the same slot as the one above, emptied by Target, so the earlier navStatus no
    // longer applies.
    sar.staticData.shipType = 51;
    sar.heading = 900;
    image = Draw();
    SavePicture(image, "target_sar_vessel_east");
    // An ordinary vessel is a hollow triangle with a blank centre, so ink here tells the two
    // symbols apart.
    EXPECT_TRUE(IsColour(image, kC, kC, DrawingColours.ARPAT)) << "cross in the circle";
    EXPECT_GT(CountNear(image, kC + 15, kC, 1, DrawingColours.ARPAT), 0) << "apex east";

    // SAR aircraft along its course, sized by the view's scale value.
    Arpa_typ& air = Target(kKindAisVessel);
    air.navStatus = kNavSarAircraft;
    air.course = 180;
    air.speed = 120;
    air.cog = 1800;
    // An activated target with speed and course would normally get a vector. At 120 knots it would
    // run south far beyond the point 60 pixels away that is expected to be blank.
    air.active = 1;
    in.viewScaleValue = 7000;
    image = Draw();
    SavePicture(image, "target_sar_aircraft_south");
    EXPECT_GT(CountNear(image, kC, kC + 20, 1, DrawingColours.ARPAT), 0) << "nose south";
    EXPECT_EQ(CountNear(image, kC, kC + 60, 3, DrawingColours.ARPAT), 0) << "no speed vector";
}

TEST_F(TargetSymbolsTest, SpeedVectorOfActivatedAndDangerousTargets)
{
    // A vector needs an activated or forced target that is not lost. The forced one gets it even
    // while sleeping, in the danger colour.
    struct Case {
        bool active, force;
        char status;
        TColor colour; // 0: none drawn
    } cases[] = {{false, false, 'T', 0},
                 {true, false, 'T', DrawingColours.ARPAT},
                 {true, false, 'L', 0},
                 {false, true, 'T', DrawingColours.DNGHL}};
    for (const Case& c : cases) {
        Arpa_typ& t = Target(kKindAisVessel);
        t.active = c.active;
        t.status = c.status;
        t.speed = 10;
        t.course = 90;
        t.cog = 900;
        t.heading = 3600; // no heading line along the vector
        const QImage image = Draw(c.force);
        SavePicture(image, QString("target_vector_a%1_f%2_%3").arg(c.active).arg(c.force).arg(c.status));
        // 10 knots for 6 minutes: 1 NM, 100 pixels east.
        const int onVector =
            CountIn(image, QRect(kC + 30, kC - 3, 70, 7), c.colour ? c.colour : DrawingColours.ARPAT);
        EXPECT_EQ(onVector > 0, c.colour != 0) << c.active << c.force << c.status;
    }
}

TEST_F(TargetSymbolsTest, PastPositionsOfASelectedTarget)
{
    Arpa_typ& t = Target(kKindAisVessel);
    t.heading = 0;
    t.trackCount = 3;
    // The points run from the farthest to the nearest, 30 pixels apart, so each can be recognised
    // by its distance below the target.
    t.trackScreen[0] = {kC, kC + 90};
    t.trackScreen[1] = {kC, kC + 60};
    t.trackScreen[2] = {kC, kC + 30};
    EXPECT_EQ(CountNear(Draw(), kC, kC + 30, 2, DrawingColours.ARPAT), 0) << "not selected";
    in.cursor = {kC + 3, kC + 3};
    // The pan offset must move the past positions too: index 2 goes from (160, 190) to (165, 186),
    // index 1 to (165, 216).
    const QImage image = Draw(false, 5, -4);
    SavePicture(image, "target_past_positions");
    EXPECT_GT(CountNear(image, kC + 5, kC + 26, 1, DrawingColours.ARPAT), 0);
    EXPECT_GT(CountNear(image, kC + 5, kC + 56, 1, DrawingColours.ARPAT), 0);
    EXPECT_EQ(CountNear(image, kC + 5, kC + 86, 2, DrawingColours.ARPAT), 0) << "index 0 is not drawn";
    // The cursor is still on the target, so the missing points are due to the replay alone.
    mainWindowState.ReplayActive = true;
    EXPECT_EQ(CountNear(Draw(false, 5, -4), kC + 5, kC + 56, 2, DrawingColours.ARPAT), 0) << "replay";
}

TEST_F(TargetSymbolsTest, LostCrossAndDialogBrackets)
{
    Arpa_typ& t = Target(kKindRadar);
    t.status = 'L';
    // The brackets mark the target shown in the dialog, so both the visible state and the matching
    // slot are set.
    in.dialogVisible = true;
    in.dialogSlot = kSlot;
    const QImage image = Draw();
    SavePicture(image, "target_lost_in_dialog");
    EXPECT_TRUE(IsColour(image, kC + 11, kC + 11, UiColours.UserColours[6])) << "lost cross";
    EXPECT_TRUE(IsColour(image, kC - 11, kC + 11, UiColours.UserColours[6]));
    // Cross and brackets share a colour. This point and the next are off the diagonals, so the
    // cross cannot account for their ink.
    EXPECT_TRUE(IsColour(image, kC + 20, kC + 15, UiColours.UserColours[6])) << "bracket";
    EXPECT_TRUE(IsColour(image, kC - 15, kC - 20, UiColours.UserColours[6]));
    EXPECT_FALSE(IsColour(image, kC + 20, kC, UiColours.UserColours[6])) << "gap in the middle of a side";
}

TEST_F(TargetSymbolsTest, RadarLetters)
{
    struct Case {
        std::uint8_t flags;
        bool ink;
    } cases[] = {{0, false}, {kFlagReference, true}, {kFlagTest, true}, {kFlagReference | kFlagTest, true}};
    for (const Case& c : cases) {
        Target(kKindRadar).flags = c.flags;
        const QImage image = Draw();
        // The letters appear below and left of the target. The radar circle, 7 pixels in radius,
        // ends above this area, so a target without flags leaves it blank.
        EXPECT_EQ(CountIn(image, QRect(kC - 18, kC + 8, 16, 14), DrawingColours.ARPAT) > 0, c.ink)
            << int(c.flags);
    }
}

TEST_F(TargetSymbolsTest, CpaMarks)
{
    SetupParameters.ais_show_cpa = true;
    // With 20 pixels per NM, own ship 3 NM south and both CPA positions fit into the picture.
    view = MakeView(kSizeTargetSymbolsTest, kSizeTargetSymbolsTest, 20.0);
    Arpa_typ& t = Target(kKindAisVessel);
    t.course = 270;
    t.speed = 6;
    t.cog = 2700;
    // The marks follow from these minutes to the CPA: 10 minutes at 12 knots are 2 NM for own
    // ship, and at 6 knots 1 NM for the target.
    t.tcpa = 10;
    t.cpa = 0.2f;
    in.ownPosition = Deg(10.0, -3.0 / 60);
    in.ownShipScreen = view.Screen(in.ownPosition);
    in.ownCog = 0;
    in.ownSog = 12;
    // The area around the target's CPA position, 20 pixels west, lies beyond the symbol, so it is
    // blank unless the mark is drawn.
    EXPECT_EQ(CountNear(Draw(false), kC - 20, kC, 4, DrawingColours.ARPAT), 0) << "not dangerous";
    const QImage image = Draw(true);
    SavePicture(image, "target_cpa_marks");
    // Own ship 2 NM north in 10 minutes, the target 1 NM west.
    const TPoint own = view.Screen(Deg(10.0, -1.0 / 60));
    // Each mark is probed on its edge: 5 pixels right of own ship's position at CPA for the
    // circle, and 4 right and 3 above the target's for the square.
    EXPECT_GT(CountNear(image, own.x + 5, own.y, 1, DrawingColours.ARPAT), 0) << "own CPA circle";
    EXPECT_GT(CountNear(image, kC - 16, kC - 3, 1, DrawingColours.ARPAT), 0) << "target CPA square";
}

TEST_F(TargetSymbolsTest, HiddenUnlessForced)
{
    Target(kKindAisVessel).heading = 0;
    TargetTable[kSlot].screen = {kC, kC};
    // A distance of 20 exceeds the hide range of 10 set below, and the target is not activated, so
    // both conditions for hiding it are met.
    TargetTable[kSlot].distance = 20;
    TargetTable.TargetSettings.SleepingHideRange = 10; // a sleeping target beyond it is hidden
    EXPECT_EQ(CountInk(Draw()), 0);
    // Forcing overrides the hiding, and the target then appears in the danger colour.
    EXPECT_GT(CountIn(Draw(true), QRect(0, 0, kSizeTargetSymbolsTest, kSizeTargetSymbolsTest),
                      DrawingColours.DNGHL),
              0);
    // Force does not override the check of the slot number: -1 must end the call before the table
    // is read.
    EXPECT_EQ(CountInk(Draw(true, 0, 0, -1)), 0) << "slot out of range";
}

TEST_F(TargetSymbolsTest, CameraFollowsItsTarget)
{
    CameraTargetRecord camera;
    camera.slot = kSlot;
    camera.tracking = true;
    // Only the address is kept, so the camera record has to live as long as targets are drawn with
    // it.
    in.camera = &camera;
    in.radarName1 = "BRIDGE-X-BAND";
    // The captions use the last two digits of radar numbers, so 1005 becomes 05. The name of the
    // first radar goes with 1005 and appears as BRIDGE-X; 3012 and 12 get no name, which leaves
    // the leading blank. The other kinds show their full number, an MMSI with nine digits.
    struct Case {
        int kind;
        int id;
        const char* caption;
    } cases[] = {{kKindRadar, 1005, "BRIDGE-X ARPA 05"},
                 {kKindRadar, 3012, " ARPA 12"},
                 {kKindRadar, 12, " ARPA 12"},
                 {2, 7, "TARGET ID 7"},
                 {kKindAisVessel, 4000123, "MMSI 004000123"}};
    for (const Case& c : cases) {
        Arpa_typ& t = Target(c.kind);
        t.id = c.id;
        // Filled beforehand so that the empty text expected below shows that drawing has cleared
        // it.
        camera.secondCaption = "old";
        Draw(false, 7, 7);
        EXPECT_EQ(camera.caption, c.caption);
        EXPECT_EQ(camera.secondCaption, "");
        EXPECT_EQ(camera.screen, (TPoint{kC, kC})) << "without the pan offset";
    }
    // While held, the camera must keep its last point although the target has moved to (1, 2).
    camera.hold = true;
    TargetTable[kSlot].screen = {1, 2};
    Draw();
    EXPECT_EQ(camera.screen, (TPoint{kC, kC})) << "held";
}

TEST_F(TargetSymbolsTest, Gallery)
{
    // A picture of many kinds and states side by side for a person to look at.
    QImage image = WhiteImage(720, 360);
    // One painter stays open for the whole picture. Draw cannot be used here because it starts a
    // new white picture for each target.
    QPainter p(&image);
    view = MakeView(720, 360, 100.0);
    in.viewScaleValue = 6000;
    struct Item {
        int kind;
        std::uint16_t heading;
        bool active, force;
        char status;
        int navStatus;
        std::uint32_t mmsi;
        int shipType;
    } items[] = {
        {kKindAisVessel, 300, false, false, 'T', 0, 244000001, 70},
        {kKindAisVessel, 1200, true, false, 'T', 0, 244000002, 70},
        {kKindAisVessel, 2100, false, true, 'T', 0, 244000003, 70},
        {kKindAisVessel, 450, true, false, 'L', 0, 244000004, 70},
        {kKindRadar, kHeadingNoAisData, false, false, 'T', 0, 0, 0},
        {kKindRadar, kHeadingNoAisData, false, false, 'Q', 0, 0, 0},
        {kKindRadar, kHeadingNoAisData, false, true, 'T', 0, 0, 0},
        {kKindAisVessel, 900, true, false, 'T', 14, 970000001, 0},
        {kKindAisVessel, 600, true, false, 'T', 0, 244000009, 51},
        {kKindAisVessel, 3600, true, false, 'T', kNavSarAircraft, 111000001, 0},
        {kKindAisStation, 0, false, false, 'T', 10, 992000001, 20},
        {kKindProprietary, 0, false, false, 'T', 0, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const Item& it = items[i];
        // Each item has its own slot, 100 to 111, so the table holds them side by side.
        const int slot = 100 + static_cast<int>(i);
        Arpa_typ& t = Target(it.kind, slot);
        // Six columns of 120 pixels and two rows of 180: item 7 is at x = 60 + 120 = 180, y = 90 +
        // 180 = 270.
        t.screen = {60 + static_cast<int>(i % 6) * 120, 90 + static_cast<int>(i / 6) * 180};
        // The position is worked back from the chosen screen point so that the two agree, as
        // Target had set both for the centre of the view.
        t.pos = view.Geo(t.screen);
        t.heading = it.heading;
        t.active = it.active;
        t.status = it.status;
        t.navStatus = static_cast<std::int8_t>(it.navStatus);
        t.mmsi = it.mmsi;
        t.staticData.shipType = static_cast<std::uint8_t>(it.shipType);
        t.rot = 20;
        if (it.kind <= kKindAisVessel) {
            t.speed = 8;
            // The course follows the heading, 300 tenths giving 30 degrees. Items without a usable
            // heading, such as the aircraft with 3600, go 45 degrees.
            t.course = it.heading < 3600 ? it.heading / 10.0f : 45.0f;
            t.cog = static_cast<std::uint16_t>(t.course * 10);
        }
        if (it.force)
            t.alertState = 1;
        DrawTarget(p, view, in, slot, it.force, 0, 0);
    }
    p.end();
    SavePicture(image, "target_gallery");
    // The shapes are left to the eye; the test itself only asks that the danger colour and the
    // normal colour both appear.
    EXPECT_GT(CountIn(image, image.rect(), DrawingColours.DNGHL), 0);
    EXPECT_GT(CountIn(image, image.rect(), DrawingColours.ARPAT), 0);
}

} // namespace
