// The sensor input window in the running program: opened from the "Setup" page's button, it shows each
// slot's source, sentence, description and data state; the primary position choice and the second position
// switch; a network-fed row opens the network window; Esc puts it away, other keys reach the main window.
#include "windows/sensors/SetupPort.h"
#include "app/FormCreation.h"
#include "common/KeyCodes.h"
#include "net450/Manage450Win.h"
#include "net450/SensorIecSlots.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/PositionSensorRecord.h"
#include "state/SetupParameters.h"
#include "userdb/TDbObj.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

class SetupPortTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        saved = SetupParameters;
        savedChoice = PositionSensors.PositionSourceChoice;
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        // Position 1 from the network, position 2 on COM3 (RMC), the depth sensor's combined sentence,
        // radar targets 1 as TTD, heading 1 from LAN input 2.
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        const struct {
            int slot;
            int source;
            int id;
            const char* text;
        } sensors[] = {{1, 19, 1, "Bridge GPS"}, {2, 3, 3, "Backup GPS"}, {13, 4, 32, "Echo"},
                       {8, 5, 50, ""},           {5, 14, 20, "Gyro"},     {14, 0, 0, ""}};
        for (const auto& s : sensors) {
            const std::string n = std::to_string(s.slot);
            ini.WriteInteger("NmeaPort", "sensor_port_" + n, s.source);
            ini.WriteInteger("NmeaPort", "sensor_id_" + n, s.id);
            ini.WriteString("NmeaPort", "sensor_txt_" + n, s.text);
        }
        ini.WriteInteger("NmeaPort", "sensor_iec_port_1", 60004);
        ini.WriteString("NmeaPort", "sensor_iec_sfi_1", "GP0001");
    }
    void TearDown() override
    {
        delete network;
        delete inputs;
        StartupFixture::TearDown();
        SetupParameters = saved;
        PositionSensors.PositionSourceChoice = savedChoice;
        std::memset(SensorIecSlots.SensorIecSfi, 0, sizeof SensorIecSlots.SensorIecSfi);
    }
    // The window made from its entry of the creation table, as the program makes it.
    static QWidget* Create(const char* instance)
    {
        const auto entry =
            std::find_if(std::begin(FormCreationOrder), std::end(FormCreationOrder),
                         [&](const FormCreationEntry& e) { return std::strcmp(e.instance, instance) == 0; });
        return entry != std::end(FormCreationOrder) && entry->create ? entry->create() : nullptr;
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        inputs = dynamic_cast<TSetupPort*>(Create("SetupPort"));
        ASSERT_NE(inputs, nullptr);
        network = Manage450Win ? nullptr : Create("Manage450Win");
        ASSERT_NE(Manage450Win, nullptr);
        Manage450Win->Timer1Sec->stop();
        Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    }
    QString Cell(int row, int column) const { return inputs->SensorGrid->item(row - 1, column)->text(); }
    void ClickRow(int row)
    {
        QTableWidget* grid = inputs->SensorGrid;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row - 1, 0)).center());
    }
    static void Choose(QComboBox* combo, int entry)
    {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(combo->model()->index(entry, 0)).center());
        QCoreApplication::processEvents();
    }

    TSetupParameters saved{};
    std::int32_t savedChoice = 0;
    TSetupPort* inputs = nullptr;
    QWidget* network = nullptr;
};

TEST_F(SetupPortTest, ShowsEverySlotAndItsDataStateFromTheSetupPageButton)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    QTest::mouseClick(Form1->btnNmeaData, Qt::LeftButton);
    ASSERT_TRUE(inputs->isVisible());
    EXPECT_TRUE(Form1->btnNmeaData->isChecked());
    EXPECT_EQ(inputs->windowTitle(), QStringLiteral("Nmea data inputs"));
    EXPECT_EQ(inputs->SensorGrid->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("description"));

    const struct {
        int row;
        const char* sensor;
        const char* source;
        const char* id;
        const char* description;
    } rows[] = {
        {1, "Position 1", "GP0001", "GGA", "Bridge GPS"}, {2, "Position 2", "COM 3", "RMC", "Backup GPS"},
        {5, "Heading 1", "IP 2", "HDT", "Gyro"},          {8, "Rd. targets 1", "COM 5", "TTD", ""},
        {13, "Depth", "COM 4", "2000", "Echo"},           {14, "Rel. wind", " ---", "2000", ""},
        {10, "Rd. curs.1", nullptr, "RSD", nullptr},      {12, "AiS", nullptr, "AIxx", nullptr},
        {15, "Route", nullptr, "RTE", nullptr},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Cell(r.row, 0), QString::fromLatin1(r.sensor));
        if (r.source) {
            EXPECT_EQ(Cell(r.row, 1), QString::fromLatin1(r.source)) << r.row;
        }
        EXPECT_EQ(Cell(r.row, 2), QString::fromLatin1(r.id)) << r.row;
        if (r.description) {
            EXPECT_EQ(Cell(r.row, 3), QString::fromLatin1(r.description)) << r.row;
        }
    }

    // The data column follows the data ages at every second tick.
    SensorData.SensorDataAge[kAgePosition1] = 3;
    SensorData.SensorDataAge[kAgeDepth] = 0;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Cell(1, 4), QStringLiteral("data"));
    EXPECT_EQ(Cell(13, 4), QStringLiteral("no data"));
    QDir(testsupport::TestOutputDir()).mkpath(QStringLiteral("."));
    inputs->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("SetupPort.png")));

    // A network-fed row opens the network window, a serial one does not.
    ClickRow(2);
    EXPECT_FALSE(Manage450Win->isVisible());
    ClickRow(1);
    EXPECT_TRUE(Manage450Win->isVisible());
    Manage450Win->hide();

    // Esc puts the window away and releases the button.
    inputs->activateWindow();
    QTest::keyClick(inputs->SensorGrid, Qt::Key_Escape);
    EXPECT_FALSE(inputs->isVisible());
    EXPECT_FALSE(Form1->btnNmeaData->isChecked());
}

