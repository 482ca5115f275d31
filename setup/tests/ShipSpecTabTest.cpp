// The ship data of the "Specification" tab: limits, draught rules, the diagram, and values in force in the
// display program after the set-up program closes.
#include "SetupTabsFixture.h"
#include "devtools/testsupport/ByValue.h"

#include "presentation/MainIni.h"
#include "setup/OptionsTab.h"
#include "setup/ShipSpecTab.h"
#include "setup/UpDown.h"
#include "state/MainIniValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Types into the "Specification" page and checks the result at three depths: in SetupParameters
// straight after the keys, in the record file after a close, and in the display program after its
// start. Each test opens the form on a record that its lambda may change first, then brings
// TabSheet2 to the front before it touches a control. SetupParameters is shared by the whole
// process, so tests that open the form more than once destroy it and reset the settings in
// between.
class ShipSpecTabTest : public SetupTabsFixture {
protected:
    TShipSpecTab& Tab() { return *form->shipSpecTab; }
};

TEST_F(ShipSpecTabTest, ShipDataSetInTheControlsIsInForceInTheDisplayProgram)
{
    Open([](TSetupParameters& r) { r.mmsi = 1; });
    Page(form->TabSheet2);
    TShipSpecTab& t = Tab();
    Type(t.udLength, 120);
    Type(t.udWidth, 20);
    // The maximum is typed before the minimum, since a minimum above the maximum would be refused.
    Type(t.edDepthMax, QStringLiteral("9,2"));
    Type(t.edDepthMin, QStringLiteral("6.4"));
    Type(t.udHeight, 35);
    Type(t.udConningBow, 80);
    Type(t.udConningStbd, -3);
    Type(t.udConningHeight, 18);
    Type(t.udGpsBow1, 70);
    Type(t.udGpsStbd1, 4);
    Type(t.udGpsBow2, 72);
    Type(t.udGpsStbd2, -4);
    Type(t.udRadarBow1, 60);
    Type(t.udRadarStbd1, 1);
    Type(t.udRadarBow2, 62);
    Type(t.udRadarStbd2, -1);
    Type(t.udAchBow, 6);
    Type(t.udAchStbd, -2);
    Type(t.udDptBow, 20);
    Type(t.edDptDpt, QStringLiteral("1,5"));
    Type(t.udScreen, 24);
    Type(t.edMmsi, QStringLiteral("257123450"));
    Type(t.edName, QStringLiteral("polar wind"));
    EXPECT_EQ(t.edName->text(), QStringLiteral("POLAR WIND")) << "the name is upper case";
    EXPECT_TRUE(form->SettingsChanged);
    Shot("setup-ship-data.png");
    ASSERT_NO_FATAL_FAILURE(CloseAndStartDisplayProgram());
    const TSetupParameters& s = SetupParameters;
    // The safety depth is never typed here. The 7 comes from the least draught: 6.4 m is kept as
    // 64 tenths, and the safety depth in whole metres is raised to the next one up.
    const std::pair<const char*, int> expected[] = {
        {"boat_length", 120}, {"boat_width", 20},  {"draught_min", 64},     {"draught_max", 92},
        {"safe_depth", 7},    {"boat_height", 35}, {"conn_bow", 80},        {"conn_stbd", -3},
        {"conn_height", 18},  {"gps_bow1", 70},    {"gps_stbd1", 4},        {"gps_bow2", 72},
        {"gps_stbd2", -4},    {"radar_bow1", 60},  {"radar_stbd1", 1},      {"radar_bow2", 62},
        {"radar_stbd2", -1},  {"dpt_bow", 20},     {"boat_transducer", 15}, {"screen_size", 24},
        {"mmsi", 257123450}};
    // Paired with the table above by index alone, so a new field must go into both at the same
    // place.
    const int actual[] = {s.boat_length, s.boat_width,  s.draught_min, s.draught_max,     s.safe_depth,
                          s.boat_height, s.conn_bow,    s.conn_stbd,   s.conn_height,     s.gps_bow1,
                          s.gps_stbd1,   s.gps_bow2,    s.gps_stbd2,   s.radar_bow1,      s.radar_stbd1,
                          s.radar_bow2,  s.radar_stbd2, s.dpt_bow,     s.boat_transducer, s.screen_size,
                          s.mmsi};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(actual[i], expected[i].second) << expected[i].first;
    EXPECT_EQ(MainIniValues.AnchorBowOffset, 6);
    EXPECT_EQ(MainIniValues.AnchorStbdOffset, -2);
    EXPECT_STREQ(s.name, "POLAR WIND");
}

