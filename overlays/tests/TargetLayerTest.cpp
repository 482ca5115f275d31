// The target rows of the live layer over a real target table.
#include "overlays/TargetLayer.h"

#include "common/NavGeometry.h"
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

#include <cstring>

using namespace overlaytest;

namespace {

constexpr int kSize = 400;

// Tests fill slots of the global target table through Target, run one refresh of the layer into a
// white picture through Refresh, and then check either the slots, which the refresh updates, or
// the colours around a target through Drawn. Table, hooks and settings are global, so SetUp puts
// them into a known state before each test and TearDown empties the table again.
class TargetLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTestColours();
        PendingRedrawRect = {};
        ResetTargetTable();
        ResetTargetTableCounters();
        TargetTable.TargetSettings = TargetSettingsRecord{};
        TargetHooks = TargetHooksRecord{};
        SetupParameters.shipoutline = false;
        SetupParameters.ais_show_cpa = false;
        SetupParameters.ais_track_line = false;
        SetupParameters.pres_mode = 0;
        MainIniValues.TargetsShowName = false;
        MainIniValues.TargetsCpaPosAll = false;
        mainWindowState.ReplayActive = false;
        view = MakeView(kSize, kSize, 20.0);
        // A cursor outside the picture keeps targets from counting as hovered, which would change
        // what is drawn for them.
        in.cursor = {-100, -100};
        in.ownPosition = Deg(10.0, 0.0);
        in.ownShipScreen = view.Screen(in.ownPosition);
        in.ownCog = 0;
        in.ownSog = 10;
    }
    void TearDown() override
    {
        ResetTargetTable();
        ResetTargetTableCounters();
    }

    // A target at an offset in nautical miles east and north of own ship.
    Arpa_typ& Target(int slot, int kind, int id, double eastNm, double northNm)
    {
        // The reference points into the table itself, so a test can go on changing the slot after
        // this returns. Clearing the record first removes what an earlier use of the slot left
        // behind.
        Arpa_typ& t = TargetTable[slot];
        t = Arpa_typ{};
        t.id = id;
        t.mmsi = static_cast<std::uint32_t>(id);
        t.kind = static_cast<std::int8_t>(kind);
        // A nautical mile is one minute of arc, hence the division by 60. It holds for longitude
        // as well because own ship lies on the equator.
        t.pos = Deg(10.0 + eastNm / 60, northNm / 60);
        t.screen = view.Screen(t.pos);
        t.speed = t.course = t.tcpa = t.cpa = kNotAvailable;
        t.status = 'T';
        t.cog = kCogNotAvailable;
        t.heading = kHeadingNoAisData;
        t.rot = kRotNotAvailable;
        t.acquisition = 'N';
        t.distance = 1;
        return t;
    }

    QImage Refresh(const TargetLayerSources& buttons, bool ownDataUsable = true, int* count = nullptr)
    {
        QImage image = WhiteImage(kSize, kSize);
        QPainter p(&image);
        const int n = DrawTargetLayer(p, view, in, buttons, ownDataUsable, 0, 0);
        p.end();
        if (count)
            *count = n;
        return image;
    }

    bool Drawn(const QImage& image, int slot, TColor colour) const
    {
        // The search reaches 14 pixels to each side, so targets checked in one picture must lie
        // well apart. At 20 pixels per NM, a spacing of 4 NM gives 80 pixels.
        const TPoint s = TargetTable[slot].screen;
        return CountNear(image, s.x, s.y, 14, colour) > 0;
    }

    OverlayContext view;
    TargetDrawInputs in;
};

