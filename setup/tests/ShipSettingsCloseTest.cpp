// The set-up program opened and closed on a ship's settings: the form shows the ship's values, and a form
// left untouched leaves the settings files as they were, byte for byte.
#include "SetupTabsFixture.h"

#include "presentation/MainIni.h"
#include "setup/ShipSpecTab.h"
#include "setup/UpDown.h"

#include <QFileInfo>

#include <cstring>

namespace {

// The ship's record as the display program leaves it: draughts and transducer depth in tenths of a metre.
void ShipRecord(TSetupParameters& r)
{
    r.mmsi = 257123450;
    std::strcpy(r.name, "POLAR WIND");
    r.boat_length = 86;
    r.boat_width = 14;
    r.draught_min = 38;
    r.draught_max = 50;
    r.safe_depth = 5;
    r.draught = 50;
    r.safety = 10;
    r.safety_depth = 10;
    r.boat_transducer = 15;
    r.screen_size = 24;
    r.tc_spd_std = 12;
    r.tc_index_std = 20;
    r.tc_turn_std = 3;
    r.tc_radius_min = 10;
    r.tc_max_wol = 40;
    r.tc_rot_max = 8;
    r.tc_crs_delta = 10;
    r.tc_heading_diff = 10;
    r.tc_position_diff = 10;
    r.sensor_port[0] = 2;
    r.port_active[1] = 1;
    r.port_baud[1] = 1;
    r.port_alarm = 255;
    r.alarm_lane = 1;
}

class ShipSettingsCloseTest : public SetupTabsFixture {};

TEST_F(ShipSettingsCloseTest, AnUntouchedFormShowsTheShipsValuesAndLeavesItsFilesAsTheyWere)
{
    struct Station {
        const char* what;
        std::string ini;
        const char* draughtMin; // as the form shows them
        const char* draughtMax;
        const char* transducer;
    };
    const Station stations[] = {
        // Only the display program has written the ini: no draughts in it, no version mark.
        {"display program only",
         "[ShipData]\r\nais_active=8\r\nlanguage=0\r\n[MenuSetup]\r\nsafety=10\r\nsafety_depth=10\r\n"
         "[Setup]\r\ndraught=50\r\nwp_spd_std=120\r\n",
         "3.8", "5.0", "1.5"},
        // This version's ini: tenths, marked so.
        {"this version",
         "[ShipData]\r\nboat_length=86\r\nboat_width=14\r\nboat_transducer=15\r\nmmsi=257123450\r\n"
         "sounder_set_to_desi=1\r\n[Setup]\r\ndraught_min=38\r\ndraught_max=50\r\nsafe_depth=5\r\n"
         "draught_set_to_desi=1\r\ntc_spd_std=12\r\nrelease_ver=0\r\n",
         "3.8", "5.0", "1.5"},
        // An older version's ini, in whole metres: shown converted, left as it is until an edit.
        {"older version",
         "[ShipData]\r\nboat_transducer=2\r\nmmsi=257123450\r\n[Setup]\r\ndraught_min=4\r\ndraught_max=5\r\n"
         "safe_depth=4\r\n",
         "4.0", "5.0", "2.0"},
    };
    for (const Station& station : stations) {
        SCOPED_TRACE(station.what);
        ASSERT_NO_FATAL_FAILURE(Open(ShipRecord, station.ini));
        const QByteArray record = ReadFile(QStringLiteral("dta4.res"));
        const QByteArray ini = ReadFile(QStringLiteral("Corvana.ini"));
        const QStringList files = QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        Page(form->TabSheet2);
        const TShipSpecTab& t = *form->shipSpecTab;
        EXPECT_EQ(t.edDepthMin->text(), QString::fromLatin1(station.draughtMin));
        EXPECT_EQ(t.edDepthMax->text(), QString::fromLatin1(station.draughtMax));
        EXPECT_EQ(t.edDptDpt->text(), QString::fromLatin1(station.transducer));
        EXPECT_EQ(t.edMmsi->text(), QStringLiteral("257123450"));
        EXPECT_EQ(t.edName->text(), QStringLiteral("POLAR WIND"));
        Shot((std::string("setup-untouched-") + station.what + ".png").c_str());
        Page(form->TabSheet5);
        Page(form->TabSheet1);
        form->close();
        form.reset();
        EXPECT_EQ(ReadFile(QStringLiteral("dta4.res")), record);
        EXPECT_EQ(ReadFile(QStringLiteral("Corvana.ini")), ini);
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), files);
        ResetSettings();
    }
}

// The ship's record and an ini the display program wrote: the first edit saves the ship's values with it,
// and the display program starts with the ship's draught and contour.
TEST_F(ShipSettingsCloseTest, AnEditSavesTheShipsValuesInTheFormTheDisplayProgramReads)
{
    ASSERT_NO_FATAL_FAILURE(
        Open(ShipRecord, "[MenuSetup]\r\nsafety=10\r\n[Setup]\r\ndraught=50\r\nrelease_ver=0\r\n"));
    Page(form->TabSheet2);
    Type(form->shipSpecTab->udLength, 88);
    ASSERT_NO_FATAL_FAILURE(CloseAndStartDisplayProgram());
    const TSetupParameters& s = SetupParameters;
    EXPECT_EQ(+s.boat_length, 88);
    EXPECT_EQ(+s.draught_min, 38);
    EXPECT_EQ(+s.draught_max, 50);
    EXPECT_EQ(+s.safe_depth, 5);
    EXPECT_EQ(+s.boat_transducer, 15);
    EXPECT_EQ(+s.mmsi, 257123450);
}

} // namespace

namespace {

// One value changed on a ship whose files hold only some of the keys: that key alone changes in the ini,
// and no key the operator did not touch is added.
TEST_F(ShipSettingsCloseTest, AnEditWritesOnlyTheKeyItChanged)
{
    const std::string ini = "[ShipData]\r\nboat_length=86\r\nmmsi=257123450\r\nsounder_set_to_desi=1\r\n"
                            "[Setup]\r\ndraught_min=38\r\ndraught_max=50\r\ndraught_set_to_desi=1\r\n"
                            "release_ver=0\r\n";
    ASSERT_NO_FATAL_FAILURE(Open(ShipRecord, ini));
    Page(form->TabSheet2);
    Type(form->shipSpecTab->udLength, 88);
    form->close();
    form.reset();
    std::string expected = ini;
    expected.replace(expected.find("boat_length=86"), 14, "boat_length=88");
    EXPECT_EQ(ReadFile(QStringLiteral("Corvana.ini")).toStdString(), expected);
}

} // namespace