// Typed draughts: a comma or a point, nothing until the number is complete, the safety depth raised with
// the minimum draught and snapped back when lowered below it.
TEST_F(ShipSpecTabTest, DraughtRulesKeepTheDepthsConsistent)
{
    struct Case {
        const char* what;
        int draughtMin, draughtMax, safeDepth; // before
        const char* edit;                      // "min", "max", "safe"
        const char* typed;
        int wantMin, wantMax, wantSafe;
    };
    // The text is taken key by key, so half-typed numbers count too. For "7.5" the "7" gives 70,
    // the "7." changes nothing, and the full text gives 75, which lifts the safety depth from 7 to
    // 8. A maximum of "4" would be 40, below the minimum of 50, and is refused.
    const Case cases[] = {
        {"comma", 50, 100, 7, "min", "7,5", 75, 100, 8},
        {"point", 50, 100, 7, "min", "7.5", 75, 100, 8},
        {"trailing point changes nothing yet", 50, 100, 7, "min", "7.", 70, 100, 7},
        {"leading comma ignored", 50, 100, 7, "min", ",5", 50, 100, 7},
        {"not a number", 50, 100, 7, "min", "x", 50, 100, 7},
        {"minimum not above maximum", 50, 60, 7, "min", "6.5", 60, 60, 7}, // "6" is taken, "6.5" refused
        {"maximum not below minimum", 50, 100, 7, "max", "4", 50, 100, 7},
        {"huge number kept in range", 50, 500, 7, "max", "1e30", 50, 500, 7},
        {"negative number kept in range", 0, 100, 7, "max", "-3", 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings left in memory by the case before must not leak into this one.
        ResetSettings();
        Open([&c](TSetupParameters& r) {
            r.draught_min = static_cast<std::int16_t>(c.draughtMin);
            r.draught_max = static_cast<std::int16_t>(c.draughtMax);
            r.safe_depth = static_cast<std::int16_t>(c.safeDepth);
        });
        Page(form->TabSheet2);
        TShipSpecTab& t = Tab();
        QLineEdit* edit = std::string(c.edit) == "min"   ? t.edDepthMin
                          : std::string(c.edit) == "max" ? t.edDepthMax
                                                         : t.edSafeDepth;
        // No Return follows: the checks below need the edit to have taken the text while it was
        // typed.
        Type(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(testsupport::ByValue(SetupParameters.draught_min), c.wantMin);
        EXPECT_EQ(testsupport::ByValue(SetupParameters.draught_max), c.wantMax);
        EXPECT_EQ(testsupport::ByValue(SetupParameters.safe_depth), c.wantSafe);
        form.reset();
    }
}

TEST_F(ShipSpecTabTest, SafetyDepthBelowTheDraughtSnapsBackToTheDraughtRoundedUp)
{
    // 70 tenths are exactly 7 m, so 7 is still allowed; 71 tenths are 7.1 m and need 8.
    for (const auto& [draught, snapped] : {std::pair{70, 7}, {71, 8}}) {
        SCOPED_TRACE(draught);
        ResetSettings();
        // The copy in the capture is needed because a structured binding cannot be captured by
        // name in every C++ standard that has them.
        Open([draught = draught](TSetupParameters& r) {
            r.draught_min = static_cast<std::int16_t>(draught);
            r.draught_max = 100;
            r.safe_depth = 12;
        });
        Page(form->TabSheet2);
        // The down button, pressed until the value goes below the draught.
        TUpDown* ud = Tab().udSafeDepth;
        // In steps of one, eight presses would take 12 down to 4, well below both draughts, so the
        // last presses each meet the snap.
        for (int i = 0; i < 8; ++i)
            ud->stepDown();
        EXPECT_EQ(testsupport::ByValue(SetupParameters.safe_depth), snapped);
        // The control must show the corrected depth as well, or it would disagree with the record.
        EXPECT_EQ(ud->value(), snapped);
        form.reset();
    }
}

TEST_F(ShipSpecTabTest, LimitsOfTheUpDownsHold)
{
    Open();
    Page(form->TabSheet2);
    TShipSpecTab& t = Tab();
    Type(t.udLength, 999);
    Type(t.udConningStbd, -80);
    Type(t.udScreen, 12);
    // Limits are checked instead of exact values, because a spin box may refuse a digit while
    // typing, and 999 can then end as a smaller number.
    EXPECT_LE(testsupport::ByValue(SetupParameters.boat_length), 500);
    EXPECT_GE(testsupport::ByValue(SetupParameters.conn_stbd), -50);
    EXPECT_GE(testsupport::ByValue(SetupParameters.screen_size), 19);
    // A further step down at the lower limit has to stay at 19; a wrapping control would jump to
    // its upper limit.
    t.udScreen->stepDown();
    EXPECT_EQ(testsupport::ByValue(SetupParameters.screen_size), 19) << "no wrapping round";
}

TEST_F(ShipSpecTabTest, DiagramMarksThePositionSensorWhereTheShipCarriesIt)
{
    Open([](TSetupParameters& r) {
        r.boat_length = 100;
        r.boat_width = 20;
        r.gps_bow1 = 50;
        r.gps_stbd1 = 5;
    });
    Page(form->TabSheet2);
    const TShipSpecTab& t = *form->shipSpecTab;
    EXPECT_EQ(t.MarkerPosition(ShipMarker::Gps1), QPoint(43, 72));
    const QImage& picture = t.Picture();
    // One point on each arm of the cross is probed, 6 pixels left of the centre and 7 below it.
    EXPECT_EQ(picture.pixelColor(43 - 6, 72), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(43, 72 + 7), QColor(Qt::black));
    // Moving the sensor erases the old cross.
    Type(form->shipSpecTab->udGpsBow1, 20);
    // The sensor goes from 50 to 20 m behind the bow, so the mark moves up from 72 to 29. Its
    // sideways offset is unchanged and x stays 43.
    EXPECT_EQ(t.MarkerPosition(ShipMarker::Gps1), QPoint(43, 29));
    EXPECT_NE(t.Picture().pixelColor(43 - 6, 72), QColor(Qt::black));
    form->shipSpecTab->Ship->grab().save(
        QDir(testsupport::TestOutputDir()).filePath("setup-ship-diagram.png"));
}

TEST_F(ShipSpecTabTest, ErasingTheSecondaryTrackReachesTheRecordFileAtTheNextSave)
{
    Open([](TSetupParameters& r) {
        r.secondary_track_count = 3;
        r.secondary_track[1].lat = 1234;
    });
    Page(form->TabSheet2);
    // Cleared by hand so that the check after the click shows the effect of the click alone.
    form->SettingsChanged = false;
    QTest::mouseClick(form->shipSpecTab->btnTrackErase, Qt::LeftButton);
    EXPECT_FALSE(form->SettingsChanged) << "erasing alone is no edit";
    EXPECT_EQ(testsupport::ByValue(SetupParameters.secondary_track_count), 0);
    // The change flag is still false here, yet the erased track must reach the record file through
    // this close.
    form->close();
    form.reset();
    ResetSettings();
    // Valid has to come first: zeros in a record that was not loaded would prove nothing about the
    // file.
    ASSERT_EQ(LoadSetupParameters(), SettingsFileState::Valid);
    EXPECT_EQ(testsupport::ByValue(SetupParameters.secondary_track_count), 0);
    EXPECT_EQ(testsupport::ByValue(SetupParameters.secondary_track[1].lat), 0);
}

TEST_F(ShipSpecTabTest, MmsiTakesTheLeadingDigitsAndAPortOnTheNetworkMakesNoPortActive)
{
    Open([](TSetupParameters& r) {
        // The sensor table holds port numbers counted from 1, while port_active is indexed from 0.
        // Port 3 therefore sets entry 2, and 17 lies beyond the sixteen ports checked below.
        r.sensor_port[12] = 17; // depth from the network
        r.sensor_port[0] = 3;
    });
    Page(form->TabSheet2);
    Type(form->shipSpecTab->edMmsi, QStringLiteral("2570"));
    form->SaveSettings();
    EXPECT_EQ(testsupport::ByValue(SetupParameters.mmsi), 2570);
    for (int p = 1; p <= 16; ++p)
        EXPECT_EQ(SetupParameters.port_active[p - 1] != 0, p == 3) << p;
}

} // namespace