// Slot 1 is the one target whose CPA the layer has to compute. The others start with different
// values of their own, so a recomputed or cleared value would show up at once.
TEST_F(TargetLayerTest, CpaOfMovingTargets)
{
    // Crossing from the east: 10 knots west, 2 NM east and 1 NM north of own ship going north at 10.
    Arpa_typ& ais = Target(1, kKindAisVessel, 244000001, 2, 1);
    // The course is in degrees and the cog in tenths of a degree, so 270 and 2700 both mean west.
    ais.course = 270;
    ais.speed = 10;
    ais.cog = 2700;
    Arpa_typ& aircraft = Target(2, kKindAisVessel, 111000002, 2, 1);
    aircraft.navStatus = kNavSarAircraft;
    aircraft.course = 270;
    aircraft.speed = 100;
    aircraft.tcpa = 5;
    aircraft.cpa = 0.5f;
    Arpa_typ& station = Target(3, kKindAisStation, 992000003, 1, 1);
    station.course = 0;
    station.speed = 0;
    station.tcpa = 7;
    station.cpa = 0.7f;
    Arpa_typ& radarOther = Target(4, kKindRadar, 1004, 1, 1);
    radarOther.course = 270;
    radarOther.speed = 5;
    radarOther.cog = 2700;
    radarOther.acquisition = 'A'; // its CPA comes with the report
    radarOther.tcpa = 9;
    radarOther.cpa = 0.9f;
    // The speed stays at kNotAvailable from Target, so there is no motion to compute a CPA from.
    Arpa_typ& noSpeed = Target(5, kKindAisVessel, 244000005, 1, 1);
    noSpeed.course = 90;
    noSpeed.tcpa = 3;
    noSpeed.cpa = 0.3f;

    Refresh({false, false, true});
    float tcpa = 0, cpa = 0;
    ComputeCpaTcpa(MovingPosition{in.ownPosition, in.ownCog, in.ownSog},
                   MovingPosition{TargetTable[1].pos, 270.0f, 10.0f}, tcpa, cpa);
    EXPECT_FLOAT_EQ(TargetTable[1].tcpa, tcpa);
    EXPECT_FLOAT_EQ(TargetTable[1].cpa, cpa);
    // Seen from own ship the target starts 2 NM east and 1 NM north and moves 10 knots west and 10
    // knots south. It is closest after 0.15 hours, 9 minutes, at 0.5 NM east and 0.5 NM south,
    // which is about 0.71 NM away.
    EXPECT_LT(TargetTable[1].cpa, 1.0f);
    EXPECT_FLOAT_EQ(TargetTable[2].tcpa, 5) << "SAR aircraft keeps its values";
    EXPECT_FLOAT_EQ(TargetTable[3].tcpa, 7) << "AtoN keeps its values";
    EXPECT_FLOAT_EQ(TargetTable[4].tcpa, 9) << "radar CPA from the report";
    EXPECT_FLOAT_EQ(TargetTable[5].tcpa, 3) << "no speed: the last values stay";

    // The same table is refreshed again without usable own-ship data: the value computed before
    // must be withdrawn, while slot 5, which was not computed, keeps what it had.
    Refresh({false, false, true}, false);
    EXPECT_FLOAT_EQ(TargetTable[1].tcpa, kNotAvailable) << "no own-ship data";
    EXPECT_FLOAT_EQ(TargetTable[1].cpa, kNotAvailable);
    EXPECT_FLOAT_EQ(TargetTable[5].cpa, 0.3f);
}

TEST_F(TargetLayerTest, SourceButtonsChooseTheTargets)
{
    // Both radar targets have the same kind, so the id has to tell the layer which radar button
    // applies: 1500 goes with the first, 3500 with the second.
    Target(10, kKindRadar, 1500, -4, 3);
    Target(11, kKindRadar, 3500, 4, 3);
    Target(12, kKindAisVessel, 244000012, -4, -3).heading = 0;
    Target(13, kKindAisStation, 992000013, 4, -3);
    Target(14, kKindProprietary, 14, 0, 5);
    struct Case {
        TargetLayerSources buttons;
        bool radar1, radar2, ais, station;
    } cases[] = {
        {{false, false, false}, false, false, false, false},
        {{true, false, false}, true, false, false, false},
        {{false, true, false}, false, true, false, false},
        {{false, false, true}, false, false, true, true},
        {{true, true, true}, true, true, true, true},
    };
    for (const Case& c : cases) {
        int count = 0;
        const QImage image = Refresh(c.buttons, true, &count);
        SavePicture(
            image,
            QString("layer_buttons_%1%2%3").arg(c.buttons.arpa1).arg(c.buttons.arpa2).arg(c.buttons.ais));
        // The count takes in the targets that the buttons hide, so it stays at 5 even when just
        // the proprietary one is drawn.
        EXPECT_EQ(count, 5);
        EXPECT_EQ(Drawn(image, 10, DrawingColours.ARPAT), c.radar1);
        EXPECT_EQ(Drawn(image, 11, DrawingColours.ARPAT), c.radar2);
        EXPECT_EQ(Drawn(image, 12, DrawingColours.ARPAT), c.ais);
        EXPECT_EQ(Drawn(image, 13, DrawingColours.ARPAT), c.station);
        EXPECT_TRUE(Drawn(image, 14, UiColours.UserColours[5])) << "whatever the buttons";
    }
}