// A key the window does not use is the main window's; the main window does not take the focus for it.
TEST_F(SetupPortTest, KeysGoOnToTheMainWindowWithoutMovingItsFocus)
{
    IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteInteger("ShipData", "menu_toolbar", 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Form1->ToolBar1->isVisible());
    QTest::mouseClick(Form1->btnNmeaData, Qt::LeftButton);
    ASSERT_TRUE(inputs->isVisible());
    Form1->ZoomPanel->setFocus();
    QWidget* const focused = Form1->focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_FALSE(Form1->F1Panel->isVisible());
    inputs->activateWindow();
    inputs->SensorGrid->setFocus();
    QTest::keyClick(inputs->SensorGrid, Qt::Key_F1);
    EXPECT_TRUE(Form1->F1Panel->isVisible()) << "the main window took the key";
    EXPECT_EQ(Form1->focusWidget(), focused);
    QTest::keyClick(inputs->SensorGrid, Qt::Key_F1);
}

TEST_F(SetupPortTest, ThePrimaryPositionAndTheSecondPositionSwitch)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    PositionSensors.PositionSourceChoice = kChoicePosition1;
    SensorData.SensorDataAge[kAgePosition1] = 0;
    SensorData.SensorDataAge[kAgePosition2] = 0;
    QTest::mouseClick(Form1->btnNmeaData, Qt::LeftButton);
    ASSERT_TRUE(inputs->isVisible());
    ASSERT_TRUE(inputs->cbPos->isEnabled());

    ASSERT_NO_FATAL_FAILURE(Choose(inputs->cbPos, 1));
    EXPECT_EQ(PositionSensors.PositionSourceChoice, kChoicePosition2);
    EXPECT_TRUE(SetupParameters.ship_pos_swap);
    // Dead reckoning cannot be chosen here: the list goes back, nothing changes.
    ASSERT_NO_FATAL_FAILURE(Choose(inputs->cbPos, 2));
    EXPECT_EQ(inputs->cbPos->currentIndex(), 1);
    EXPECT_EQ(PositionSensors.PositionSourceChoice, kChoicePosition2);
    EXPECT_TRUE(SetupParameters.ship_pos_swap);

    // A position sensor whose age ran out, or dead reckoning in use, disables the list.
    SensorData.SensorDataAge[kAgePosition2] = -1;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(inputs->cbPos->isEnabled());
    SensorData.SensorDataAge[kAgePosition2] = 0;
    PositionSensors.PositionSourceChoice = kChoiceDeadRecon;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(inputs->cbPos->isEnabled());
    // No primary chosen yet: the list offers the choice.
    PositionSensors.PositionSourceChoice = -1;
    SensorData.SensorDataAge[kAgePosition1] = 5;
    SensorData.SensorDataAge[kAgePosition2] = 5;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(inputs->cbPos->isEnabled());
    PositionSensors.PositionSourceChoice = kChoicePosition1;

    // The second position switch empties the secondary past track only while that track is shown.
    for (const bool trackShown : {false, true}) {
        SetupParameters.track_dialog_options[6] = trackShown;
        SetupParameters.secondary_track_count = 5;
        SetupParameters.secondary_track[2].lat = 1234;
        const bool before = SetupParameters.ship_pos2_show;
        ClickBox(inputs->ckBoth);
        EXPECT_NE(SetupParameters.ship_pos2_show, before);
        EXPECT_EQ(SetupParameters.secondary_track_count, trackShown ? 0 : 5);
        EXPECT_EQ(SetupParameters.secondary_track[2].lat, trackShown ? 0 : 1234);
    }

    // Keys other than Esc go to the main window's shortcuts; OK closes.
    DbObj.TrackRecorder.EventMarkFlag = false;
    Form1->operatorPanels.keyboard.LastTrackMarkTime = -1000000;
    QTest::keyClick(inputs->SensorGrid, Qt::Key_F9);
    EXPECT_TRUE(DbObj.TrackRecorder.EventMarkFlag) << "F9 marks the track through the main window";
    DbObj.TrackRecorder.EventMarkFlag = false;
    EXPECT_TRUE(inputs->isVisible());
    QTest::mouseClick(inputs->Button1, Qt::LeftButton);
    EXPECT_FALSE(inputs->isVisible());
}

} // namespace
