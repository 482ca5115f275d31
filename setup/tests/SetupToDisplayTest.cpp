// Values set on the set-up program's tabs are in force when the display program next starts: the set-up
// program saves them through its own close, and the real main window starts on its working folder.
#include "scenarios/fixture/StartupFixture.h"
#include "setup/tests/PtyOnlySerialLine.h"

#include "net450/SensorIecSlots.h"
#include "setup/OptionsTab.h"
#include "setup/SetupForm.h"
#include "setup/SetupSettings.h"
#include "setup/ShipSpecTab.h"
#include "setup/UpDown.h"
#include "state/MainIniValues.h"
#include "state/RouteRecords.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <cstring>
#include <memory>

namespace {

// Drives the real set-up form with key presses, closes it, then starts the display program's main
// window in the same process and reads back the values it took over. SetUp and TearDown both put
// the shared sensor slots back to their start values, because these are globals that outlive a
// test. Values are typed in the form's units and compared in the units the display program keeps,
// so a typed 7 can come back as 70.
class SetupToDisplayTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetSetupProgram();
        // The factory is in place before the test creates the form, so a serial line made through
        // it is a PtyOnlySerialLine.
        SetSerialLineFactory([] { return std::make_unique<PtyOnlySerialLine>(); });
    }
    void TearDown() override
    {
        SetSerialLineFactory({});
        StartupFixture::TearDown();
        ResetSetupProgram();
    }
    static void ResetSetupProgram()
    {
        std::memset(SensorIecSlots.SensorIecPort, 0, sizeof SensorIecSlots.SensorIecPort);
        std::memset(SensorIecSlots.SensorIecSfi, 0, sizeof SensorIecSlots.SensorIecSfi);
        for (int& q : SensorIecSlots.iec_queue_data)
            q = -1;
    }
    // Replaces the text of an edit by typing; a spin box then takes it with Return.
    static void Type(QWidget* edit, const QString& text)
    {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void Type(QSpinBox* spin, int value)
    {
        Type(static_cast<QWidget*>(spin), QString::number(value));
        QTest::keyClick(spin, Qt::Key_Return);
    }
};

TEST_F(SetupToDisplayTest, ValuesSetOnTheTabsAreInForceAtTheDisplaysNextStart)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoShip());
    auto form = std::make_unique<TSetupForm>();
    form->show();
    // The check box goes disabled some time after show(), so the test polls for that instead of
    // typing at once.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form->ckHDTalarm->isEnabled(); }));

    form->PageControl1->setCurrentWidget(form->TabSheet2);
    TShipSpecTab& ship = *form->shipSpecTab;
    Type(ship.udLength, 120);
    Type(ship.udWidth, 20);
    // Both draughts are typed in metres and kept in tenths, 6,2 as 62 and 4.1 as 41. The maximum
    // goes first because a minimum above it is refused.
    Type(ship.edDepthMax, QStringLiteral("6,2"));
    Type(ship.edDepthMin, QStringLiteral("4.1"));
    // 9 lies above the least draught rounded up to whole metres, 4.1 to 5, so the draught rule
    // leaves it as typed.
    Type(ship.udSafeDepth, 9);
    Type(ship.edDptDpt, QStringLiteral("1,5"));
    Type(ship.udAchBow, 6);
    Type(ship.edMmsi, QStringLiteral("257000123"));
    TOptionsTab& options = *form->optionsTab;
    options.cmbMenu->setCurrentIndex(1);
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    Type(options.seCrsDelta, 20);
    Type(options.seSpeedMin, 8);
    Type(options.seSpdStd, 7);
    Type(options.seIndexStd, 40);
    Type(options.seTurnStd, 6);
    Type(options.seMaxWol, 50);
    Type(options.seHDTdifference, 5);
    Type(options.sePosDifference, 25);
    form->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("setup-to-display.png")));
    form->close();
    // The form is destroyed before the main window starts, so nothing checked below can be read
    // from its controls.
    form.reset();

    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    const TSetupParameters s = SetupParameters;
    // The last column holds the kept unit, not the typed number: 7 knots become 70 tenths and a
    // turn radius of 6 becomes 60 hundredths, while the lane's 40 stays 40.
    const struct {
        const char* what;
        int inForce;
        int set;
    } values[] = {
        {"ship's length", s.boat_length, 120},
        {"ship's beam", s.boat_width, 20},
        {"draught at start", s.draught, 62},
        {"least draught", Form1->udDraught->minimum(), 41},
        {"greatest draught", Form1->udDraught->maximum(), 62},
        {"least safety contour", Form1->udSafetyContour->minimum(), 9},
        {"transducer depth", s.boat_transducer, 15},
        {"anchor from the bow", MainIniValues.AnchorBowOffset, 6},
        {"MMSI", s.mmsi, 257000123},
        {"side bar", MainIniValues.UseToolBar2 ? 1 : 0, 1},
        {"course deviation to start track steering", s.tc_crs_delta, 20},
        {"least speed to start track steering", s.tc_speed_min, 8},
        {"new route's speed, tenths of a knot", PrimaryRoute.defaultSpeed, 70},
        {"new route's lane, hundredths of a mile", PrimaryRoute.defaultLane, 40},
        {"new route's turn radius, hundredths of a mile", PrimaryRoute.defaultTurnRadius, 60},
        {"settings' route speed, tenths of a knot", s.wp_spd_std, 70},
        {"greatest wheel-over distance", Form1->udWheelover->maximum(), 50},
        {"heading difference alarm", s.tc_heading_diff, 5},
        {"position difference alarm", s.tc_position_diff, 25},
    };
    for (const auto& v : values)
        EXPECT_EQ(v.inForce, v.set) << v.what;
    EXPECT_EQ(Form1->edDraught->text(), QStringLiteral(" 6.2 m"));
}

} // namespace