TEST_F(TargetLayerTest, DangerousRadarTargetAndAlarmStates)
{
    Arpa_typ& radar = Target(20, kKindRadar, 1020, 2, 2);
    // Both flags together make the refresh raise the alarm state, and the danger overrides the
    // radar buttons.
    radar.flags = kFlagFromTtd | kFlagRadarCpaAlarm;
    Arpa_typ& halfFlagged = Target(21, kKindRadar, 1021, -2, 2);
    // One flag is not enough. The alarm state is set beforehand so that the expected 0 shows the
    // refresh clearing it.
    halfFlagged.flags = kFlagRadarCpaAlarm;
    halfFlagged.alertState = kAlertStateRadarCpa;
    // State 3 must become 2 in a single refresh, although the AIS button is up.
    Arpa_typ& acknowledged = Target(22, kKindAisVessel, 244000022, 2, -2);
    acknowledged.alertState = 3;

    const QImage image = Refresh({false, false, false});
    SavePicture(image, "layer_dangerous_radar");
    EXPECT_EQ(TargetTable[20].alertState, kAlertStateRadarCpa);
    EXPECT_TRUE(Drawn(image, 20, DrawingColours.DNGHL)) << "drawn with both radar buttons up";
    EXPECT_EQ(TargetTable[21].alertState, 0);
    EXPECT_FALSE(Drawn(image, 21, DrawingColours.ARPAT));
    EXPECT_EQ(TargetTable[22].alertState, 2);

    // With the flags gone, the state raised by the previous refresh must not survive the next one.
    TargetTable[20].flags = 0;
    Refresh({true, false, false});
    EXPECT_EQ(TargetTable[20].alertState, 0) << "only for the refresh its flags say so";
}

TEST_F(TargetLayerTest, AisTargetInAlarmIsDangerous)
{
    Arpa_typ& t = Target(30, kKindAisVessel, 244000030, 3, 0);
    t.heading = 900;
    // The state alone must switch the symbol from the normal colour to the danger colour.
    t.alertState = 1;
    const QImage image = Refresh({false, false, true});
    EXPECT_TRUE(Drawn(image, 30, DrawingColours.DNGHL));
    EXPECT_FALSE(Drawn(image, 30, DrawingColours.ARPAT));
}

TEST_F(TargetLayerTest, AisActivationRing)
{
    // The cases sit on both sides of each limit: ranges 0 and 9999 give no ring, a radius of 12.9
    // pixels is too small while 13 is enough, and scale step 16 still shows the ring while 17 does
    // not.
    struct Case {
        float range;
        double pixelsPerNm;
        int scaleStep;
        bool drawn;
    } cases[] = {{0, 40, 10, false}, {9999, 40, 10, false}, {1, 12.9, 10, false}, {1, 13, 10, true},
                 {2, 40, 16, true},  {2, 40, 17, false},    {3, 40, 10, true}};
    for (const Case& c : cases) {
        view = MakeView(kSize, kSize, c.pixelsPerNm);
        view.scaleStepIndex = c.scaleStep;
        QImage image = WhiteImage(kSize, kSize);
        QPainter p(&image);
        DrawAisActivationRing(p, view, true, Deg(10.0, 0.0), true, c.range, 6, -4);
        p.end();
        SavePicture(image, QString("layer_ais_ring_%1nm_%2").arg(c.range).arg(c.pixelsPerNm));
        const int r = static_cast<int>(c.range * c.pixelsPerNm);
        // The topmost point of the ring is tested, moved by the pan offset of 6 and -4. For 1 NM
        // at 13 pixels per NM that is x = 206, y = 200 - 4 - 13 = 183.
        EXPECT_EQ(CountNear(image, kSize / 2 + 6, kSize / 2 - 4 - r, 2, DrawingColours.ARPAT) > 0, c.drawn)
            << c.range << " NM at " << c.pixelsPerNm;
    }
    // No own position, or AIS not shown: no ring.
    view = MakeView(kSize, kSize, 40);
    // The loop value and its inverse feed the two conditions, so each pass switches off exactly
    // one of them. The ring of 2 NM at 40 pixels would have a radius of 80 and fit the picture, so
    // a blank picture is due to the condition.
    for (bool valid : {false, true}) {
        QImage image = WhiteImage(kSize, kSize);
        QPainter p(&image);
        DrawAisActivationRing(p, view, valid, Deg(10.0, 0.0), !valid, 2, 0, 0);
        p.end();
        EXPECT_EQ(CountInk(image), 0);
    }
}

} // namespace
